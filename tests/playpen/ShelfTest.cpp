// The supply shelf: its buttons and the commands they hand the shell, what a drop puts where
// at every size, its size and place across a restart, the default toys of a first run and
// of an upgrade, the toy box's list of modules, the name tags' menu, and the two-frame
// delivery of adopted pets with and without the basket module.
#include "engine/CDataFile.h"
#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XMessages.h"
#include "orbo/StageQueries.h"
#include "orbo/ToyMaker.h"
#include "platform/PathMapper.h"
#include "platform/Trace.h"
#include "platform/testing/FakeKeyboard.h"
#include "playpen/LockSprite.h"
#include "playpen/ShelfLayout.h"
#include "tests/playpen/ToyWorld.h"
#include "tests/support/ProgramRootWithout.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <tuple>

namespace toytest {
namespace {

// Copied into the user's folder under the name Reedcrib.toy, the name under which the shelf looks
// for its basket module.
constexpr const char* kTestBasket = "Wickerby.toy";

// A toy whose container flags a case sets, recording what is put into it.
class ShelfToy : public ToySprite {
public:
    // Starts with everything a shelf asks of a toy, so a case turns off just the property it
    // tries. Changes have to come after this call, which would overwrite them.
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        InitOrboSprite(uniqueID, name ? name : "Toy", parent, kTypeToy);
        SetVisible(true);
        SetGrabable(true);
        itsShelvable = true;
        itsSavedWithHolder = true;
    }
    // Reads a plain field that AddSprite leaves alone: a box counts as having room until the test
    // says otherwise, however much it has received.
    vlbool GetSpaceInside() override { return spaceInside; }
    vlbool GetContainsPet() override { return carriesPet; }
    // Becomes the parent of what it receives, so that the toy has left the shelf's spots, and
    // notes it for the test. It does not check for room; that choice is left to the shelf.
    void AddSprite(OrboSprite* sprite, OrboSprite*) override {
        received.push_back(sprite);
        sprite->SetParent(this);
    }
    // Set on the toy being dropped: a treat with GoesInto(20) looks for a shelved toy made with
    // kind 20.
    void GoesInto(int32_t kind) { itsShelfContainerKind = kind; }
    // The opposite direction: the dropped toy names the kind it draws into itself, as a pot does
    // with its brush.
    void TakesIn(int32_t kind) { itsShelfCompanionKind = kind; }

    bool spaceInside = false;
    bool carriesPet = false;
    std::vector<OrboSprite*> received;
};

// A pet that notes the basket it is put into.
class DeliveredPet : public TestBreedSprite {
public:
    // Notes the basket without calling the base class, so the pet is not really moved. A basket
    // that is still null means the delivery did not come this way.
    void ForcePetInBasket(OrboSprite* into) override { basket = into; }
    OrboSprite* basket = nullptr;
};

// Leaves making the shelf to each test, because the shelf reads its stored size and place and
// makes its default toys while it is being initialised. Settings, modules and the last run mode
// must therefore be in place before MakeShelf is called.
class Shelf : public ToyWorld {
protected:
    Shelf() {
        platform::SetTraceSink(
            [this](platform::TraceCategory, std::string_view line) { trace.emplace_back(line); });
        // The world's own shelf steps aside for the one under test.
        world.shelf->SetVisible(false);
        world.shelf->SetParent(world.limbo);
        // Tests that want a particular set of default toys set lastRunMode themselves before
        // making the shelf.
        g_ShlGlobals->lastRunMode = g_ShlGlobals->runMode;
        // Settings last for the process: each case starts from a first run's.
        for (const char* value :
             {"Shelf Size", "Shelf Point", "ToyBox's ListSize", "ToyBox's NameList"})
            g_DataFile.DelInstData(value);
    }
    ~Shelf() override {
        // The sink captures this object, so it is removed first. Nothing traced while the shelf is
        // torn down, or later, can then reach a fixture that is going away.
        platform::SetTraceSink({});
        if (shelf)
            DeleteShelf();
    }

    // Handles one shelf at a time: a second call without DeleteShelf in between would lose the
    // pointer to the first. The door and the lock are asked for after the initialisation, which
    // makes them, and are handed to the world so that DeleteShelf can delete them through it.
    ShelfSprite* MakeShelf() {
        shelf = new ShelfSprite;
        shelf->InitShelfSprite(GetNewUniqueID(1000), "Supply Shelf", world.desktop);
        world.Adopt(shelf->GetDoorSprite());
        world.Adopt(shelf->GetLockSprite());
        return shelf;
    }
    void DeleteShelf() {
        for (int spot = 0; spot < ShelfSprite::kSpots; ++spot)
            if (OrboSprite* toy = shelf->GetSpotToy(spot)) {
                // Each toy leaves its spot before it is destroyed, so no spot is left pointing at
                // a dead toy. The lock and the door follow, and the shelf goes last because the
                // others are reached through it.
                shelf->RemSprite(toy, nullptr);
                world.Adopt(toy);
                world.Delete(toy);
            }
        world.Delete(shelf->GetLockSprite());
        world.Delete(shelf->GetDoorSprite());
        world.Delete(shelf);
        shelf = nullptr;
    }
    // The toy is 30 pixels square and centred on the point, so one made at a spot's centre is
    // nearest to that spot. The kind is what other toys' GoesInto and TakesIn refer to.
    ShelfToy* Toy(XTPoint<int> where, int32_t kind = 0) {
        auto* toy = world.AddToy<ShelfToy>(
            "Toy", XTRect<int>(where.x - 15, where.y - 15, where.x + 15, where.y + 15),
            {{kAdjKind, kind}});
        return toy;
    }
    // One frame with the mouse at p, the left button down or up.
    void Mouse(XTPoint<int> p, bool down) {
        world.SetMouse({p, down});
        world.Step(1);
    }
    void Click(XTPoint<int> p) {
        Mouse(p, true);
        Mouse(p, false);
    }
    // The action a press and release on a button hands the shell (-1 for none).
    int ActionOf(int button) {
        const XTPoint<int> p = shelf->GetButtonRect(button).Center();
        Mouse(p, true);
        world.SetMouse({p, false});
        // Clearing between the press and the release drops whatever the press itself handed over,
        // so the value returned belongs to the release. The name tags already act on the press and
        // are tested with Mouse instead.
        g_ShlGlobals->pendingShellAction = ShellAction::None;
        // The frame runs as the frame driver's, which clears the action first.
        world.Step(1);
        return g_ShlGlobals->pendingShellAction;
    }
    // Turns the button's absolute frame into its place within its own group, so expected values do
    // not depend on where the group starts in the filmstrip. It says nothing useful for a button
    // that is not shown, whose index is -1.
    int Offset(int button) {
        return shelf->GetButtonIndex(button) -
               shelf->GetFilmstrip()->GetCommentIndex(shelflayout::kButtonGroups[button]);
    }
    // Puts a test module into the user's toy folder under another name. Paths found earlier are
    // forgotten and the toy list is emptied before it is loaded again, so the list is rebuilt with
    // the new file in place.
    void Install(const char* module, const char* as) {
        const auto folder = world.UserRoot() / "Resource" / "Plunx";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::filesystem::path(KIBO_TEST_TOYS_DIR) / "Resource" /
                                       "Plunx" / module,
                                   folder / as, std::filesystem::copy_options::overwrite_existing);
        platform::ForgetMappedPaths();
        g_ShlGlobals->toyList.SetSize(0);
        g_ShlGlobals->LoadDownloadedToy();
    }
    // Counts lines that contain the text anywhere, so a test can give just the fixed part of a
    // message that goes on with a path.
    int TraceCount(const std::string& text) const {
        return static_cast<int>(std::count_if(trace.begin(), trace.end(), [&](const auto& l) {
            return l.find(text) != std::string::npos;
        }));
    }
    std::vector<std::string> StoredToyBoxList() {
        const int bytes = g_DataFile.GetInstDataSize("ToyBox's NameList");
        // A size below zero is treated as empty, so the vector is not asked for a huge length.
        std::vector<char> raw(static_cast<size_t>(std::max(bytes, 0)));
        if (bytes > 0)
            g_DataFile.GetInstData("ToyBox's NameList", raw.data(), bytes, CDataFile::kTypeBinary,
                                   true);
        std::vector<std::string> names;
        // Names are stored in records of 260 bytes: 520 bytes give records at 0 and 260. An
        // incomplete record at the end is not read. Each name ends at its first null byte, so a
        // full record has to contain one.
        for (size_t at = 0; at + 260 <= raw.size(); at += 260)
            names.emplace_back(raw.data() + at);
        return names;
    }

    ShelfSprite* shelf = nullptr;
    std::vector<std::string> trace;
};

TEST_F(Shelf, ItsFilmstripsHoldEveryGroupTheShelfReadsWithItsFrameCounts) {
    MakeShelf();
    Filmstrip* strip = shelf->GetFilmstrip();
    const struct {
        const char* group;
        int frames;
    } groups[] = {{"ShelfA", 1},  {"ShelfB", 1},  {"ShelfC", 1},   {"ShelfD", 1},   {"ShelfE", 1},
                  {"ToysA", 1},   {"IconA", 2},   {"IconB", 2},    {"DoorA", 1},    {"LockA", 1},
                  {"MiceA", 2},   {"YardA", 1},   {"ButtonA", 12}, {"ButtonB", 12}, {"ButtonC", 6},
                  {"ButtonD", 6}, {"ButtonE", 6}, {"ButtonF", 6},  {"ButtonG", 4},  {"ButtonH", 2},
                  {"ButtonI", 2}, {"ButtonJ", 2}, {"ButtonK", 2},  {"ButtonL", 2}};
    for (const auto& g : groups) {
        EXPECT_GE(strip->GetCommentIndex(g.group), 0) << g.group;
        EXPECT_EQ(strip->GetGroupCount(g.group), g.frames) << g.group;
    }
    // The group YardA has a single frame in the shelf's own filmstrip. The 24 frames belong to a
    // separate one loaded from its own path.
    Filmstrip yard;
    yard.LoadFilmstrip(ShelfSprite::kYardPath, false);
    EXPECT_EQ(yard.GetGroupCount("YardA"), 24);
    // Spots are a fifth and a quarter of the toy area; buttons lie inside the shelf.
    EXPECT_EQ(shelf->GetSpotRect(6).left - shelf->GetSpotRect(5).left,
              shelf->GetArea(ShelfSprite::kToysArea).Width() / 5);
    for (int b = 0; b < ShelfSprite::kButtonCount; ++b) {
        const XTRect<int> r = shelf->GetButtonRect(b);
        const XTRect<int> d = shelf->GetDrawRect();
        EXPECT_TRUE(r.left >= d.left && r.right <= d.right && r.top >= d.top &&
                    r.bottom <= d.bottom)
            << b;
    }
}

TEST_F(Shelf, ButtonFramesFollowSizePressAndMode) {
    MakeShelf();
    // Offsets into each button's group: the size buttons disable at their limit.
    const struct {
        int size;
        int mode;
        int grow, shrink, exit, fullScreen, tag;
    } cases[] = {
        {0, ShellMode::Playpen, 0, 6, 0, 0, 0},          {1, ShellMode::Playpen, 2, 2, 2, 0, 0},
        {2, ShellMode::Playpen, 10, 4, 4, 0, 0},         {2, ShellMode::FullScreen, 10, 4, 4, 2, 0},
        {1, ShellMode::ActiveBackground, 2, 2, 2, 2, 0},
    };
    // An enabled button that follows the shelf's size shows frame 2 x size, plus 1 when pressed.
    // At its limit a size button moves on by 6: grow at size 2 gives 6 + 4 = 10, shrink at size 0
    // gives 6. The full screen button follows the mode instead, with 0 in the playpen and 2 in the
    // other two modes tried.
    for (const auto& c : cases) {
        shelf->SetSize(c.size);
        g_ShlGlobals->shellMode = c.mode;
        EXPECT_EQ(Offset(ShelfSprite::kButtonGrow), c.grow) << c.size;
        EXPECT_EQ(Offset(ShelfSprite::kButtonShrink), c.shrink) << c.size;
        EXPECT_EQ(Offset(ShelfSprite::kButtonExit), c.exit) << c.size;
        EXPECT_EQ(Offset(ShelfSprite::kButtonFullScreen), c.fullScreen) << c.size;
        EXPECT_EQ(Offset(ShelfSprite::kNameTag1), c.tag) << c.size;
    }
    // The last case left another mode set.
    g_ShlGlobals->shellMode = ShellMode::Playpen;
    // Pressed, each button shows its next frame.
    shelf->SetSize(1);
    world.Step(1);
    // Pressed at size 1 the exit button shows 2 x 1 + 1 = 3. It is released again before the size
    // changes, so no press is carried into the larger sizes.
    Mouse(shelf->GetButtonRect(ShelfSprite::kButtonExit).Center(), true);
    EXPECT_EQ(Offset(ShelfSprite::kButtonExit), 3);
    Mouse(shelf->GetButtonRect(ShelfSprite::kButtonExit).Center(), false);
    // These two sizes have no grow button at all, which reads as index -1 and not as a disabled
    // frame.
    for (int size : {3, 4}) {
        shelf->SetSize(size);
        EXPECT_EQ(shelf->GetButtonIndex(ShelfSprite::kButtonGrow), -1);
    }
}

TEST_F(Shelf, ReleasedInsideAButtonHandsTheShellItsCommand) {
    MakeShelf();
    world.Step(1);
    const struct {
        int button;
        int mode;
        int action;
    } cases[] = {{ShelfSprite::kButtonExit, ShellMode::Playpen, 2},
                 {ShelfSprite::kButtonWeb, ShellMode::Playpen, 7},
                 {ShelfSprite::kButtonAdoption, ShellMode::Playpen, 5},
                 {ShelfSprite::kButtonToyBox, ShellMode::Playpen, 6},
                 {ShelfSprite::kButtonFullScreen, ShellMode::Playpen, 4},
                 {ShelfSprite::kButtonFullScreen, ShellMode::FullScreen, 3},
                 {ShelfSprite::kButtonCamera, ShellMode::Playpen, 17},
                 {ShelfSprite::kButtonHelp, ShellMode::Playpen, 1},
                 {ShelfSprite::kButtonKit, ShellMode::Playpen, 16}};
    for (const auto& c : cases) {
        // Set before the press, because the same button can mean two things: the full screen
        // button hands over 4 in the playpen and 3 in full screen.
        g_ShlGlobals->shellMode = c.mode;
        EXPECT_EQ(ActionOf(c.button), c.action) << c.button;
        EXPECT_EQ(shelf->GetButtonState(c.button), 0);
    }
    g_ShlGlobals->shellMode = ShellMode::Playpen;
    // The exit menu shows 20 pixels left of the right edge and 18 below the top.
    ActionOf(ShelfSprite::kButtonExit);
    EXPECT_EQ(g_ShlGlobals->popupPoint,
              XTPoint<int>(shelf->GetDrawRect().right - 20, shelf->GetDrawRect().top + 18));
}

TEST_F(Shelf, APressFollowsTheMouseOutAndBackAndReleasedOutsideDoesNothing) {
    MakeShelf();
    world.Step(1);
    const int web = ShelfSprite::kButtonWeb;
    const XTRect<int> r = shelf->GetButtonRect(web);
    Mouse(r.Center(), true);
    EXPECT_EQ(shelf->GetButtonState(web), 1);
    // The hand counts it down in the same frame.
    EXPECT_GE(g_ShlGlobals->clickCountdown, OrboSprite::kClickCountdown - 1);
    EXPECT_LE(g_ShlGlobals->clickCountdown, OrboSprite::kClickCountdown);
    // The shelf starts at size 1 when none is stored, so the button's frame is 2 when up and 3
    // when pressed. The same pair is used for the checks below.
    EXPECT_EQ(Offset(web), 2 * shelf->GetSize() + 1);
    const XTPoint<int> outside(r.right + 40, r.bottom + 40);
    Mouse(outside, true);
    // Leaving the button sets a flag beside its state and does not end the press. That is why the
    // picture goes up while the mouse is outside and down again when it returns.
    EXPECT_TRUE(shelf->GetButtonMovedOut(web));
    EXPECT_EQ(Offset(web), 2 * shelf->GetSize());
    Mouse(r.Center(), true);
    EXPECT_FALSE(shelf->GetButtonMovedOut(web));
    EXPECT_EQ(Offset(web), 2 * shelf->GetSize() + 1);
    Mouse(outside, true);
    // Cleared after the mouse has left and before it is released, so an action found afterwards
    // could come from the release alone.
    g_ShlGlobals->pendingShellAction = ShellAction::None;
    Mouse(outside, false);
    EXPECT_EQ(shelf->GetButtonState(web), 0);
    EXPECT_EQ(g_ShlGlobals->pendingShellAction, ShellAction::None);
    EXPECT_EQ(Offset(web), 2 * shelf->GetSize());
}

TEST_F(Shelf, SizeButtonsStopAtTheirLimitsAndCtrlJumps) {
    MakeShelf();
    platform::testing::FakeKeyboard keyboard;
    const struct {
        int from;
        int button;
        bool ctrl;
        int to;
    } cases[] = {
        {0, ShelfSprite::kButtonGrow, false, 1},   {1, ShelfSprite::kButtonGrow, false, 2},
        {2, ShelfSprite::kButtonGrow, false, 2},   {0, ShelfSprite::kButtonGrow, true, 2},
        {2, ShelfSprite::kButtonShrink, false, 1}, {1, ShelfSprite::kButtonShrink, false, 0},
        {0, ShelfSprite::kButtonShrink, false, 0}, {2, ShelfSprite::kButtonShrink, true, 0}};
    for (const auto& c : cases) {
        shelf->SetSize(c.from);
        world.Step(1);
        // Keys stay down until removed, so Ctrl from an earlier case must not reach this one.
        keyboard.down.clear();
        if (c.ctrl)
            keyboard.down.insert(platform::VirtualKey::Control);
        // The button's rectangle is asked for again in each case, after the size is set, so that
        // the click lands where the button is at that size. With Ctrl, one click from 0 ends at 2
        // without stopping at 1.
        Click(shelf->GetButtonRect(c.button).Center());
        EXPECT_EQ(shelf->GetSize(), c.to) << c.from << " " << c.button << " " << c.ctrl;
    }
}

TEST_F(Shelf, NameTagsOpenTheAdoptionCentreWarnWhenTakenOrShowTheMenuOfPets) {
    MakeShelf();
    world.Step(1);
    const XTPoint<int> tag0 = shelf->GetButtonRect(ShelfSprite::kNameTag0).Center();
    const XTPoint<int> tag1 = shelf->GetButtonRect(ShelfSprite::kNameTag1).Center();
    // No pet adopted yet: the adoption centre instead.
    g_ShlGlobals->pendingShellAction = ShellAction::None;
    Mouse(tag0, true);
    // The same action as the adoption button's, but handed over on the press. The tag also stays
    // down while the mouse is held, unlike a tag that is taken.
    EXPECT_EQ(g_ShlGlobals->pendingShellAction, 5);
    EXPECT_EQ(shelf->GetButtonState(ShelfSprite::kNameTag0), 1);
    Mouse(tag0, false);

    auto* rex = world.AddPet(kTypeDog, "Rex", XTPoint<int>(600, 500));
    auto* tom = world.AddPet(kTypeCat, "Tom", XTPoint<int>(700, 500));
    for (auto [pet, kind, type] :
         {std::tuple{rex, "Labrador", LoadDog}, std::tuple{tom, "Tabby", LoadCat}}) {
        LoadInfo info{};
        info.InitLoadInfo();
        info.uniqueID = pet->GetUniqueID();
        std::strcpy(info.displayName, pet->GetSName());
        std::strcpy(info.kindName, kind);
        info.loadType = type;
        g_ShlGlobals->adoptedList.Append(info);
        // The two lists run side by side: entry i of one describes the same pet as entry i of the
        // other, so both must grow together. Entry 1, marked as run away below, is Tom.
        g_ShlGlobals->adoptedInfo.emplace_back();
    }
    g_ShlGlobals->adoptedInfo[1].ranAway = 1;
    PetSprite* const pets[2] = {rex, nullptr};
    // The array has one place per name tag, and null leaves a tag free. Tag 0 therefore gets Rex,
    // and tag 1 can offer the menu.
    shelf->MovePet(pets);

    // Tag 1 is free: the menu of both pets, Rex greyed as he is out, at the tag's corner.
    Mouse(tag1, true);
    EXPECT_EQ(g_ShlGlobals->pendingShellAction, 21);
    EXPECT_EQ(shelf->GetPetToLoad(), 1);
    const auto& items = shelf->GetPetMenu().items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "Rex the Labrador");
    EXPECT_TRUE(items[0].greyed);
    EXPECT_EQ(items[0].picture, platform::MenuPicture::Dog);
    EXPECT_EQ(items[0].id, static_cast<uint32_t>(rex->GetUniqueID()));
    EXPECT_EQ(items[1].text, "Tom the Tabby");
    EXPECT_FALSE(items[1].greyed);
    EXPECT_TRUE(items[1].runAway);
    EXPECT_EQ(items[1].picture, platform::MenuPicture::Cat);
    // The addresses are compared: the shell is given a pointer to the shelf's own menu, so the
    // shelf has to outlive the popup.
    EXPECT_EQ(g_ShlGlobals->popupMenu, &shelf->GetPetMenu());
    const XTRect<int> r = shelf->GetButtonRect(ShelfSprite::kNameTag1);
    EXPECT_EQ(g_ShlGlobals->popupPoint, XTPoint<int>(r.right, r.top));
    Mouse(tag1, false);

    // Tag 0 holds Rex: the warning, and the tag stays up.
    g_DlgGlobals->warnUsedNametag = true;
    // Cleared so that the action left by the menu cannot pass for the warning.
    g_ShlGlobals->pendingShellAction = ShellAction::None;
    Mouse(tag0, true);
    EXPECT_EQ(g_ShlGlobals->pendingShellAction, ShellAction::DeferredWarning);
    // The shell shows it after the frame.
    ShowWarningDialog(platform::BoxStyle::Ok);
    ASSERT_FALSE(world.dialogs.shown.empty());
    EXPECT_EQ(world.dialogs.shown.back().text,
              "Sorry:  Please put this kibo away or use the other name tag to take out another "
              "kibo.");
    EXPECT_EQ(shelf->GetButtonState(ShelfSprite::kNameTag0), 0);
    Mouse(tag0, false);
    // A pet id that isn't adopted loads nothing.
    EXPECT_FALSE(shelf->LoadPet(999, false));
    // Two null entries free both tags before the pets go. The adopted lists belong to the shell's
    // globals and would carry over into the next test, so they are emptied as well.
    shelf->MovePet(std::array<PetSprite*, 2>{}.data());
    g_ShlGlobals->adoptedList.SetSize(0);
    g_ShlGlobals->adoptedInfo.clear();
}

TEST_F(Shelf, DroppedOnTakesShelvableToysIntoTheToyAreaOfOpenSizesOnly) {
    MakeShelf();
    enum Object { Plain, NotShelvable, CarryingPet };
    // Answers for a drop on spot 0 by size 0 to 4.
    const struct {
        Object object;
        EDropped bySize[5];
    } cases[] = {
        {Plain, {kNotDropped, kDroppedInto, kDroppedInto, kDroppedInto, kDroppedInto}},
        {NotShelvable, {kNotDropped, kDroppedOn, kDroppedOn, kDroppedOn, kDroppedOn}},
        {CarryingPet, {kNotDropped, kDroppedOn, kDroppedOn, kDroppedOn, kDroppedOn}},
    };
    // Size 0 is the closed shelf and takes nothing. At the open sizes the toy area answers "into"
    // for a plain toy and merely "on" for one that cannot be shelved or that carries a pet.
    for (int size = 0; size <= 4; ++size) {
        shelf->SetSize(size);
        const XTPoint<int> spot0 = shelf->GetSpotRect(0).Center();
        for (const auto& c : cases) {
            ShelfToy* toy = Toy(spot0);
            toy->itsShelvable = c.object != NotShelvable;
            toy->carriesPet = c.object == CarryingPet;
            // The pointer is moved well away from the shelf, so the answer has to come from where
            // the toy lies.
            world.SetMouse({XTPoint<int>(1000, 700), false});
            world.Step(0);
            EXPECT_EQ(shelf->DroppedOn(toy), c.bySize[size]) << size << " " << c.object;
            // Far from the toy area, and the shelf itself, never.
            toy->SetDrawRect(XTRect<int>(900, 600, 930, 630), false);
            EXPECT_EQ(shelf->DroppedOn(toy), kNotDropped);
            world.Delete(toy);
        }
        EXPECT_EQ(shelf->DroppedOn(shelf), kNotDropped);
    }
    shelf->SetSize(2);
    // A shelf that cannot be grabbed takes nothing, even at a size where the same drop on spot 0
    // would go in.
    shelf->SetGrabable(false);
    EXPECT_EQ(shelf->DroppedOn(Toy(shelf->GetSpotRect(0).Center())), kNotDropped);
}

TEST_F(Shelf, AddSpriteChoosesTheNearestAllowedSpot) {
    MakeShelf();
    // A toy dropped by the user on the last column of a small shelf lands in column 2; the
    // program's own additions may use every column.
    const struct {
        int size;
        bool byUser;
        int column;
    } cases[] = {{1, true, 2}, {1, false, 4}, {2, true, 4},
                 {3, true, 2}, {4, true, 4},  {0, false, 4}};
    // Each toy lies on spot 4, which is row 0, column 4. Where just three columns are open to the
    // user, the nearest allowed one is column 2, still in row 0. Spots are numbered by row, so the
    // remainder by the column count gives the column and the quotient the row.
    for (const auto& c : cases) {
        shelf->SetSize(c.size);
        ShelfToy* toy = Toy(shelf->GetSpotRect(4).Center());
        // Who adds the toy decides the rule: the cursor stands for a drop by the user, null for
        // the program.
        shelf->AddSprite(toy, c.byUser ? static_cast<OrboSprite*>(world.cursor) : nullptr);
        const int spot = shelf->FindSpot(toy);
        EXPECT_EQ(spot % ShelfSprite::kColumns, c.column) << c.size << " " << c.byUser;
        EXPECT_EQ(spot / ShelfSprite::kColumns, 0);
        EXPECT_EQ(toy->GetParent(), shelf);
        EXPECT_FALSE(toy->GetVisible());
        EXPECT_EQ(toy->GetZOrderOffset(), ShelfSprite::kToyZOrder);
        // A toy the program put beyond the columns open at this size cannot be grabbed. With three
        // columns open, column 4 fails the test 4 < 3.
        EXPECT_EQ(toy->GetGrabable(), c.column < shelflayout::kToyColumns[c.size]);
        // Empties the shelf for the next case, whose toy would otherwise find its spot taken.
        shelf->RemSprite(toy, nullptr);
        EXPECT_EQ(toy->GetParent(), world.desktop);
        EXPECT_EQ(shelf->FindSpot(toy), -1);
    }
    // A requested spot is used once; one that holds a toy already keeps it.
    shelf->SetSize(2);
    ShelfToy* first = Toy(XTPoint<int>(900, 600));
    // This only notes a wish, which the next AddSprite uses up. Spot 17 is row 3, column 2.
    shelf->AddToSpot(17);
    shelf->AddSprite(first, nullptr);
    EXPECT_EQ(shelf->FindSpot(first), 17);
    ShelfToy* second = Toy(shelf->GetSpotRect(17).Center());
    // The wish for a spot that is already held is dropped and not kept for later: the second toy
    // gets another spot, and the requested spot reads -1 again.
    shelf->AddToSpot(17);
    shelf->AddSprite(second, nullptr);
    EXPECT_EQ(shelf->GetSpotToy(17), first);
    EXPECT_GE(shelf->FindSpot(second), 0);
    EXPECT_EQ(shelf->GetRequestedSpot(), -1);
    // Not shelvable: refused.
    ShelfToy* big = Toy(shelf->GetSpotRect(0).Center());
    big->itsShelvable = false;
    // Added as the user would, so that the refusal comes from the toy not being shelvable.
    shelf->AddSprite(big, world.cursor);
    EXPECT_EQ(shelf->FindSpot(big), -1);
}

TEST_F(Shelf, ATreatGoesIntoTheNearestBoxWithRoomAndAPotTakesItsBrushsSpot) {
    MakeShelf();
    shelf->SetSize(2);
    constexpr int32_t kBox = 20, kTreat = 21, kPot = 14, kBrush = 13;
    ShelfToy* farBox = Toy(XTPoint<int>(900, 600), kBox);
    // Spots are requested to fix the distances: the treat is dropped on spot 1, one column from
    // the near box in spot 0 and three from the far box in spot 4.
    shelf->AddToSpot(4);
    shelf->AddSprite(farBox, nullptr);
    ShelfToy* nearBox = Toy(XTPoint<int>(900, 600), kBox);
    shelf->AddToSpot(0);
    shelf->AddSprite(nearBox, nullptr);
    // In the second round the near box is full, and the treat must go on to the far one instead of
    // taking a free spot beside it.
    for (bool nearFull : {false, true}) {
        nearBox->spaceInside = !nearFull;
        farBox->spaceInside = true;
        ShelfToy* treat = Toy(shelf->GetSpotRect(1).Center(), kTreat);
        treat->GoesInto(kBox);
        shelf->AddSprite(treat, world.cursor);
        EXPECT_EQ(shelf->FindSpot(treat), -1);
        ShelfToy* into = nearFull ? farBox : nearBox;
        ASSERT_EQ(into->received.size(), 1u) << nearFull;
        EXPECT_EQ(into->received.back(), treat);
        // Emptied so that the count of one holds for each round by itself.
        into->received.clear();
    }
    // Both full: the treat takes a spot of its own.
    nearBox->spaceInside = farBox->spaceInside = false;
    ShelfToy* treat = Toy(shelf->GetSpotRect(1).Center(), kTreat);
    treat->GoesInto(kBox);
    shelf->AddSprite(treat, world.cursor);
    EXPECT_EQ(shelf->FindSpot(treat), 1);

    ShelfToy* brush = Toy(XTPoint<int>(900, 600), kBrush);
    // Spot 12 is row 2, column 2, far from spot 0 where the pot is dropped. The pot must end up in
    // 12, with the brush moved inside it, and not in the free spot nearest to the drop.
    shelf->AddToSpot(12);
    shelf->AddSprite(brush, nullptr);
    ShelfToy* pot = Toy(shelf->GetSpotRect(0).Center(), kPot);
    pot->TakesIn(kBrush);
    pot->spaceInside = true;
    shelf->AddSprite(pot, world.cursor);
    EXPECT_EQ(shelf->FindSpot(pot), 12);
    ASSERT_EQ(pot->received.size(), 1u);
    EXPECT_EQ(pot->received[0], brush);
}

TEST_F(Shelf, AFullShelfSendsTheToyToThePlaypenThrownOutWhenABasketDeliveredIt) {
    MakeShelf();
    shelf->SetSize(2);
    // Added by the program, whose additions may use every column. The toys start from the same
    // point, so each takes a spot the earlier ones left free.
    for (int i = 0; i < ShelfSprite::kSpots; ++i)
        shelf->AddSprite(Toy(XTPoint<int>(900, 600)), nullptr);
    ShelfToy* basket = Toy(XTPoint<int>(500, 500), 1);
    for (OrboSprite* adder :
         {static_cast<OrboSprite*>(world.cursor), static_cast<OrboSprite*>(basket)}) {
        ShelfToy* extra = Toy(shelf->GetSpotRect(0).Center());
        // Starting in limbo makes the check of the parent meaningful: the shelf itself has to move
        // the refused toy out to the desktop.
        extra->SetParent(world.limbo);
        trace.clear();
        shelf->AddSprite(extra, adder);
        EXPECT_EQ(shelf->FindSpot(extra), -1);
        EXPECT_EQ(extra->GetParent(), world.desktop);
        EXPECT_EQ(TraceCount("Too many sprites in the shelf to add any more!"), 1);
        // The speed tells the two cases apart: 30 when the basket brought the toy, 0 when the user
        // dropped it, so that a refused drop stays where it was let go.
        EXPECT_EQ(extra->GetSpeed(), adder == basket ? 30 : 0);
    }
}

TEST_F(Shelf, SizeAndPlaceComeBackAfterARestartAndABadStoredSizeIsIgnored) {
    MakeShelf();
    EXPECT_EQ(shelf->GetSize(), 1); // no size stored yet
    shelf->SetSize(0);
    shelf->SetDrawPoint(XTPoint<int>(400, 300), true);
    const XTPoint<int> centre = shelf->GetDrawRect().Center();
    // Deleting the shelf and making another stands for a restart, because the settings outlive the
    // shelf.
    DeleteShelf();
    MakeShelf();
    EXPECT_EQ(shelf->GetSize(), 0);
    EXPECT_EQ(shelf->GetDrawRect().Center(), centre);
    DeleteShelf();

    // Sizes run from 0 to 4. A stored 9 must give the same size as having none stored, which is 1.
    const int32_t bad = 9;
    g_DataFile.SetInstData("Shelf Size", &bad, 4, CDataFile::kTypeBinary);
    MakeShelf();
    EXPECT_EQ(shelf->GetSize(), 1);
}

TEST_F(Shelf, DraggedByItsTopStripItStaysUnderThePointerWhereItWasTaken) {
    MakeShelf();
    const XTRect<int> start = shelf->GetDrawRect();
    // Taken by the strip near its top edge, well inside the playpen either way.
    const XTPoint<int> held(start.left + 100, start.top + 8);
    // One frame with the button up first, so that the next one is seen as a fresh press on the
    // strip.
    Mouse(held, false);
    Mouse(held, true);
    XTPoint<int> pointer = held;
    for (int step = 0; step < 10; ++step) {
        pointer = XTPoint<int>(pointer.x + 15, pointer.y + 10);
        Mouse(pointer, true);
        const XTRect<int> r = shelf->GetDrawRect();
        // The distance from the shelf's corner to the pointer must stay (100, 8) in every frame. A
        // shelf that lagged by a frame or jumped to centre itself would fail at the first step.
        ASSERT_EQ(XTPoint<int>(pointer.x - r.left, pointer.y - r.top), XTPoint<int>(100, 8))
            << "step " << step;
    }
    Mouse(pointer, true); // held still before the release: a drop, not a throw
    Mouse(pointer, false);
    // Five more frames give a thrown shelf time to drift. It must rest at 10 x 15 = 150 and 10 x
    // 10 = 100 pixels from its start.
    world.Step(5);
    EXPECT_EQ(shelf->GetDrawRect().left - start.left, 150);
    EXPECT_EQ(shelf->GetDrawRect().top - start.top, 100);
}

TEST_F(Shelf, DefaultToysByLastRunModeSkipTheModulesThatCantBeMade) {
    // A root without three of the default toys' modules.
    const ProgramRootWithout root({"Resource/Plunx/Cheese.toy", "Resource/Plunx/Pullrope.toy",
                                   "Resource/Plunx/Creamvial.toy"});
    Install("Bouncer.toy", "Gnawkin.toy");   // a dog toy: spot 5, upgrade spot 3
    Install("Gnawbit.toy", "Mintsprig.toy"); // a cat toy: spot 3, upgrade spot 3
    const struct {
        int lastRunMode;
        int gnawkinSpot;
        int mintsprigSpot;
        int skipped;
        // The modules the root holds are made; the missing cheese, pull rope and milk bottle
        // are skipped.
    } cases[] = {{-1, 5, 3, 3}, {0, 3, -1, 1}, {1, -1, 3, 2}};
    for (const auto& c : cases) {
        // Set before the shelf is made, because the choice of toys happens then. With -1 both
        // installed toys appear, in spots 5 and 3. With 0 just the dog toy comes and with 1 just
        // the cat toy, each in spot 3.
        g_ShlGlobals->lastRunMode = c.lastRunMode;
        trace.clear();
        MakeShelf();
        EXPECT_EQ(shelf->GetSize(), 2);
        // Finds a toy by its module's path, as the installed file was copied from a module of
        // another name. -1 means the toy is not on the shelf.
        auto spotOf = [this](const char* module) {
            for (int spot = 0; spot < ShelfSprite::kSpots; ++spot)
                if (OrboSprite* toy = shelf->GetSpotToy(spot);
                    toy &&
                    std::string(toy->GetLoadInfo().modulePath).find(module) != std::string::npos)
                    return spot;
            return -1;
        };
        EXPECT_EQ(spotOf("Gnawkin"), c.gnawkinSpot) << c.lastRunMode;
        EXPECT_EQ(spotOf("Mintsprig"), c.mintsprigSpot) << c.lastRunMode;
        EXPECT_EQ(TraceCount("ShelfSprite::InitToys() - no toy from"), c.skipped) << c.lastRunMode;
        // The next case needs an empty shelf of its own, and MakeShelf would lose this one.
        DeleteShelf();
    }
}

TEST_F(Shelf, TheToyBoxListReadsNoMoreNamesThanItHoldsAndGainsNoDuplicates) {
    Install("Bouncer.toy", "Gnawkin.toy");
    // The count says five; the list holds two names.
    std::vector<char> names(2 * 260, '\0');
    std::strcpy(names.data(), "\\Resource\\Plunx\\Gnawkin.toy");
    std::strcpy(names.data() + 260, "\\Resource\\Plunx\\Other.toy");
    const int32_t count = 5;
    g_DataFile.SetInstData("ToyBox's ListSize", &count, 4, CDataFile::kTypeBinary);
    g_DataFile.SetInstData("ToyBox's NameList", names.data(), static_cast<int>(names.size()),
                           CDataFile::kTypeBinary);
    g_ShlGlobals->lastRunMode = -1;
    MakeShelf();
    // The two names read, then every default toy the shelf made (the shipped toy modules of
    // the program root) and the basket's module, each once.
    const std::vector<std::string> expected = {
        "\\Resource\\Plunx\\Gnawkin.toy",    "\\Resource\\Plunx\\Other.toy",
        "\\Resource\\Plunx\\Dyepail.toy",    "\\Resource\\Plunx\\Mistflask.toy",
        "\\Resource\\Plunx\\Mintsprig.toy",  "\\Resource\\Plunx\\Cheese.toy",
        "\\Resource\\Plunx\\Pullrope.toy",   "\\Resource\\Plunx\\Mossdish.toy",
        "\\Resource\\Plunx\\Creamvial.toy",  "\\Resource\\Plunx\\Frostwell.toy",
        "\\Resource\\Plunx\\Pewterdish.toy", "\\Resource\\Plunx\\Sirloinbin.toy",
        "\\Resource\\Plunx\\Flitwand.toy",   "\\Resource\\Plunx\\Oakbristle.toy",
        "\\Resource\\Plunx\\Bone.toy",       "\\Resource\\Plunx\\Fernglider.toy",
        "\\Resource\\Plunx\\Twinspring.toy", "\\Resource\\Plunx\\Minnowbin.toy",
        "\\Resource\\Plunx\\Woolwhorl.toy",  "\\Resource\\Plunx\\Reedcrib.toy"};
    // The stored names keep their places at the front. Gnawkin is a default toy as well, yet it is
    // not added again. The stored count must then match the real length and no longer say five.
    EXPECT_EQ(StoredToyBoxList(), expected);
    EXPECT_EQ(g_DataFile.GetInstVLInt("ToyBox's ListSize", 0, true),
              static_cast<int>(expected.size()));
    // Again: nothing new.
    shelf->InitToys();
    EXPECT_EQ(StoredToyBoxList(), expected);
}

TEST_F(Shelf, ADeliveryPutsThePetsInTheBasketOnTheSecondFrame) {
    Install(kTestBasket, "Reedcrib.toy");
    MakeShelf();
    auto* pet = world.MakePetOnly<DeliveredPet>(kTypeDog, "Rex");
    world.limbo->AddSpriteToLimbo(pet);
    PetSprite* const pets[2] = {pet, nullptr};
    // Set by hand so that finding it cleared shows that MovePet did so.
    shelf->SetDoorUsed(true);
    shelf->MovePet(pets);
    EXPECT_FALSE(shelf->GetDoorUsed());
    // The count gives the basket a frame to itself. In the first frame it is made, hidden and
    // centred on the screen, and the count drops to 1. In the second it is shown, made grabable
    // and given the pet, and the count reaches 0.
    EXPECT_EQ(shelf->GetBasketCountdown(), 2);
    world.Step(1);
    OrboSprite* basket = shelf->GetBasket();
    ASSERT_NE(basket, nullptr);
    // The shelf made the basket, so it is handed to the world here, as the shelf's door and lock
    // are.
    world.Adopt(basket);
    EXPECT_EQ(basket->GetAdjValue(kAdjKind), 1);
    EXPECT_EQ(basket->GetCIndex(), ShelfSprite::kBasketToyNumber);
    EXPECT_FALSE(basket->GetVisible());
    EXPECT_EQ(basket->GetDrawRect().Center(), GetTheScreenRect().Center());
    EXPECT_EQ(shelf->GetBasketCountdown(), 1);
    world.Step(1);
    EXPECT_EQ(shelf->GetBasketCountdown(), 0);
    EXPECT_TRUE(basket->GetVisible());
    EXPECT_TRUE(basket->GetGrabable());
    EXPECT_EQ(pet->basket, basket);
    // The test pet only notes its basket, so leaving limbo is the delivery's own work and not a
    // result of being put inside.
    EXPECT_FALSE(AmIOrMyParentInLimbo(pet));
    EXPECT_TRUE(world.dialogs.shown.empty());
}

TEST_F(Shelf, WithoutTheBasketModuleThePetsComeInThroughTheDoorAndItIsNamedOnce) {
    const ProgramRootWithout root({"Resource/Plunx/Reedcrib.toy"});
    MakeShelf();
    // Two deliveries, because the box naming the absent module must appear for the first and not
    // again for the second. Each pet still has to come in through the door.
    for (int delivery = 0; delivery < 2; ++delivery) {
        auto* pet = world.MakePetOnly<DeliveredPet>(kTypeDog, "Rex");
        world.limbo->AddSpriteToLimbo(pet);
        PetSprite* const pets[2] = {pet, nullptr};
        shelf->MovePet(pets);
        world.Step(2);
        EXPECT_EQ(pet->basket, nullptr);
        EXPECT_EQ(shelf->GetBasket(), nullptr);
        EXPECT_EQ(pet->GetCurState(), kStatePreExitPetDoor);
        EXPECT_EQ(pet->GetParent(), world.desktop);
        EXPECT_FALSE(AmIOrMyParentInLimbo(pet));
    }
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_NE(world.dialogs.shown[0].text.find("Reedcrib.toy"), std::string::npos);
}

TEST_F(Shelf, TheLockFollowsTheSettingAndTheMouseHoleItsCover) {
    MakeShelf();
    g_ShlGlobals->wantDoorLocked = true;
    g_ShlGlobals->coverMouseHole = false;
    world.Step(1);
    // The shelf takes over the setting in the first frame and the lock follows in the second. That
    // is why two frames are run when the setting is turned off below.
    EXPECT_TRUE(shelf->GetLockShut());
    world.Step(1); // the lock serves its owner's request as it updates next
    EXPECT_TRUE(shelf->GetLockSprite()->GetLocked());
    EXPECT_FALSE(shelf->GetMiceShut());
    shelf->SetSize(0);
    // The cover setting is still off, so the closed shelf by itself is what shuts the hole.
    EXPECT_TRUE(shelf->GetMiceShut()); // closed: no hole
    g_ShlGlobals->wantDoorLocked = false;
    world.Step(2);
    EXPECT_FALSE(shelf->GetLockSprite()->GetLocked());
    // The pets' door is the shelf's door area, wherever the shelf goes.
    shelf->SetDrawPoint(XTPoint<int>(500, 400), true);
    // The shelf is moved directly, and a frame is run before comparing so that the pets' door and
    // the door sprite can follow it.
    world.Step(1);
    EXPECT_EQ(shelf->GetPetDoorRect(), shelf->GetDoorRect());
    EXPECT_EQ(shelf->GetDoorRect().left - shelf->GetDrawRect().left, 30);
    // The door's own art fills the shelf's doorway exactly, and the lock lies on the door.
    EXPECT_EQ(shelf->GetDoorSprite()->GetDrawRect(), shelf->GetDoorRect());
    const XTRect<int> lock = shelf->GetLockSprite()->GetDrawRect();
    const XTRect<int> door = shelf->GetDoorRect();
    EXPECT_TRUE(lock.left >= door.left && lock.right <= door.right && lock.top >= door.top &&
                lock.bottom <= door.bottom)
        << lock.left << "," << lock.top << " " << lock.right << "," << lock.bottom;
}

} // namespace
} // namespace toytest
