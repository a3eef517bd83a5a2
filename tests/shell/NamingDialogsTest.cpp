// The naming and adoption dialogs as the fake dialog service sees them: which names pass,
// and why the others are refused; the care alert's room for pictures; the pledge's indent
// and date; the adoption sequence's steps and answers.

#include "engine/AdoptedPetPath.h"
#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XDownload.h"
#include "shell/AdoptionPledge.h"
#include "shell/CareAlert.h"
#include "shell/ModalDialog.h"
#include "shell/PetNaming.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using platform::FormAnswer;
using platform::FormControl;
using platform::FormRequest;

namespace {

LoadInfo Pet(const char* name, const char* breed = "Tuxling") {
    LoadInfo pet;
    pet.InitLoadInfo();
    std::strcpy(pet.displayName, name);
    std::strcpy(pet.kindName, breed);
    return pet;
}

class NamingDialogs : public ::testing::Test {
protected:
    // The strings and the globals come first, then the folder, as the tests write pet files into
    // it. The large-fonts probe reads the member at the moment it is asked, so a test can change
    // largeFonts later.
    NamingDialogs() {
        world.InstallProgramStrings();
        world.CreateGlobals();
        std::filesystem::create_directories(AdoptedPetFolder());
        SetLargeFontsProbe([this] { return largeFonts; });
    }
    // The probe holds a pointer to this fixture, and the owner's name and the large-fonts flag
    // outlive it, so all three are reset lest the next test start from them.
    ~NamingDialogs() override {
        SetLargeFontsProbe({});
        TheOwnerName().clear();
        TheLargeFontsFlag() = false;
    }

    // An adopted pet is a record, an entry in adoptedInfo at the same index and a file in the pet
    // folder. The three are made together, as the name check looks at both the records and the
    // files.
    void Adopt(const char* name) {
        g_ShlGlobals->adoptedList.Append(Pet(name));
        g_ShlGlobals->adoptedInfo.emplace_back();
        std::ofstream(AdoptedPetFolder() / (std::string(name) + ".pet")) << "pet";
    }
    // The text of the message boxes shown so far, one after the other.
    std::string Messages() const {
        std::string text;
        for (const auto& box : world.dialogs.shown)
            text += box.text + "|";
        return text;
    }
    static FormAnswer Answer(int command, const std::string& name,
                             const std::string& owner = "Sam") {
        return {command, {{NameControl::Name, name}, {NameControl::Owner, owner}}};
    }
    // Returns a reference into the form, valid as long as the form is. An id that is not there
    // throws, so the test fails with the id named instead of reading a wrong control.
    static const FormControl& Control(FormRequest& form, int id) {
        for (const FormControl& control : form.controls)
            if (control.id == id)
                return control;
        throw std::runtime_error("no control " + std::to_string(id));
    }

    TestWorld world;
    bool largeFonts = false;
};

} // namespace

TEST_F(NamingDialogs, ANewNameMustBeUsableAsTheFileOfItsOwn) {
    Adopt("Rex");
    Adopt("Mimi");
    // Broken.pet has a file and no record, so the name broken is refused by the look at the folder
    // and not by the list of pets, though the case of its first letter differs.
    std::ofstream(AdoptedPetFolder() / "Broken.pet") << "damaged"; // no pet reads from it
    struct Case {
        std::string name;
        // The index in the adopted list of the pet being renamed, or -1 for a new one. With 0, Rex
        // may become REX, but mimi still belongs to the pet at index 1.
        int ownIndex;
        bool passes;
        std::string trimmed; // the name after the check, when it passes
        std::string message; // a piece of the refusal
    };
    // The limit is 251 characters, as the refusal says; with the four of .pet a file name comes to
    // 255. One case stands on the limit and one a character beyond it.
    const std::string longest(kLongestPetFileName, 'a');
    const std::vector<Case> cases = {
        {"Biscuit  ", -1, true, "Biscuit", ""},
        {"", -1, false, "", "a least one character"},
        {"   ", -1, false, "", "a least one character"},
        {"rEX", -1, false, "", "already given that name"},
        {"REX", 0, true, "REX", ""},             // its own name in other case, on renaming
        {"mimi", 0, false, "", "already given"}, // another's, on renaming
        {"broken", -1, false, "", "already holds a file named broken"},
        {"a\tb", -1, false, "", "control character"},
        {longest, -1, true, longest, ""},
        {longest + "a", -1, false, "", "at most 251 characters"},
    };
    for (const Case& test : cases) {
        world.dialogs.shown.clear();
        // A copy, as the check trims the name it is given in place: Biscuit with two blanks comes
        // back without them.
        std::string name = test.name;
        EXPECT_EQ(ValidatePetName(name, test.ownIndex), test.passes) << "[" << test.name << "]";
        if (test.passes) {
            EXPECT_EQ(name, test.trimmed);
            EXPECT_TRUE(world.dialogs.shown.empty()) << Messages();
        } else {
            ASSERT_EQ(world.dialogs.shown.size(), 1u) << "[" << test.name << "]";
            EXPECT_EQ(world.dialogs.shown[0].caption, "Please Choose Another Name");
            EXPECT_EQ(world.dialogs.shown[0].text.rfind("Sorry:  ", 0), 0u);
            EXPECT_NE(Messages().find(test.message), std::string::npos)
                << "[" << test.name << "] " << Messages();
        }
    }
    for (char forbidden : kForbiddenPetNameCharacters) {
        world.dialogs.shown.clear();
        std::string name = std::string("a") + forbidden + "b";
        EXPECT_FALSE(ValidatePetName(name, -1)) << name;
        EXPECT_NE(Messages().find("cannot hold any of the characters"), std::string::npos) << name;
    }
    // No file of the folder was touched by any of it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(AdoptedPetFolder()), {}), 3);
}

TEST_F(NamingDialogs, CleanFileNameDropsForbiddenCharactersAndTrailingBlanks) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Sam  ", "Sam"}, {"S/a:m*?", "Sam"}, {"\\/:*?<>|\"", ""}, {"a b ", "a b"}, {"", ""},
    };
    // Where the pet's name check refuses, the cleaning removes: S/a:m*? turns into Sam, and a text
    // of forbidden characters alone into nothing. The text is changed in place, so each case works
    // on a copy.
    for (const auto& [given, cleaned] : cases) {
        std::string text = given;
        CleanFileName(text);
        EXPECT_EQ(text, cleaned) << given;
    }
    std::string blanks = "   ";
    // The result is the index of the last character kept: 2 for Rex and a blank, -1 when nothing
    // but blanks was given.
    EXPECT_EQ(TrimTrailingSpaces(blanks), -1);
    std::string word = "Rex ";
    EXPECT_EQ(TrimTrailingSpaces(word), 2);
}

TEST_F(NamingDialogs, ARefusedNameStaysInItsDialogUntilAGoodOneIsGiven) {
    Adopt("Rex");
    ThePetNameBuffers() = {"Rex", "Tuxling", 0};
    // Each showing of the form takes the next queued answer. The slash in a/b gets the first
    // refused, so the dialog comes up again and takes the second; a third showing would have no
    // answer waiting.
    world.dialogs.AnswerNextForm(Answer(DialogResult::Ok, "a/b"));     // pasted
    world.dialogs.AnswerNextForm(Answer(DialogResult::Ok, "Buster ")); // then a good one
    int result = -1;
    ASSERT_TRUE(RunModalDialog([&] { result = PetNameDlgProc(NameDialogForm::Rename); }));

    EXPECT_EQ(result, DialogResult::Ok);
    EXPECT_EQ(ThePetNameBuffers().name, "Buster");
    ASSERT_EQ(world.dialogs.forms.size(), 2u);
    FormRequest& first = world.dialogs.forms[0];
    EXPECT_EQ(Control(first, NameControl::Heading).text, "Rename Your Pet Tuxling");
    EXPECT_EQ(Control(first, NameControl::Name).text, "Rex");
    // The forbidden characters are also given to the text field itself; the pasted text stands for
    // input that gets past it.
    EXPECT_EQ(Control(first, NameControl::Name).refused, kForbiddenPetNameCharacters);
    // The second showing has the refused text back, with the focus on it.
    FormRequest& again = world.dialogs.forms[1];
    EXPECT_EQ(Control(again, NameControl::Name).text, "a/b");
    EXPECT_EQ(again.focus, NameControl::Name);
    EXPECT_EQ(world.dialogs.shown.size(), 1u);
    // Renaming neither shows nor changes the owner's name.
    EXPECT_FALSE(std::any_of(first.controls.begin(), first.controls.end(),
                             [](const FormControl& c) { return c.id == NameControl::Owner; }));
    EXPECT_EQ(TheOwnerName(), "");
}

TEST_F(NamingDialogs, TheOwnersNameIsCleanedAndMustNotComeOutEmpty) {
    ThePetNameBuffers() = {"Biscuit", "Tuxling", -1};
    world.dialogs.AnswerNextForm(Answer(DialogResult::Ok, "Biscuit", "???"));
    world.dialogs.AnswerNextForm(Answer(DialogResult::Ok, "Biscuit", "Sa/m  "));
    EXPECT_EQ(PetNameDlgProc(NameDialogForm::Adoption), DialogResult::Ok);

    EXPECT_EQ(TheOwnerName(), "Sam");
    ASSERT_EQ(world.dialogs.forms.size(), 2u);
    EXPECT_EQ(Control(world.dialogs.forms[0], NameControl::Question).text,
              "Now that you have decided to adopt this Tuxling, what name would you like it to "
              "have?");
    EXPECT_EQ(world.dialogs.forms[1].focus, NameControl::Owner);
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_NE(world.dialogs.shown[0].text.find("a least one character"), std::string::npos);

    // Cancel ends it with 0, and the owner's name shows again next time.
    world.dialogs.AnswerNextForm(Answer(DialogResult::Cancel, "Biscuit", "Sam"));
    EXPECT_EQ(PetNameDlgProc(NameDialogForm::Adoption), 0);
    EXPECT_EQ(Control(world.dialogs.forms[2], NameControl::Owner).text, "Sam");
}

TEST_F(NamingDialogs, ReturnAndRunawayDialogsNameThePetAndItsBreed) {
    Adopt("Rex");
    world.dialogs.AnswerNextForm({DialogResult::Ok, {}});
    world.dialogs.AnswerNextForm({0, {}}); // closed
    // The first argument chooses the form, 161 for the question and 162 for the confirmation; the
    // second is the pet's index in the adopted list. Closing the dialog with 0 comes back as
    // Cancel from the confirmation.
    EXPECT_EQ(ReturnPetDlgProc(161, 0), DialogResult::Ok);
    EXPECT_EQ(ReturnPetDlgProc(162, 0), DialogResult::Cancel);
    EXPECT_EQ(RunawayDlgProc(0), 0);

    ASSERT_EQ(world.dialogs.forms.size(), 3u);
    EXPECT_EQ(world.dialogs.forms[0].caption, "Return a Kibo");
    EXPECT_EQ(Control(world.dialogs.forms[0], NameControl::PetLine).text, "Rex the Tuxling?");
    EXPECT_EQ(world.dialogs.forms[1].caption, "Return a Kibo Confirmation");
    EXPECT_EQ(Control(world.dialogs.forms[1], NameControl::PetLine).text,
              "Rex the Tuxling anymore!");
    EXPECT_EQ(world.dialogs.forms[2].caption, "Runaway Kibo");
    EXPECT_EQ(Control(world.dialogs.forms[2], NameControl::RunawayText).text,
              "We are sorry to inform you that Rex, the Tuxling, has run away. You will not be "
              "able to play with Rex again. This happened because Rex was neglected or abused.");
}

TEST_F(NamingDialogs, TheCareAlertShowsAsManyPicturesAsTheScreenHasRoomFor) {
    struct Case {
        int workArea;
        bool large;
        int slots;
    };
    // Slots come in rows of three, nine at most in these cases. Large fonts take more height, so
    // 700 holds three rows in small fonts and two in large, and 560 holds two and one.
    for (const Case& test : std::vector<Case>{{800, false, 9},
                                              {800, true, 9},
                                              {700, false, 9},
                                              {700, true, 6},
                                              {560, false, 6},
                                              {560, true, 3}})
        EXPECT_EQ(CareAlertSlots(test.workArea, test.large), test.slots)
            << test.workArea << " " << test.large;

    const TextMeasure measure = [](std::string_view text) {
        return static_cast<int>(text.size()) * 10;
    };
    std::vector<CareAlertPet> pets;
    for (int i = 0; i < 10; ++i)
        pets.push_back({"Pet" + std::to_string(i), {}});
    auto shownPictures = [](FormRequest& form) {
        int shown = 0;
        // Looks at nine picture controls whatever the number of slots: a spare one is expected
        // hidden, not absent, since Control throws for an id it cannot find.
        for (int i = 0; i < 9; ++i)
            shown += !form.controls.empty() && !Control(form, CareControl::FirstPicture + i).hidden;
        return shown;
    };
    FormRequest small = CareAlertForm(pets, CareAlertSlots(700, false), measure);
    FormRequest large = CareAlertForm(pets, CareAlertSlots(700, true), measure);
    EXPECT_EQ(shownPictures(small), 9);
    EXPECT_EQ(shownPictures(large), 6);
    for (FormRequest* form : {&small, &large}) {
        EXPECT_NE(Control(*form, CareControl::Text).text.find("Wow."), std::string::npos);
        EXPECT_NE(Control(*form, CareControl::Text).text.find("- 10 of them."), std::string::npos);
        EXPECT_FALSE(Control(*form, CareControl::Offscreen).hidden);
        EXPECT_FALSE(Control(*form, CareControl::Responsibility).hidden);
        EXPECT_TRUE(Control(*form, CareControl::Reminders).hidden);
        EXPECT_TRUE(Control(*form, CareControl::RemindersLead).hidden);
    }
    // The large one lost a row: what lies below the grid moved up by it.
    EXPECT_EQ(small.height - large.height, kCareAlertRowHeight);
    EXPECT_EQ(Control(small, CareControl::Offscreen).y - Control(large, CareControl::Offscreen).y,
              kCareAlertRowHeight);

    // With fewer pets than room the reminders show instead of the word about the others.
    pets.resize(4);
    FormRequest four = CareAlertForm(pets, 9, measure);
    EXPECT_EQ(shownPictures(four), 4);
    EXPECT_EQ(Control(four, CareControl::Text).text,
              "It is great that you are interested in adopting even more Kibo. However, you "
              "already have 4 Kibo right now.");
    EXPECT_TRUE(Control(four, CareControl::Offscreen).hidden);
    EXPECT_FALSE(Control(four, CareControl::Reminders).hidden);
}

TEST_F(NamingDialogs, ANameTooWideForItsPictureIsCutWithDots) {
    // Ten pixels a character: "MM" is 20 pixels wide, "MM..." 50.
    const TextMeasure measure = [](std::string_view text) {
        return static_cast<int>(text.size()) * 10;
    };
    EXPECT_EQ(FitName("Biscuit", 140, measure), "Biscuit");
    // Twelve characters at 10 are exactly 120, and a name as wide as the room still fits uncut.
    // The next one has 14, or 140: it is cut to nine characters, 90 pixels, and the dots bring it
    // back to 120.
    EXPECT_EQ(FitName("Maximilianus", 120, measure), "Maximilianus");
    // Wider than 120: cut until no wider than 120 + 20 - 50 = 90 pixels, then "...".
    EXPECT_EQ(FitName("Maximilianuses", 120, measure), "Maximilia...");
}

TEST_F(NamingDialogs, ThePledgeLinesStandCentredAsABlockAlignedOnTheLeft) {
    // Ten pixels a character, so a blank is ten pixels.
    const TextMeasure measure = [](std::string_view text) {
        return static_cast<int>(text.size()) * 10;
    };
    const auto lines = PledgeLines("", "Sam", "Rex", "Tuxling");
    size_t widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, line.size());
    EXPECT_EQ(
        widest,
        std::string("    - I understand that if neglected or abused, Rex will run away.").size());
    // (1000 - 10 * widest) / 2 / 10 + 1 blanks.
    const int expected = (1000 - 10 * static_cast<int>(widest)) / 2 / 10 + 1;
    // The widest line has 66 characters, or 660 pixels, so the block leaves 340 over, 170 on each
    // side: 17 blanks and one more make 18.
    EXPECT_EQ(PledgeIndent("Sam", "Rex", "Tuxling", 1000, measure), expected);
    // Kept within 0 and 255.
    EXPECT_EQ(PledgeIndent("Sam", "Rex", "Tuxling", 100, measure), 0);
    // At a width of 100 the sum is negative and is held at 0; at 100000 it is 4968 and is held at
    // 255.
    EXPECT_EQ(PledgeIndent("Sam", "Rex", "Tuxling", 100000, measure), 255);

    std::tm date{};
    date.tm_mday = 22;
    // std::tm counts months from 0 and years from 1900, so 2 and 127 give March 2027.
    date.tm_mon = 2;
    date.tm_year = 127;
    const FormRequest form = PledgeForm(kPledgeDialog, "Sam", "Rex", "Tuxling", {}, date, measure);
    // The form works out its indent from its own width less 32, so the test does the same; the
    // first two lines must then begin with as many blanks, which keeps them aligned on the left.
    const std::string indent(
        static_cast<size_t>(PledgeIndent("Sam", "Rex", "Tuxling", form.width - 32, measure)), ' ');
    FormRequest copy = form;
    EXPECT_EQ(Control(copy, PledgeControl::FirstLine).text,
              indent + "Every day that I, Sam, play with Kibo II:");
    EXPECT_EQ(Control(copy, PledgeControl::FirstLine + 1).text,
              indent + "    - I promise to give Rex, my Tuxling, love and affection.");
    EXPECT_EQ(Control(copy, PledgeControl::PetLine).text, "Rex the Tuxling");
    EXPECT_EQ(Control(copy, PledgeControl::Date).text, "Adopted this 22nd day of March, 2027.");
}

TEST_F(NamingDialogs, TheDateTakesItsDaysSuffix) {
    // 11, 12 and 13 take th although 1, 2 and 3 do not; from 21 on the last digit decides again.
    const std::vector<std::pair<int, std::string>> days = {
        {1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {11, "th"}, {12, "th"},
        {13, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"}, {31, "st"}};
    for (const auto& [day, suffix] : days)
        EXPECT_EQ(DaySuffix(day), suffix) << day;
    std::tm date{};
    date.tm_mday = 1;
    date.tm_mon = 11;
    date.tm_year = 126;
    EXPECT_EQ(PledgeDateLine(date), "Adopted this 1st day of December, 2026.");
}

TEST_F(NamingDialogs, TheAdoptionSequenceAsksAndAnswersAsTheUserDoes) {
    struct Case {
        const char* what;
        // With three pets or more the care alert comes before the naming, so its answer stands at
        // the front of the list.
        int adopted;                     // pets already adopted
        std::vector<FormAnswer> answers; // in the order the dialogs come
        int result;
        int dialogs;      // shown, each holding back one tick
        // The naming writes into the candidate's own record: a sequence stopped before it leaves
        // Tuxling Pup, while declining the pledge afterwards does not take Rex back.
        const char* name; // in the candidate's record afterwards
    };
    const FormAnswer proceed{DialogResult::Ok, {}};
    const FormAnswer adopt{DialogResult::Ok, {}};
    // Several cases name the pet Rex. That works because the sequence does not write a pet file;
    // one left by an earlier case would make the name refused and bring up another dialog.
    const std::vector<Case> cases = {
        {"adopted", 0, {Answer(DialogResult::Ok, "Rex"), adopt}, DialogResult::Ok, 2, "Rex"},
        {"cancelled at naming", 0, {Answer(0, "Rex")}, 0, 1, "Tuxling Pup"},
        {"pledge declined",
         0,
         {Answer(DialogResult::Ok, "Rex"), {DialogResult::Cancel, {}}},
         0,
         2,
         "Rex"},
        {"care alert first",
         3,
         {proceed, Answer(DialogResult::Ok, "Rex"), adopt},
         DialogResult::Ok,
         3,
         "Rex"},
        {"care alert cancelled", 3, {{0, {}}}, 0, 1, "Tuxling Pup"},
    };
    for (const Case& test : cases) {
        // The two lists are emptied together, since an index must mean the same pet in both.
        g_ShlGlobals->adoptedList.SetSize(0);
        g_ShlGlobals->adoptedInfo.clear();
        for (int i = 0; i < test.adopted; ++i)
            Adopt(("Pet" + std::to_string(i)).c_str());
        world.dialogs.forms.clear();
        for (const FormAnswer& answer : test.answers)
            world.dialogs.AnswerNextForm(answer);
        LoadInfo candidate = Pet("Tuxling Pup");
        // No tick runs in this test to use the skips up, so the count keeps growing and each case
        // compares it with its own start.
        const int skipsBefore = g_DlgGlobals->frameSkipCount;

        EXPECT_EQ(ShowAdoptionPledge(candidate), test.result) << test.what;
        EXPECT_EQ(static_cast<int>(world.dialogs.forms.size()), test.dialogs) << test.what;
        EXPECT_EQ(g_DlgGlobals->frameSkipCount - skipsBefore, test.dialogs) << test.what;
        EXPECT_FALSE(g_ShlGlobals->modalDialogUp) << test.what;
        EXPECT_EQ(std::string(candidate.displayName), test.name) << test.what;
        const bool careAlert =
            !world.dialogs.forms.empty() && world.dialogs.forms[0].caption == "Kibo Care Alert!";
        EXPECT_EQ(careAlert, test.adopted >= 3) << test.what;
    }
}

TEST_F(NamingDialogs, TheSequenceWaitsForNoOtherDialogAndPicksThePledgeBySize) {
    LoadInfo candidate = Pet("Tuxling Pup");
    // Stands in for a dialog already up: the sequence returns 0 at once and shows no form.
    g_ShlGlobals->modalDialogUp = true;
    EXPECT_EQ(ShowAdoptionPledge(candidate), 0);
    EXPECT_TRUE(world.dialogs.forms.empty());
    g_ShlGlobals->modalDialogUp = false;

    // Large fonts on a short screen take the smaller pledge, with the larger title.
    largeFonts = true;
    g_ShlGlobals->workArea = XTRect<int>(0, 0, 800, 560);
    world.dialogs.AnswerNextForm(Answer(DialogResult::Ok, "Rex", "Sam"));
    world.dialogs.AnswerNextForm({DialogResult::Ok, {}});
    EXPECT_EQ(ShowAdoptionPledge(candidate), DialogResult::Ok);
    ASSERT_EQ(world.dialogs.forms.size(), 2u);
    FormRequest named = world.dialogs.forms[0];
    EXPECT_EQ(Control(named, NameControl::Name).text, "Tuxling Pup");
    EXPECT_EQ(Control(named, NameControl::Heading).text, "Name Your Tuxling");
    // A copy, since the second run adds to the list of forms and its width is compared with this
    // one at the end.
    FormRequest pledge = world.dialogs.forms[1];
    EXPECT_EQ(Control(pledge, PledgeControl::Title).font, platform::FormFont::LargeTitle);
    EXPECT_NE(Control(pledge, PledgeControl::FirstLine).text.find("Every day that I, Sam,"),
              std::string::npos);

    largeFonts = false;
    g_ShlGlobals->workArea = XTRect<int>(0, 0, 800, 900);
    world.dialogs.AnswerNextForm(Answer(DialogResult::Ok, "Rexy", "Sam"));
    world.dialogs.AnswerNextForm({DialogResult::Ok, {}});
    EXPECT_EQ(ShowAdoptionPledge(candidate), DialogResult::Ok);
    // Forms 2 and 3 belong to the second run, the naming and the pledge, as the list is not
    // cleared in between.
    EXPECT_EQ(Control(world.dialogs.forms[3], PledgeControl::Title).font,
              platform::FormFont::Title);
    EXPECT_GT(world.dialogs.forms[3].width, pledge.width); // the full-size pledge
}
