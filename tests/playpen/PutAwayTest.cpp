// The desktop and the put-away space: the mode switches (what they ask of the window and
// what they put away), hiding and restoring the playpen exactly, and the bounds of the
// hidden table.
#include "engine/CShlGlobals.h"
#include "engine/DisplayModes.h"
#include "playpen/CursorSprite.h"
#include "playpen/MouseSprite.h"
#include "playpen/PenSprites.h"
#include "tools/petworld/PetWorld.h"
#include "tools/petworld/StillPet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the window. Each request is appended to one string in the order it arrives, so a
// test checks which requests came, their arguments and their order with a single comparison, and
// an empty string means the window was left alone.
class RecordingDisplayModes final : public DisplayModes {
public:
    void ToPlaypenWindow(int fromSaver) override { Note("playpen(" + N(fromSaver) + ")"); }
    void ToFullscreen(int keep, int total) override {
        Note("full(" + N(keep) + "," + N(total) + ")");
    }
    void ToActiveBackground(int reason) override { Note("active(" + N(reason) + ")"); }
    void RestoreIfMaximised() override { Note("restore"); }
    void MoveWindow(const XTRect<int>& r) override {
        Note("move(" + N(r.left) + "," + N(r.top) + "," + N(r.right) + "," + N(r.bottom) + ")");
    }
    std::string calls;

private:
    static std::string N(int n) { return std::to_string(n); }
    // The space goes in front of every call but the first, so "restore" followed by a move reads
    // "restore move(...)", the form the expected strings use.
    void Note(const std::string& call) { calls += (calls.empty() ? "" : " ") + call; }
};

// A playpen with a pet, a toy and a mouse out, and the put-away space's residents.
class PenWorld {
public:
    PenWorld() {
        // The switches reach the window through this global setting, so the recorder has to be in
        // place before a switch is made.
        SetDisplayModes(&modes);
        CShlGlobals& shell = *g_ShlGlobals;
        // The rectangle a return to the playpen must ask for: it comes back as move(10,20,650,460)
        // in the rows that leave the adoption or toy box mode.
        shell.playpenRect = XTRect<int>(10, 20, 650, 460);
        shell.firstTimeRun = false;
        // The residents the put-away space makes for itself in the program.
        title = std::make_unique<TitleSprite>();
        title->InitOrboSprite(1100, "Title", nullptr, kTypeOther);
        world.limbo->AddSprite(title.get(), nullptr);
        toyBox = std::make_unique<ToyBoxSprite>();
        toyBox->InitOrboSprite(1101, "Toybox", nullptr, kTypePen);
        world.limbo->AddSprite(toyBox.get(), nullptr);
        pet = world.AddPet<StillPet>(kTypeDog, "Rex", XTPoint<int>(300, 300));
        toy = world.AddToy("Ball", XTRect<int>(500, 500, 540, 540), {});
        toy->SetVisible(true);
        toy->SetGrabable(true);
        // Neither shelved nor cleared away when the toy box cleans up the playpen.
        toy->SetCleanUp(false);
        mouse = world.AddMouse(0, XTRect<int>(100, 600, 120, 620), 2);
    }
    // This body runs before the members are destroyed, so the global pointer is cleared while the
    // recorder still exists and the next test does not inherit a dangling one.
    ~PenWorld() { SetDisplayModes(nullptr); }

    // Which of the playpen's objects entries of the hidden table hold.
    std::string Hidden() const {
        std::string out;
        // The fixed order of this list sets the order of the names in the result, whichever hidden
        // entry holds which object. An object held by two entries would be named twice and fail
        // the comparison.
        const std::pair<const char*, OrboSprite*> named[] = {{"shelf", world.shelf},
                                                             {"cursor", world.cursor},
                                                             {"pet", pet},
                                                             {"toy", toy},
                                                             {"mouse", mouse}};
        // Null members are skipped. Otherwise a test that sets toy to null after destroying it
        // could match an entry that reads null and report the toy as hidden.
        for (const auto& [name, sprite] : named)
            if (sprite)
                for (int i = 0; i < LimboSprite::kHiddenEntries; ++i)
                    if (world.limbo->GetHiddenSprite(i) == sprite)
                        out += (out.empty() ? "" : " ") + std::string(name);
        return out;
    }

    // One letter per switch lets a case write the way to its starting point as a string, such as
    // "A", and replay it letter by letter. Other letters do nothing.
    void Switch(char to) {
        LimboSprite& limbo = *world.limbo;
        switch (to) {
        case 'P':
            limbo.ToShlModePen();
            break;
        case 'F':
            limbo.ToShlModeFul();
            break;
        case 'A':
            limbo.ToShlModeAdp();
            break;
        case 'T':
            limbo.ToShlModeToy();
            break;
        case 'S':
            limbo.ToShlModeSSv();
            break;
        }
    }

    RecordingDisplayModes modes;
    PetWorld world;
    // Both are declared after the world and so are destroyed before it, while the limbo they were
    // added to still exists.
    std::unique_ptr<TitleSprite> title;
    std::unique_ptr<ToyBoxSprite> toyBox;
    StillPet* pet = nullptr;
    OrboSprite* toy = nullptr;
    MouseSprite* mouse = nullptr;
};

// Gives each test that uses it one world. The table of switches below builds a PenWorld per row
// instead, because every row has to start with nothing put away.
class PutAway : public ::testing::Test, public PenWorld {};

// The default window of 624 x 420 plus the menu bar, centred on the 1024 x 768 screen.
const std::string kToDefault = "restore move(200,164,824,604)";

TEST(PutAwaySwitches, EachSwitchFromEachModeMovesTheWindowAndPutsAwayWhatItShould) {
    struct Case {
        int mode;         // the mode set before
        const char* path; // switches made before the one tried (their calls are not kept)
        char to;
        bool wish; // "Want Active Background"
        int modeAfter;
        std::string calls;
        const char* hidden;
    };
    // The default move is worked out from 624 wide and 420 + 20 high: (1024 - 624) / 2 = 200 and
    // (768 - 440) / 2 = 164. In the rows that start from A, T or S, a switch other than P makes no
    // window call and leaves the hidden set as it was. The mode stays too, except that T then S
    // goes from 4 to 5.
    const std::vector<Case> cases = {
        {0, "", 'P', false, 0, "", ""},
        {0, "", 'A', false, 3, kToDefault, "shelf pet toy"},
        {0, "", 'T', false, 4, kToDefault, "pet toy mouse"},
        {0, "", 'S', false, 5, "", "shelf cursor pet toy"},
        {0, "", 'F', false, 0, "full(0,0)", ""},
        {0, "", 'F', true, 0, "active(1)", ""},
        {1, "", 'F', false, 1, "", ""},
        {2, "", 'F', false, 2, "playpen(0)", ""},
        {1, "", 'P', false, 1, "playpen(0)", ""},
        {2, "", 'A', false, 3, "playpen(0) " + kToDefault, "shelf pet toy"},
        {0, "A", 'P', false, 0, "restore move(10,20,650,460)", ""},
        {0, "T", 'P', false, 0, "restore move(10,20,650,460)", ""},
        {0, "S", 'P', false, 0, "", ""},
        {0, "A", 'T', false, 3, "", "shelf pet toy"},
        {0, "A", 'S', false, 3, "", "shelf pet toy"},
        {0, "A", 'F', false, 3, "", "shelf pet toy"},
        {0, "T", 'A', false, 4, "", "pet toy mouse"},
        {0, "T", 'S', false, 5, "", "pet toy mouse"},
        {0, "S", 'T', false, 5, "", "shelf cursor pet toy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + c.path + "->" + c.to);
        PenWorld fresh;
        CShlGlobals& shell = *g_ShlGlobals;
        // The mode is written straight into the shell and not reached by a switch, so a row
        // starting in mode 1 or 2 begins with the playpen's objects still out.
        shell.shellMode = c.mode;
        shell.wantActiveBackground = c.wish;
        for (const char* p = c.path; *p; ++p)
            fresh.Switch(*p);
        fresh.modes.calls.clear();
        fresh.Switch(c.to);
        EXPECT_EQ(shell.shellMode, c.modeAfter);
        EXPECT_EQ(fresh.modes.calls, c.calls);
        EXPECT_EQ(fresh.Hidden(), c.hidden);
    }
}

// The wish alone gives active(1) in the table above. Here 1024 x 300 = 307200 pixels are covered,
// more than a third of 786432, which is 262144, so the plain full screen is asked for although the
// wish is set.
TEST_F(PutAway, ActiveBackgroundOnlyWhenOtherWindowsCoverAThirdOfTheScreenAtMost) {
    g_ShlGlobals->wantActiveBackground = true;
    world.SetVisibleWindows(XTRect<int>(0, 0, 1024, 300)); // above a third of 1024 x 768
    world.limbo->ToShlModeFul();
    EXPECT_EQ(modes.calls, "full(0,0)");
}

TEST_F(PutAway, RestoringGivesBackParentVisibilityAndGrababilityExactly) {
    // One flag is turned off on each of two objects, so a restore that simply switched everything
    // back on would fail.
    toy->SetVisible(false);
    pet->SetGrabable(false);
    struct Was {
        OrboSprite* sprite;
        XSprite* parent;
        vlbool visible;
        vlbool grabable;
    };
    std::vector<Was> before;
    for (OrboSprite* s : {static_cast<OrboSprite*>(world.shelf), static_cast<OrboSprite*>(pet), toy,
                          static_cast<OrboSprite*>(mouse)})
        before.push_back({s, s->GetParent(), s->GetVisible(), s->GetGrabable()});

    // The three modes run one after another on the same objects and are compared with the same
    // first record, so a small error left by one round also shows in the next.
    for (const char* there : {"A", "T", "S"}) {
        SCOPED_TRACE(there);
        Switch(there[0]);
        // The pet is in the hidden set of all three modes, which makes it the proof that something
        // was put away before the restore is judged.
        EXPECT_EQ(pet->GetParent(), world.limbo);
        EXPECT_FALSE(pet->GetGrabable());
        g_ShlGlobals->shellMode == ShellMode::ScreenSaver ? world.limbo->ToShlModePen()
                                                          : Switch('P');
        EXPECT_EQ(g_ShlGlobals->shellMode, ShellMode::Playpen);
        for (const Was& w : before) {
            EXPECT_EQ(w.sprite->GetParent(), w.parent) << w.sprite->GetSName();
            EXPECT_EQ(w.sprite->GetVisible(), w.visible) << w.sprite->GetSName();
            EXPECT_EQ(w.sprite->GetGrabable(), w.grabable) << w.sprite->GetSName();
        }
        EXPECT_EQ(Hidden(), "");
    }
}

TEST_F(PutAway, TheToyBoxKeepsTheShelfAndASecondHideChangesNothing) {
    ShelfSprite& shelf = *world.shelf;
    auto* loose = world.AddToy("Bone", XTRect<int>(560, 500, 600, 540), {});
    // Unlike the fixture's toy, this one keeps its clean-up setting, so the clean-up on the way to
    // the toy box may shelve it.
    loose->itsShelvable = true;
    const XTPoint<int> shelfPoint = shelf.GetDrawPoint();
    const int shelfSize = shelf.GetSize();
    Switch('T');
    EXPECT_EQ(shelf.GetSize(), 4);
    // The playpen was cleaned up on the way: the loose bone lies in the shelf.
    EXPECT_GE(shelf.FindSpot(loose), 0);
    EXPECT_EQ(toyBox->GetParent(), world.desktop);
    EXPECT_TRUE(toyBox->GetVisible());
    const XTPoint<int> inToyBox = shelf.GetDrawPoint();

    // Hiding again while hidden must not take the toy box's shelf as the one to give back.
    world.limbo->HidePlaypenForToyBox();
    // Both hide methods are called directly, without a mode switch. The shelf's place and the
    // hidden set must come through unchanged.
    world.limbo->HidePlaypenForAdopt();
    EXPECT_EQ(shelf.GetDrawPoint(), inToyBox);
    EXPECT_EQ(Hidden(), "pet toy mouse");

    // The door is opened while the shelf is in the toy box, so finding it shut afterwards shows
    // that the return closed it.
    shelf.SetDoorShut(false);
    Switch('P');
    EXPECT_EQ(shelf.GetSize(), shelfSize);
    EXPECT_EQ(shelf.GetDrawPoint(), shelfPoint);
    EXPECT_TRUE(shelf.GetDoorShut());
    EXPECT_EQ(toyBox->GetParent(), world.limbo);
    EXPECT_FALSE(toyBox->GetVisible());
}

TEST_F(PutAway, APetLeavingThroughTheDoorWhileHiddenIsRemovedOnRestore) {
    // Set before the pet is hidden. On the way back it is marked for deletion and stays in limbo,
    // while the toy, put away by the same switch, returns to the desktop.
    pet->leavingThroughDoor = true;
    Switch('A');
    EXPECT_EQ(title->GetParent(), world.desktop);
    EXPECT_EQ(world.adoption->GetParent(), world.desktop);
    // The thumbnails are made for the breed catalogue as it is on the way in.
    EXPECT_EQ(world.adoption->GetThumbnailCount(), g_ShlGlobals->breedList.GetSize());
    Switch('P');
    EXPECT_TRUE(pet->GetShouldIBeDeleted());
    EXPECT_EQ(pet->GetParent(), world.limbo);
    EXPECT_FALSE(toy->GetShouldIBeDeleted());
    EXPECT_EQ(toy->GetParent(), world.desktop);
    EXPECT_FALSE(world.adoption->GetDoorUsed());
    EXPECT_EQ(world.adoption->GetParent(), world.limbo);
}

TEST_F(PutAway, SwitchesAwayFromThePlaypenResetPetsAndMiceAndLetTuggedToysGo) {
    auto* tugged = dynamic_cast<ToySprite*>(toy);
    // Stops the test here if the toy is of another type, before the null pointer is used.
    ASSERT_NE(tugged, nullptr);
    tugged->SetTugging(pet);
    Switch('A');
    EXPECT_EQ(tugged->GetTugging(), nullptr);
    // The mouse is not among the objects this switch puts away, yet it is reset, and exactly once.
    EXPECT_EQ(mouse->GetResets(), 1);
}

TEST_F(PutAway, AnObjectDestroyedWhilePutAwayLeavesItsEntryEmpty) {
    Switch('A');
    // The toy dies while a hidden entry still stands for it. The return must pass over that entry
    // and still bring back the pet.
    world.Delete(toy);
    toy = nullptr;
    Switch('P');
    EXPECT_EQ(pet->GetParent(), world.desktop);
    EXPECT_EQ(Hidden(), "");
}

TEST_F(PutAway, AFullHiddenTableTakesNothingMore) {
    std::vector<std::unique_ptr<OrboSprite>> many;
    // The loop runs one past the table's size, so the last sprite is the one that finds no room.
    for (int i = 0; i <= LimboSprite::kHiddenEntries; ++i) {
        many.push_back(std::make_unique<OrboSprite>());
        many.back()->SetParent(world.desktop);
        many.back()->SetVisible(true);
        many.back()->SetGrabable(true);
    }
    // Added in order, sprite i lands in entry i. The refused one must keep its parent, visibility
    // and grabability: hiding it without an entry would leave no record to restore it from.
    for (auto& s : many)
        world.limbo->AddSpriteToLimbo(s.get());
    EXPECT_EQ(many.front()->GetParent(), world.limbo);
    EXPECT_FALSE(many.front()->GetVisible());
    EXPECT_FALSE(many.front()->GetGrabable());
    EXPECT_EQ(world.limbo->GetHiddenSprite(LimboSprite::kHiddenEntries - 1),
              many[LimboSprite::kHiddenEntries - 1].get());
    OrboSprite& last = *many.back();
    EXPECT_EQ(last.GetParent(), world.desktop);
    EXPECT_TRUE(last.GetVisible());
    EXPECT_TRUE(last.GetGrabable());
}

} // namespace
