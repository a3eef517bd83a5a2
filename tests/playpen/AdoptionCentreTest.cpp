// The adoption centre: adopting none, one or both candidates through the naming and pledge
// dialogs (records, files, the other candidate, the way back to the playpen), a candidate
// leaving through the door, the two buttons that refuse with an error, the props' places and
// their missing modules, and the breed menu with the breeds' thumbnails when the catalogue
// changes.
#include "engine/CShlGlobals.h"
#include "engine/ShellSeams.h"
#include "engine/XDrawPort.h"
#include "engine/XMessages.h"
#include "orbo/ToyMaker.h"
#include "platform/Chance.h"
#include "platform/Trace.h"
#include "playpen/LockSprite.h"
#include "tests/playpen/ToyWorld.h"
#include "tests/support/ProgramRootWithout.h"

#include <cstring>
#include <string>
#include <vector>

namespace toytest {
namespace {

LoadInfo BreedEntry(const char* breed, const char* module, ELoadType type, const char* name) {
    LoadInfo entry;
    entry.InitLoadInfo();
    entry.loadType = type;
    std::strcpy(entry.displayName, name);
    std::strcpy(entry.kindName, breed);
    std::strcpy(entry.modulePath, module);
    return entry;
}

class AdoptionCentre : public ToyWorld {
protected:
    AdoptionCentre() {
        platform::SetTraceSink(
            [this](platform::TraceCategory, std::string_view line) { trace.emplace_back(line); });
        g_ShlGlobals->shellMode = ShellMode::Adoption;
        g_ShlGlobals->messageLoopReached = true;
        // Each case sets the breed catalogue it needs.
        g_ShlGlobals->breedList.SetSize(0);
        SetAdoptedPetWriter([this](const std::filesystem::path& file, LoadInfo&, KiboInfo&,
                                   vlbool) { written.push_back(file.filename().string()); });
        SetAdoptionPledgeRunner([this](LoadInfo& info) {
            offered.emplace_back(info.kindName);
            const size_t turn = offered.size() - 1;
            if (turn >= answers.size() || !answers[turn])
                return 0;
            std::strcpy(info.displayName, names[turn]);
            return 1;
        });
        // The world's own stand-in steps aside for the one under test.
        world.adoption->SetParent(world.limbo);
        // The cases about missing props make their centre on a program root without them.
        if (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())
                .starts_with("MissingProps"))
            withoutProps.emplace(std::initializer_list<std::string>{
                "Resource/Plunx/Reedcrib.toy", "Resource/Plunx/Glimmerhop.toy",
                "Resource/Plunx/Bone.toy", "Resource/Plunx/Woolwhorl.toy",
                "Resource/Plunx/Creamvial.toy"});
        centre = new AdoptSprite;
        centre->InitAdoptSprite(GetNewUniqueID(1000), "Adoption Center", world.desktop);
        world.Adopt(centre->GetDoorSprite());
        world.Adopt(centre->GetLockSprite());
        world.Adopt(centre);
    }
    ~AdoptionCentre() override {
        SetAdoptionPledgeRunner({});
        SetAdoptedPetWriter({});
        platform::SetTraceSink({});
        g_ShlGlobals->messageLoopReached = false;
        g_ShlGlobals->shellMode = ShellMode::Playpen;
        g_ShlGlobals->adoptedList.SetSize(0);
        g_ShlGlobals->adoptedInfo.clear();
        g_ShlGlobals->breedList.SetSize(0);
    }

    // A candidate of a breed in a slot, as LoadPet leaves it.
    PetSprite* Candidate(int slot, EType kind, const char* breed) {
        auto* pet = world.AddPet(kind, "", XTPoint<int>(300 + 100 * slot, 300));
        LoadInfo record = BreedEntry(breed, "\\Resource\\Barko\\Test.dog",
                                     kind == kTypeCat ? LoadCat : LoadDog, breed);
        record.uniqueID = pet->GetUniqueID();
        centre->PlaceCandidate(slot, pet, record);
        return pet;
    }
    // The action a press and release on a button hands the shell (-1 for none).
    int ActionOf(int button) {
        const XTPoint<int> p = centre->GetButtonRect(button).Center();
        world.SetMouse({p, true});
        world.Step(1);
        world.SetMouse({p, false});
        g_ShlGlobals->pendingShellAction = ShellAction::None;
        world.Step(1);
        return g_ShlGlobals->pendingShellAction;
    }
    int TraceLinesWith(const std::string& text) const {
        int n = 0;
        for (const std::string& line : trace)
            n += line.find(text) != std::string::npos;
        return n;
    }

    AdoptSprite* centre = nullptr;
    std::vector<std::string> trace;
    std::vector<std::string> written;
    std::vector<std::string> offered;
    std::vector<bool> answers;
    const char* names[2] = {"Rex", "Mimi"};
    std::optional<ProgramRootWithout> withoutProps;
};

TEST_F(AdoptionCentre, AdoptsTheCandidatesTheUserTakesAndLetsTheOthersGo) {
    struct Case {
        std::vector<bool> answers;
        std::vector<std::string> files;
        bool firstStays, secondStays;
    };
    const Case cases[] = {
        {{false, false}, {}, true, true},
        {{true, false}, {"Rex.pet"}, true, false},
        {{false, true}, {"Mimi.pet"}, false, true},
        {{true, true}, {"Rex.pet", "Mimi.pet"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.answers));
        g_ShlGlobals->adoptedList.SetSize(0);
        g_ShlGlobals->adoptedInfo.clear();
        written.clear();
        offered.clear();
        answers = c.answers;
        PetSprite* dog = Candidate(0, kTypeDog, "Talloway");
        PetSprite* cat = Candidate(1, kTypeCat, "Siamois");
        centre->DoAdoptCertificate();

        EXPECT_EQ(offered, (std::vector<std::string>{"Talloway", "Siamois"}));
        EXPECT_EQ(written, c.files);
        EXPECT_EQ(g_ShlGlobals->adoptedList.GetSize(), static_cast<int>(c.files.size()));
        EXPECT_EQ(g_ShlGlobals->adoptedInfo.size(), c.files.size());
        const bool any = !c.files.empty();
        EXPECT_EQ(centre->GetLeaveAfterAdoption(), any);
        if (!any) {
            // Declining every pledge changes nothing: both candidates stay in their slots.
            EXPECT_EQ(centre->GetPet(0), dog);
            EXPECT_EQ(centre->GetPet(1), cat);
            EXPECT_FALSE(dog->GetShouldIBeDeleted());
            EXPECT_FALSE(cat->GetShouldIBeDeleted());
        } else {
            EXPECT_EQ(centre->GetPet(0) != nullptr, c.firstStays);
            EXPECT_EQ(centre->GetPet(1) != nullptr, c.secondStays);
            EXPECT_EQ(dog->GetShouldIBeDeleted(), !c.firstStays);
            EXPECT_EQ(cat->GetShouldIBeDeleted(), !c.secondStays);
            // The records carry the chosen names and the catalogue entries.
            const LoadInfo& first = g_ShlGlobals->adoptedList[0];
            EXPECT_STREQ(first.displayName, c.firstStays ? "Rex" : "Mimi");
            EXPECT_STREQ(first.kindName, c.firstStays ? "Talloway" : "Siamois");
            EXPECT_NE(g_ShlGlobals->adoptedInfo[0].identityStamp, 0u);
            if (c.firstStays) {
                EXPECT_STREQ(dog->GetSName(), "Rex");
            }
            // The next frame asks to go back to the playpen, once.
            g_ShlGlobals->pendingShellAction = ShellAction::None;
            world.Step(1);
            EXPECT_EQ(g_ShlGlobals->pendingShellAction, 3);
            EXPECT_FALSE(centre->GetLeaveAfterAdoption());
        }
        centre->NukePet();
        world.Step(1); // the marked candidates go after the frame
    }
}

TEST_F(AdoptionCentre, ACandidateLeavingThroughTheDoorIsNeitherCountedNorOffered) {
    PetSprite* dog = Candidate(0, kTypeDog, "Talloway");
    dog->leavingThroughDoor = true;
    answers = {true, true};
    centre->DoAdoptCertificate();
    EXPECT_TRUE(offered.empty());
    EXPECT_TRUE(written.empty());
    EXPECT_FALSE(centre->GetLeaveAfterAdoption());
    // "Adopt Now" has nobody to adopt: the error, not the adoption.
    EXPECT_EQ(ActionOf(AdoptSprite::kButtonAdopt), ShellAction::DeferredError);
    EXPECT_EQ(XApex::theirError, ErrNoPetToAdopt);

    PetSprite* cat = Candidate(1, kTypeCat, "Siamois");
    EXPECT_EQ(ActionOf(AdoptSprite::kButtonAdopt), 10);
    centre->DoAdoptCertificate();
    EXPECT_EQ(offered, std::vector<std::string>{"Siamois"});
    EXPECT_EQ(written, std::vector<std::string>{"Rex.pet"});
    EXPECT_TRUE(dog->GetShouldIBeDeleted());
    EXPECT_FALSE(cat->GetShouldIBeDeleted());
}

TEST_F(AdoptionCentre, ButtonsRefuseWithTheirErrorsAndOtherwiseAskTheShell) {
    struct Case {
        int button;
        ErrorType error;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {AdoptSprite::kButtonAdopt, ErrNoPetToAdopt, "No Kibo to Adopt!",
         "Sorry:  A pet needs to be out before you can adopt it.  Click the \"Choose a Breed\" "
         "button and select a breed.\nThen click the \"Adopt Now\" button when you have decided "
         "you want to adopt that pet."},
        {AdoptSprite::kButtonPlaypen, ErrNeedAdoptedPet, "Can't Go To Playpen",
         "Sorry:  You must have at least one kibo adopted before you can go to the playpen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(ActionOf(c.button), ShellAction::DeferredError);
        EXPECT_EQ(XApex::theirError, c.error);
        ShowDeferredError();
        ASSERT_FALSE(world.dialogs.shown.empty());
        EXPECT_EQ(world.dialogs.shown.back().caption, c.caption);
        EXPECT_EQ(world.dialogs.shown.back().text, c.text);
        XApex::theirError = ErrNone;
    }
    EXPECT_EQ(ActionOf(AdoptSprite::kButtonWeb), 8);
    // With a pet adopted the way back is open, and the candidate on show goes.
    g_ShlGlobals->adoptedList.Append(BreedEntry("Talloway", "", LoadDog, "Rex"));
    // A lasting reference: the frame that asks the shell may already delete the pet.
    XTSmartPtr<PetSprite*> dog(Candidate(0, kTypeDog, "Talloway"));
    EXPECT_EQ(ActionOf(AdoptSprite::kButtonPlaypen), 3);
    EXPECT_TRUE(!dog.Get() || dog.Get()->GetShouldIBeDeleted());
    EXPECT_EQ(centre->GetPet(0), nullptr);
}

TEST_F(AdoptionCentre, PropPlacesDifferBetweenRunsAndHoldWithinOne) {
    const auto first = AdoptSprite::PropPlaces();
    EXPECT_EQ(AdoptSprite::PropPlaces(), first);
    std::vector<std::array<XTPoint<int>, AdoptSprite::kPropCount>> runs;
    for (unsigned seed : {1u, 2u, 3u}) {
        AdoptSprite::ForgetPropPlaces();
        XSRand(seed);
        runs.push_back(AdoptSprite::PropPlaces());
        EXPECT_EQ(AdoptSprite::PropPlaces(), runs.back());
    }
    EXPECT_TRUE(runs[0] != runs[1] || runs[1] != runs[2]);
    // Within their ranges: the basket at 490 +-20, 270 +-10.
    for (const auto& run : runs) {
        EXPECT_LE(std::abs(run[AdoptSprite::kPropBasket].x - 490), 20);
        EXPECT_LE(std::abs(run[AdoptSprite::kPropBasket].y - 270), 10);
        EXPECT_GE(run[AdoptSprite::kPropYarn].y, 340);
        EXPECT_LE(run[AdoptSprite::kPropYarn].y, 350);
    }
}

TEST_F(AdoptionCentre, MissingPropsAreLeftOutWithOneWarningEach) {
    // None of the props' modules exist: the centre was made all the same.
    for (int prop = 0; prop < AdoptSprite::kPropCount; ++prop) {
        EXPECT_EQ(centre->GetProp(prop), nullptr);
        EXPECT_EQ(TraceLinesWith(std::string("prop ") + AdoptSprite::PropModule(prop)), 1)
            << AdoptSprite::PropModule(prop);
    }
    EXPECT_EQ(GetPendingToyWarnings(), 0);
    EXPECT_GT(centre->GetButtonRect(AdoptSprite::kButtonAdopt).Width(), 0);
}

TEST_F(AdoptionCentre, TheBreedMenuShowsThumbnailsAndNeverIndexesPastThem) {
    auto& breeds = g_ShlGlobals->breedList;
    breeds.Append(BreedEntry("Talloway", "\\Resource\\Barko\\Talloway.dog", LoadDog, "Bootz"));
    breeds.Append(BreedEntry("Gone", "\\Resource\\Barko\\Gone.dog", LoadDog, "Nobody"));
    centre->LoadKiboInfo();
    ASSERT_EQ(centre->GetThumbnailCount(), 2);
    XDrawPort* thumbnail = centre->GetThumbnail(0);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->GetBounds().Width(), 105);
    EXPECT_EQ(thumbnail->GetBounds().Height(), 80);
    // A breed whose module does not load has none.
    EXPECT_EQ(centre->GetThumbnail(1), nullptr);

    // A breed added after the thumbnails were made: listed, with no picture of its own.
    breeds.Append(BreedEntry("Siamois", "\\Resource\\Mewo\\Siamois.cat", LoadCat, "Sophisto"));
    centre->PickPet(1);
    const auto& items = centre->GetBreedMenu().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "Talloway");
    EXPECT_EQ(items[0].id, 3000u);
    EXPECT_NE(items[0].drawer, nullptr);
    EXPECT_EQ(items[1].drawer, nullptr);
    EXPECT_EQ(items[2].text, "Siamois");
    EXPECT_EQ(items[2].id, 3002u);
    EXPECT_EQ(items[2].picture, platform::MenuPicture::Cat);
    EXPECT_EQ(items[2].drawer, nullptr);
    EXPECT_EQ(centre->GetPetToLoad(), 1);
    EXPECT_EQ(g_ShlGlobals->pendingShellAction, 21);
    EXPECT_EQ(g_ShlGlobals->popupMenu, &centre->GetBreedMenu());

    // The catalogue shrinks below the thumbnails' count: they stay theirs to free.
    breeds.SetSize(0);
    centre->PickPet(0);
    EXPECT_TRUE(centre->GetBreedMenu().items.empty());
    EXPECT_EQ(centre->GetThumbnailCount(), 2);
    centre->DeleteKiboInfo();
    EXPECT_EQ(centre->GetThumbnailCount(), 0);
}

TEST_F(AdoptionCentre, ABreedThatCannotBeMadeLeavesItsSlotFree) {
    g_ShlGlobals->breedList.Append(
        BreedEntry("Gone", "\\Resource\\Barko\\Gone.dog", LoadDog, "Nobody"));
    ASSERT_TRUE(centre->SetPetToLoad());
    EXPECT_FALSE(centre->LoadPet(3000, false));
    EXPECT_EQ(centre->GetPet(0), nullptr);
    EXPECT_EQ(centre->GetPetToLoad(), -1);
    // A command past the catalogue loads nothing.
    EXPECT_FALSE(centre->LoadPet(3005, false));
    ASSERT_TRUE(centre->SetPetToLoad());
    EXPECT_EQ(centre->GetPetToLoad(), 0);
}

} // namespace
} // namespace toytest
