/*
 * Holds one creature outside the game: loads its adult and young models, blends them by growth
 * into the working model its sprite uses, and plays script actions on it a frame at a time.
 * Choose, Queue, Advance and Stop share one small state: whether the sprite is idle, which action
 * was chosen last and which one waits. Growth, scale and colours are kept here as well, because
 * each rebuild of the model has to apply them again.
 */
#include "tools/viewer/ViewedCreature.h"

#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "tools/common/SoundLists.h"

#include <algorithm>

ViewedCreature::ViewedCreature(const std::string& species, unsigned seed, int growth,
                               const BreedSource* breed)
    : itsFolder("\\KboFiles\\" + species + "\\"), itsBase(species),
      itsAdult(breed ? breed->libraries : nullptr), itsYoung(breed ? breed->libraries : nullptr),
      itsWorking(breed ? breed->libraries : nullptr) {
    itsGroupPalette.fill(kUnchanged);
    if (breed)
        itsSprite.InitDownload(nullptr, 0, XLibraryList::s_CopyInstanceList(breed->libraries));
    const std::string model = breed ? breed->model : itsFolder + itsBase + ".crd";
    // The sprite is handed itsWorking while it is still unblended; SetGrowth fills it further
    // down, once the adult and young models are read.
    itsSprite.InitScriptSprite(itsFolder.c_str(), &itsWorking, itsBase.c_str(), 100, nullptr,
                               kScriptSpriteFull);
    XGloobs* gloobs = itsSprite.GetGloobs();
    itsAdult.LoadCordixFile(model.c_str(), gloobs, seed);
    // The young text lies beside the adult's and is read with the same seed.
    const std::string modelFolder = model.substr(0, model.find_last_of('\\') + 1);
    // A model that names no young text leaves itsYoung as it was constructed.
    if (const char* young = itsAdult.Look().littleOnePath; young[0])
        itsYoung.LoadCordixFile((modelFolder + young).c_str(), gloobs, seed);
    // Needed before SetGrowth, which loads itsColors into the model even when there was no earlier
    // paint to save.
    itsColors.SetToDefault();
    SetGrowth(growth);
    itsSprite.InitBallStates();
    itsSprite.GetCurBallState().frame = gloobs->GetStartFrame();
    itsSprite.GetNextBallState().frame = gloobs->GetStartFrame();
    itsSprite.LoadScripts((itsFolder + itsBase + ".scp").c_str(),
                          breed ? breed->script.c_str() : nullptr);
    itsSprite.SetVisible(true);
}

void ViewedCreature::PlaceAt(const XTPoint<int>& point) {
    XTRect<int> rect;
    itsSprite.GetGloobs()->CenterFrameOnBall(rect, itsSprite.GetNextBallState(), point);
    itsSprite.SetDrawRect(rect);
}

// Values outside 0..100 are clamped. The blend gets the complement: a growth of 30 passes 70, full
// growth passes 0.
void ViewedCreature::SetGrowth(int growth) {
    itsGrowth = std::clamp(growth, 0, 100);
    XGloobs* gloobs = itsSprite.GetGloobs();
    // The paint survives the rebuild: a rebuilt model starts from the blend's own colours.
    if (gloobs->GetMainCordix()->IsLoaded())
        gloobs->SaveChangedColors(itsColors);
    itsWorking.Average(itsAdult, itsYoung, 100 - itsGrowth);
    gloobs->ReloadCordixFile(&itsWorking);
    gloobs->LoadChangedColors(itsColors);
    const CordixExtensions& e = itsWorking.Growth().extensions;
    for (BallState* pose : {&itsSprite.GetCurBallState(), &itsSprite.GetNextBallState()}) {
        // Percent to 256ths, rounded down: 100 becomes 256 and 75 becomes 192.
        pose->masterScale = e.defaultScales[0] * 256 / 100;
        pose->ballScale = e.defaultScales[1] * 256 / 100;
    }
    // Puts the viewer's own scale back on top of the model's masterScale just written, so a chosen
    // size outlasts a change of growth.
    ApplyScale(true);
    // The blend hands a growing creature from the young voice to the adult one.
    if (itsSound && itsSoundList != itsWorking.Growth().soundsPath)
        EnableSound();
}

// Remembers the list it loaded, so that SetGrowth can tell when the blend asks for another. An
// unreadable list leaves no wave names, and itsSound stays set even if the sound fails to start.
bool ViewedCreature::EnableSound() {
    itsSound = true;
    itsSoundList = itsWorking.Growth().soundsPath;
    itsSprite.waves = SoundListWaves(itsSoundList).value_or(std::vector<std::string>());
    return itsSprite.XSoundInit(itsSoundList.c_str());
}

// Notes the sound before playing it; a number beyond the list is noted as having no wave.
void ViewedCreature::SoundingSprite::PlayScriptSound(unsigned sound, vlbool queue) {
    last.number = static_cast<int>(sound);
    last.wave = sound < waves.size() ? WaveBaseName(waves[sound]) : "(no wave)";
    ScriptSprite::PlayScriptSound(sound, queue);
}

void ViewedCreature::SetGroupPalette(int group, int paletteGroup) {
    if (group < 0 || group >= XGloobs::kColorGroups)
        return;
    itsGroupPalette[static_cast<size_t>(group)] = paletteGroup;
    itsSprite.GetGloobs()->SetGroupColor(group, paletteGroup);
}

int ViewedCreature::GroupPalette(int group) const {
    return group >= 0 && group < XGloobs::kColorGroups ? itsGroupPalette[static_cast<size_t>(group)]
                                                       : kUnchanged;
}

// Wraps any angle into -128..127: 200 becomes -56, -200 becomes 56 and 128 becomes -128.
void ViewedCreature::SetRotation(int rotation, bool now) {
    // The smoother takes -128..128; anything else leaves an axis alone.
    itsRotation = ((rotation + 128) % 256 + 256) % 256 - 128;
    constexpr int kLeaveAlone = -200;
    itsSprite.SetXYZRotation(kLeaveAlone, itsRotation, kLeaveAlone, now);
}

void ViewedCreature::SetScale(int percent, bool now) {
    itsScale = std::clamp(percent, 10, 400);
    ApplyScale(now);
}

// The scale smoother works on the offset from the model's own pet scale.
void ViewedCreature::ApplyScale(bool now) {
    // A default scale of 80 gives a base of 204; at 150 percent the offset is 102 and the pose
    // gets 306. At 100 percent the offset is 0.
    const int base = itsWorking.Growth().extensions.defaultScales[0] * 256 / 100;
    const int offset = base * (itsScale - 100) / 100;
    // Without now only the target changes and the poses are left to the smoother; with now they
    // are set as well.
    Fudger& scale = itsSprite.GetFudger(FudgerId::masterScale);
    scale.EnableAiming();
    scale.SetAimTarget(offset);
    if (now)
        for (BallState* pose : {&itsSprite.GetCurBallState(), &itsSprite.GetNextBallState()})
            pose->masterScale = base + offset;
}

// An action the script lacks changes nothing. While another plays there is one waiting place, so a
// later choice replaces an earlier one.
bool ViewedCreature::Choose(int32_t action) {
    if (!Actions().IsOKAction(action))
        return false;
    itsChosen = action;
    if (itsIdle)
        Queue(action);
    else
        itsPending = action;
    return true;
}

// Takes the action by value, since Advance passes the content of itsPending, which is cleared
// here. The id must already have passed Choose.
void ViewedCreature::Queue(int32_t action) {
    itsSprite.PushStoredAction(action, -1);
    itsIdle = false;
    itsPending.reset();
}

ViewedCreature::Frame ViewedCreature::Advance() {
    Frame frame;
    const int result = itsSprite.PopScript();
    // As the stage does after drawing: the pose steps on for the coming frame.
    itsSprite.Validate();
    frame.shown = itsSprite.GetNextBallState().frame;
    frame.action = itsSprite.GetCurAction();
    frame.neutral = itsSprite.GetLastPushedNeutralPos();
    frame.queueEnded = (result & 1) != 0;
    // The idle test limits this to the end of something queued, so a stopped creature doesn't
    // start looping again. A waiting action goes before the loop, and the caller still sees
    // queueEnded when a new action has just been queued.
    if (frame.queueEnded && !itsIdle) {
        itsIdle = true;
        if (itsPending)
            Queue(*itsPending);
        else if (itsLooping && itsChosen >= 0)
            Queue(itsChosen);
    }
    return frame;
}

// Leaves the chosen, waiting and idle state alone, so the main queue goes on and looping never
// repeats an overlay.
bool ViewedCreature::Overlay(int32_t action) {
    if (!Actions().IsOKAction(action))
        return false;
    itsSprite.ResetLayeredAction(0);
    itsSprite.PushLayeredAction(action, -1, 1, 0, -1);
    return true;
}

// Returns the number of frames played; limit can mean either an end on the last frame or none at
// all.
int ViewedCreature::RunOut(int limit) {
    for (int played = 1; played <= limit; ++played)
        if (Advance().queueEnded)
            return played;
    return limit;
}

// itsChosen is kept, but being idle the creature takes nothing up until the next Choose.
void ViewedCreature::Stop() {
    itsSprite.ResetStack(2, 0);
    itsSprite.ResetAllLayeredActions();
    itsPending.reset();
    itsIdle = true;
}
