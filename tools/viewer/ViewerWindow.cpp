/*
 * Runs the viewer on screen: it opens a window, builds a stage holding the creature, an optional
 * partner and a text panel, and loops until a quit key, a closed window or the time limit. Each
 * pass waits for input or the next tick, hands the events to the Viewer, advances the interpreter
 * by a frame unless paused, then gives the panel fresh lines and has the stage redraw what was
 * invalidated. The Viewer holds the selection, pause and typing state and drives the creature; the
 * panel only paints strings. The two share one line layout: PanelLines records which action stands
 * on which line, and a later click is looked up in that record, so text and record must be built
 * together.
 */
#include "tools/viewer/ViewerWindow.h"

#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/XSoundPlayer.h"
#include "engine/XStage.h"
#include "engine/Xdib.h"
#include "platform/InputLog.h"
#include "platform/Keyboard.h"
#include "platform/PathMapper.h"
#include "platform/SdlPresenter.h"
#include "tools/viewer/ActionNames.h"
#include "tools/viewer/CreaturePair.h"
#include "tools/viewer/ViewedCreature.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 560;
constexpr int kPanelWidth = 260;
// These five are palette indices for the 8-bit ports, not RGB values.
constexpr int kWallpaper = 246;
constexpr int kPanelPaper = 245;
constexpr int kInk = 244;
constexpr int kHighlight = 163;
constexpr int kDim = 248;
// An odd count lets the selected action sit in the middle, with six lines on either side.
constexpr int kListLines = 13;
constexpr int kTextSize = 1;
constexpr char kWallpaperName[] = "ViewerPlain.bmp";

const char* const kKeys[] = {
    "Up/Down, click: action  0-9 Enter: by id", "Left/Right: turn   + -: size",
    "[ ]: growth  G: colour group  C: colour",  "Space: pause  S: step  L: loop  R: recentre",
    "V: voice the chosen action on layer 0",    "Esc: quit",
};

// A one-colour tile in the user root's wallpaper folder, where the stage looks first.
bool WritePlainWallpaper(const fs::path& userRoot) {
    const fs::path folder = userRoot / "Resource" / "Wallpaper";
    std::error_code error;
    // The error code keeps this call from throwing; a folder that could not be made shows up
    // below, when the bitmap cannot be written.
    fs::create_directories(folder, error);
    XDrawPort tile;
    tile.XInitPort(XTRect<int>(0, 0, 8, 8), 8, true, true, false);
    tile.XFillRect(tile.GetBounds(), kWallpaper);
    std::unique_ptr<XMemory> picture(tile.MakePictureFromBuffer(tile.GetBounds()));
    if (!picture || !WriteBMPFile((folder / kWallpaperName).c_str(), picture.get()))
        return false;
    // The file may have just come into being, so path lookups made earlier are dropped before the
    // stage asks for it by name.
    platform::ForgetMappedPaths();
    std::snprintf(g_ShlGlobals->playpenWallpaper, CShlGlobals::kPathSize, "%s", kWallpaperName);
    return true;
}

// The text panel: drawn into a port of its own, line by line as lines change, and copied
// by the stage where it changed, so that a ticking counter costs one line a frame.
class PanelSprite : public XSprite {
public:
    PanelSprite() {
        itsPicture.XInitPort(XTRect<int>(0, 0, kPanelWidth, kHeight), 8, true, true, false);
        itsPicture.XFillRect(itsPicture.GetBounds(), kPanelPaper);
        itsPicture.XFrameRect(itsPicture.GetBounds(), kInk);
        // Measured from a capital and a descender in the panel's own text size, plus one pixel of
        // gap; clicks are divided by the same height.
        itsLineHeight = itsPicture.GetTextRect("Ag", 0, kTextSize).Height() + 1;
        SetPartialSpriteUpdate(true);
    }
    int LineHeight() const { return itsLineHeight; }
    // Lines of text; a line starting with '>' is highlighted, with '~' dimmed.
    void Show(const std::vector<std::string>& lines) {
        const size_t count = std::max(lines.size(), itsLines.size());
        itsLines.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const std::string line = i < lines.size() ? lines[i] : std::string();
            // The mark character is part of the comparison, so moving the selection repaints both
            // the line that loses '>' and the one that gains it.
            if (line == itsLines[i])
                continue;
            itsLines[i] = line;
            // The top margin of 4 must equal the panelTop given to Viewer::Handle, or clicks land
            // on the wrong line.
            const int y = 4 + static_cast<int>(i) * itsLineHeight;
            const XTRect<int> rect(4, y, kPanelWidth - 4, y + itsLineHeight);
            itsPicture.XFillRect(rect, line.empty() || line[0] != '>' ? kPanelPaper : kHighlight);
            const bool marked = !line.empty() && (line[0] == '>' || line[0] == '~');
            const std::string text = marked ? line.substr(1) : line;
            itsPicture.XDrawText(Fit(text, rect.Width()).c_str(), rect,
                                 !line.empty() && line[0] == '~' ? kDim : kInk, -1, 0, kTextSize);
            // The text was drawn in the picture's own coordinates, while invalidation needs stage
            // coordinates, hence the shift by the panel's position.
            XTRect<int> onStage = rect;
            onStage.Offset(XTPoint<int>(GetDrawRect().left, GetDrawRect().top));
            Invalidate(&onStage, false);
        }
        // Drops the cleared tail, so the next call compares against exactly the lines now shown.
        itsLines.resize(lines.size());
    }
    // Copies only the overlap of the clip and the panel; the source rectangle is that overlap
    // moved back to the picture's origin, so it stays right wherever the panel stands.
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw) override {
        XTRect<int> part = stagerect::Sect(clip, spriteRect);
        XTRect<int> source = part;
        source.Offset(XTPoint<int>(-spriteRect.left, -spriteRect.top));
        itsPicture.XCopyBits(port, source, part);
    }

private:
    // Cut to width in the panel's own size (the port's fitting would change the size).
    std::string Fit(std::string text, int width) {
        if (itsPicture.GetTextW(text.c_str(), 0, kTextSize) <= width)
            return text;
        // Measures with the dots included, so the result fits once they are added. The loop also
        // ends on an empty text, which leaves just the dots.
        while (!text.empty() && itsPicture.GetTextW((text + "..").c_str(), 0, kTextSize) > width)
            text.pop_back();
        return text + "..";
    }

    XDrawPort itsPicture;
    std::vector<std::string> itsLines;
    int itsLineHeight = 12;
};

// Longer results are cut at 255 characters. Arguments go straight to snprintf, so strings must be
// passed as c_str() and types must match the format; temporaries live until the call's full
// expression ends.
std::string Format(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Turns keys, clicks and ticks into calls on the creature, and its state into panel text. It keeps
// references and a plain pointer, so the creature, the names and the pair must outlive it.
class Viewer {
public:
    Viewer(ViewedCreature& creature, const ActionNames& names, CreaturePair* pair)
        : itsCreature(creature), itsNames(names), itsPair(pair) {
        // The list: every action the sources name, then the rest of the script's ids.
        ScriptActions& actions = creature.Actions();
        for (int32_t id = 0; id < actions.GetActionCount(); ++id)
            if (actions.IsOKAction(id) && names.KindOf(id) != ActionNames::Kind::spare)
                itsList.push_back(id);
        // When the names mark every valid id as spare, the list falls back to all valid ids so
        // that there is still something to choose.
        if (itsList.empty())
            for (int32_t id = 0; id < actions.GetActionCount(); ++id)
                if (actions.IsOKAction(id))
                    itsList.push_back(id);
    }

    // Stands the creature up, then plays the action given, if any.
    void Start(std::optional<int32_t> first) {
        Recentre();
        if (itsPair) {
            // The pair takes its facing from the creature before the move starts, and the action
            // given is not used, since the pair decides what plays.
            itsPair->Face(itsCreature.Rotation());
            itsPair->Start();
            return;
        }
        // A pet begins standing: one play of a spare id (a frame of the stand) leaves the
        // queue in the stand's neutral, so that the first choice plays its transition.
        ScriptActions& actions = itsCreature.Actions();
        for (int32_t id = 0; id < actions.GetActionCount(); ++id) {
            const ActionRecord* record = actions.GetAction(id);
            if (record && itsNames.KindOf(id) == ActionNames::Kind::spare &&
                record->fromNeutral == itsNames.spareNeutral &&
                record->toNeutral == itsNames.spareNeutral) {
                // Looping would queue the stand again each time it ended and keep RunOut going to
                // its limit of 1000 frames, so it is switched off for this one play and then put
                // back.
                const bool looping = itsCreature.Looping();
                itsCreature.SetLooping(false);
                itsCreature.Choose(id);
                itsCreature.RunOut(1000);
                itsCreature.SetLooping(looping);
                break;
            }
        }
        if (first)
            Choose(*first);
    }

    // False when the user asked to quit.
    bool Handle(const platform::InputEvent& event, int panelTop) {
        using namespace platform::VirtualKey;
        if (event.kind == platform::InputEvent::Kind::click) {
            const int line = (event.y - panelTop) / itsPanelLineHeight;
            if (event.x < kPanelWidth && line >= 0 && line < static_cast<int>(itsShownIds.size()) &&
                itsShownIds[static_cast<size_t>(line)] >= 0)
                Choose(itsShownIds[static_cast<size_t>(line)]);
            return true;
        }
        // Six digits at most keeps the number within an int, so std::stoi in the Return case
        // cannot overflow. Digits are taken here, before the key and character switches.
        if (event.text >= '0' && event.text <= '9' && itsTyped.size() < 6) {
            itsTyped += event.text;
            return true;
        }
        switch (event.key) {
        case Escape:
            return false;
        case Back:
            if (!itsTyped.empty())
                itsTyped.pop_back();
            return true;
        case Return:
            if (!itsTyped.empty())
                Choose(std::stoi(itsTyped));
            itsTyped.clear();
            return true;
        case Down:
        case PageDown:
            ChooseAt(itsSelected + (event.key == Down ? 1 : 10));
            return true;
        case Up:
        case PageUp:
            ChooseAt(itsSelected - (event.key == Up ? 1 : 10));
            return true;
        case Left:
        case Right:
            // A step is 16/256 of a circle, or 22.5 degrees, turned through the smoother. The pair
            // is then given the rotation read back from the creature, so both use the same value.
            itsCreature.SetRotation(itsCreature.Rotation() + (event.key == Left ? -16 : 16), false);
            if (itsPair)
                itsPair->Face(itsCreature.Rotation());
            return true;
        case Space:
            itsPaused = !itsPaused;
            return true;
        default:
            break;
        }
        switch (event.text) {
        case 'q':
            return false;
        case '+':
        case '=':
        case '-':
            itsCreature.SetScale(itsCreature.Scale() + (event.text == '-' ? -10 : 10), false);
            break;
        case '[':
        case ']':
            itsCreature.SetGrowth(itsCreature.Growth() + (event.text == '[' ? -10 : 10));
            // The rebuilt model can change the whole figure, so the sprite is invalidated in full;
            // this also shows the change while paused, when Tick does no drawing work.
            itsCreature.Sprite().Invalidate(nullptr, true);
            break;
        case 'g':
            itsGroup = (itsGroup + 1) % XGloobs::kColorGroups;
            break;
        case 'c': {
            // -1 (the model's own colours), then each palette group in turn.
            const int next = itsCreature.GroupPalette(itsGroup) + 1;
            itsCreature.SetGroupPalette(itsGroup, next >= XDrawPort::theirNumColorGroups
                                                      ? ViewedCreature::kUnchanged
                                                      : next);
            itsCreature.Sprite().Invalidate(nullptr, true);
            break;
        }
        case 's':
        case '.':
            // Stepping also pauses, so pressing the key during play stops it after one more frame.
            // Tick uses up the flag.
            itsPaused = true;
            itsStep = true;
            break;
        case 'l':
            itsCreature.SetLooping(!itsCreature.Looping());
            break;
        case 'v':
            itsCreature.Overlay(itsCreature.Chosen());
            break;
        case 'r':
            Recentre();
            break;
        case 'n':
            ChooseAt(itsSelected + 1);
            break;
        case 'p':
            ChooseAt(itsSelected - 1);
            break;
        default:
            break;
        }
        return true;
    }

    // One tick of the window: a frame of the interpreter unless paused.
    void Tick() {
        // Returns before any counter or pose changes, so a paused creature stays on its frame
        // while the window goes on handling keys and redrawing.
        if (itsPaused && !itsStep)
            return;
        itsStep = false;
        if (itsPair) {
            // The move again from the start once both have played it out.
            if (itsPair->Advance())
                itsPair->Start();
            // The pair advances the creature itself, so no Frame is returned here; the fields the
            // panel shows are read from the master's sprite instead.
            itsLast.shown = itsCreature.Sprite().GetNextBallState().frame;
            itsLast.action = itsCreature.Sprite().GetCurAction();
            itsLast.neutral = itsCreature.Sprite().GetLastPushedNeutralPos();
        } else {
            itsLast = itsCreature.Advance();
        }
        ++itsFrames;
        // Only a different id restarts the count, so an action that follows itself in a loop keeps
        // counting up. The first frame of a new action shows as 1.
        if (itsLast.action != itsShownAction) {
            itsShownAction = itsLast.action;
            itsFramesInAction = 0;
        }
        ++itsFramesInAction;
        // Wrapping comes before the join, so a partner is placed against the master's final
        // position for this frame and crosses over with it.
        Wrap();
        itsCreature.Sprite().Invalidate(nullptr, true);
        if (itsPair) {
            itsPair->Join();
            itsPair->Partner().Sprite().Invalidate(nullptr, true);
        }
    }

    std::vector<std::string> PanelLines(int lineHeight) {
        // Kept for Handle, which must divide clicks by the height these lines are drawn with.
        itsPanelLineHeight = lineHeight;
        std::vector<std::string> lines;
        auto name = [this](int32_t id) {
            const std::string text = itsNames.NameOf(id);
            return text.empty() ? std::string("(unnamed)") : text;
        };
        lines.push_back(Format("%s  growth %d%%  size %d%%  turn %d",
                               itsPaused ? "PAUSED" : "playing", itsCreature.Growth(),
                               itsCreature.Scale(), itsCreature.Rotation()));
        lines.push_back(Format("now %d: %s", itsLast.action, name(itsLast.action).c_str()));
        lines.push_back(Format("frame %d (%d of the action)  tick %d", itsLast.shown,
                               itsFramesInAction, itsFrames));
        lines.push_back(Format("neutral %d %s", itsLast.neutral,
                               itsNames.NeutralName(itsLast.neutral).c_str()));
        const auto pending = itsCreature.Pending();
        lines.push_back(Format("chosen %d  next %s  loop %s", itsCreature.Chosen(),
                               pending ? std::to_string(*pending).c_str() : "-",
                               itsCreature.Looping() ? "on" : "off"));
        const int palette = itsCreature.GroupPalette(itsGroup);
        lines.push_back(
            Format("colour group %d: %s", itsGroup,
                   palette < 0 ? "own colours" : Format("palette group %d", palette).c_str()));
        const ViewedCreature::Sound& sound = itsCreature.LastSound();
        lines.push_back(sound.number < 0
                            ? "sound: none yet"
                            : Format("sound %d: %s", sound.number, sound.wave.c_str()));
        // An empty line holds the place when nothing is typed, so the list below does not jump as
        // digits come and go.
        lines.push_back(itsTyped.empty() ? "" : "id: " + itsTyped + "_");
        lines.push_back("~Actions");
        // Gives the header lines -1 so that an index into itsShownIds is also a panel line number.
        // A header line added after this point would shift the ids against the text.
        itsShownIds.assign(lines.size(), -1);
        const int count = static_cast<int>(itsList.size());
        // Centres the selection where it can. With 40 actions, selecting 20 shows 14 to 26, and
        // selecting 38 shows 27 to 39. The inner max keeps the upper bound from going negative for
        // a short list, as std::clamp requires.
        const int first =
            std::clamp(itsSelected - kListLines / 2, 0, std::max(0, count - kListLines));
        for (int i = first; i < std::min(count, first + kListLines); ++i) {
            const int32_t id = itsList[static_cast<size_t>(i)];
            const char* mark = i == itsSelected ? ">" : "";
            const char* kind = itsNames.KindOf(id) == ActionNames::Kind::placeholder ? "*" : "";
            lines.push_back(Format("%s%4d%s %s", mark, id, kind, name(id).c_str()));
            itsShownIds.push_back(id);
        }
        lines.push_back("~(* a placeholder, not animated yet)");
        lines.push_back("~Keys");
        for (const char* keys : kKeys)
            lines.push_back(keys);
        return lines;
    }

    void Recentre() {
        // The middle of the area right of the panel, three fifths down: (530, 336).
        itsCreature.PlaceAt(XTPoint<int>((kPanelWidth + kWidth) / 2, kHeight * 3 / 5));
        itsCreature.Sprite().Invalidate(nullptr, true);
        if (itsPair)
            itsPair->Join();
    }

private:
    void ChooseAt(int index) {
        if (itsList.empty())
            return;
        // Stops at either end of the list instead of wrapping round, so paging past the end
        // selects the last action.
        itsSelected = std::clamp(index, 0, static_cast<int>(itsList.size()) - 1);
        itsCreature.Choose(itsList[static_cast<size_t>(itsSelected)]);
    }
    void Choose(int32_t id) {
        // An id the script lacks leaves both the selection and what plays untouched. A valid id
        // outside the list, such as a spare one, is chosen but does not move the highlight.
        if (!itsCreature.Choose(id))
            return;
        auto found = std::find(itsList.begin(), itsList.end(), id);
        if (found != itsList.end())
            itsSelected = static_cast<int>(found - itsList.begin());
    }
    // A creature walking out of the viewing area comes back in on the other side.
    void Wrap() {
        ScriptSprite& sprite = itsCreature.Sprite();
        XTRect<int> rect = sprite.GetDrawRect();
        const int centre = (rect.left + rect.right) / 2;
        // The shift is the width of the viewing area, 540, so the centre lands just inside the far
        // edge: 259 becomes 799 and 801 becomes 261. Neither result meets the test again, so the
        // creature does not bounce between the sides.
        const int span = kWidth - kPanelWidth;
        int shift = 0;
        if (centre < kPanelWidth)
            shift = span;
        else if (centre > kWidth)
            shift = -span;
        if (shift) {
            rect.Offset(XTPoint<int>(shift, 0));
            sprite.SetDrawRect(rect);
        }
    }

    ViewedCreature& itsCreature;
    const ActionNames& itsNames;
    CreaturePair* itsPair;
    std::vector<int32_t> itsList;
    std::vector<int32_t> itsShownIds; // the action on each panel line, -1 for none
    int itsPanelLineHeight = 12;
    // An index into itsList, not an action id.
    int itsSelected = 0;
    int itsGroup = 0;
    std::string itsTyped;
    bool itsPaused = false;
    bool itsStep = false;
    ViewedCreature::Frame itsLast;
    // The action itsFramesInAction is counting for, which starts at -1.
    int32_t itsShownAction = -1;
    int itsFramesInAction = 0;
    int itsFrames = 0;
};

} // namespace

// Sets up from the outside in: presenter, globals, wallpaper and sound, then the stage and its
// sprites in an inner scope, so that they are gone before the sound and the presenter are let go.
int RunViewerWindow(ViewedCreature& creature, const ActionNames& names,
                    const WindowRequest& request) {
    std::string error;
    auto presenter = platform::SdlPresenter::Create("Kibo II viewer", kWidth, kHeight, &error);
    if (!presenter) {
        std::fprintf(stderr, "viewer: no window: %s\n", error.c_str());
        return 1;
    }
    platform::SetPresenter(presenter.get());
    platform::InputLog input;
    g_ShlGlobals->stageRect = XTRect<int>(0, 0, kWidth, kHeight);
    g_ShlGlobals->screenWidth = kWidth;
    g_ShlGlobals->screenHeight = kHeight;
    g_ShlGlobals->windowActive = true;
    // Done before the stage is initialised, so that the wallpaper name is already in the globals.
    // A failure costs only the plain background.
    if (!WritePlainWallpaper(request.userRoot))
        std::fprintf(stderr, "viewer: no plain wallpaper; the stage shows its own\n");
    // The creature's sounds, through the sound libraries the session opened.
    g_ShlGlobals->playSoundEffects = true;
    // The sound list is not tried when the output did not open. Either failure leaves a message
    // and a silent viewer that otherwise works.
    if (!XSoundOpenAudio() || !creature.EnableSound())
        std::fprintf(stderr, "viewer: silent: no sound output or list "
                             "(KIBO_TRACE=sound says why)\n");
    XDrawPort screen;
    screen.XInitScreenPort();
    {
        XStage stage;
        XStage::theirStage = &stage;
        XTRect<int> r = GetTheScreenRect();
        stage.InitStage(&r);
        XStage::InitMixBuffer(nullptr);

        ScriptSprite& sprite = creature.Sprite();
        sprite.InitSprite(-1, "creature", nullptr);
        sprite.SetVisible(true);
        PanelSprite panel;
        panel.InitSprite(-1, "panel", nullptr);
        panel.SetDrawRect(XTRect<int>(0, 0, kPanelWidth, kHeight));
        panel.SetVisible(true);
        panel.SetZOrderOffset(100000); // over the creature, wherever it walks
        ScriptSprite* partner = request.pair ? &request.pair->Partner().Sprite() : nullptr;
        if (partner) {
            partner->InitSprite(-1, "partner", nullptr);
            partner->SetVisible(true);
        }
        Viewer viewer(creature, names, request.pair);
        viewer.Start(request.action);
        stage.ZOrderSprites(true);

        using Clock = std::chrono::steady_clock;
        // Whole milliseconds: 14 frames a second gives 71. The max keeps a rate of zero or less
        // from dividing by zero or going negative.
        const auto tick = std::chrono::milliseconds(1000 / std::max(request.fps, 1));
        const auto end = Clock::now() + std::chrono::seconds(request.seconds);
        auto next = Clock::now();
        bool open = true;
        while (open && (request.seconds == 0 || Clock::now() < end)) {
            if (!presenter->WaitEvents(next))
                break;
            // Schedules from the due time, so drawing time does not add to the tick, but not
            // earlier than now. If a frame due at 100 ms is only reached at 250, the next is due
            // at 250 and not 171, and missed frames are not played in a burst.
            next = std::max(next + tick, Clock::now());
            for (const platform::InputEvent& event : input.Take(presenter->Layout()))
                open = open && viewer.Handle(event, 4);
            viewer.Tick();
            // Built after the tick, so the panel describes the frame about to be drawn, and its
            // line record is the one the next clicks are matched against.
            panel.Show(viewer.PanelLines(panel.LineHeight()));
            XDrawPort::OpenScreenDrawPort();
            stage.ZOrderSprites(false);
            stage.UpdateSprites();
            XDrawPort::CloseScreenDrawPort();
        }
        // The creature outlives this stage; the panel leaves it as it goes.
        stage.RemSprite(&sprite);
        // The partner belongs to the caller's pair and also outlives the stage, so it is taken off
        // in the same way.
        if (partner)
            stage.RemSprite(partner);
        XStage::DeleteMixBuffer();
        XStage::theirStage = nullptr;
    }
    XSoundCloseAudio();
    // The platform layer holds a plain pointer to the presenter, so it is cleared before the
    // unique_ptr destroys the object on return.
    platform::SetPresenter(nullptr);
    return 0;
}
