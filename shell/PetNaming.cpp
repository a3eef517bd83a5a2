/*
 * Asks the user about an adopted pet through modal forms and reports the answer as a command
 * number. The naming dialog takes its starting texts from ThePetNameBuffers, which the caller
 * fills beforehand, and shows the form again until ValidatePetName accepts the name or the user
 * gives up; the chosen name goes back through the same buffers. The return and runaway dialogs
 * take an index into the shell's adopted list and look the pet up through AdoptedPet, which gives
 * null for an index outside it.
 */
#include "shell/PetNaming.h"

#include "engine/AdoptedPetPath.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XMessages.h"
#include "orbo/EventName.h"
#include "orbo/StageQueries.h"
#include "playpen/CursorSprite.h"
#include "shell/DialogForms.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int kNameCaption = 5515; // "Please Choose Another Name"
constexpr int kSorryLeadIn = 5513;

// "Rex" equals "REX" but not "Rexy". The sizes are compared first because std::equal reads as many
// characters of b as a has. The casts matter: tolower is undefined for a negative char, which an
// accented letter can be.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Shows the reason and gives back false, so that a check can refuse and return in one statement.
// The text fills in what the message needs, such as the length limit or the name already taken.
vlbool Refuse(ErrorType error, const std::string& text = {}) {
    ReportErrorStr(false, error, text.c_str(), kNameCaption, kSorryLeadIn,
                   platform::BoxStyle::IconInformation);
    return false;
}

// The pets hear that the user is busy naming one of them.
void TellPetsOfNaming() {
    // Without a cursor sprite there is nothing to pass along with the event, so none is sent.
    if (g_CursorSprite)
        PushEventToAllKibo(kEventGoToBasket, g_CursorSprite, g_CursorSprite, nullptr);
}

// The result points into the adopted list itself and is not a copy. An index of -1, used when
// adopting, gives null just as one past the end does.
const LoadInfo* AdoptedPet(int index) {
    const auto& pets = g_ShlGlobals->adoptedList;
    return index >= 0 && index < static_cast<int>(pets.GetSize()) ? &pets[index] : nullptr;
}

} // namespace

// One set shared by the whole program. Set name, breed and ownIndex before PetNameDlgProc runs: it
// reads them all and writes back the name alone, and that only on OK.
PetNameBuffers& ThePetNameBuffers() {
    static PetNameBuffers buffers;
    return buffers;
}

std::string& TheOwnerName() {
    static std::string owner;
    return owner;
}

int TrimTrailingSpaces(std::string& text) {
    // For "Rex" followed by two blanks the last other character is at 2, so 3 characters are kept
    // and 2 is returned. Text of blanks alone finds none, becomes empty and returns -1. Tabs are
    // not blanks here.
    const size_t kept = text.find_last_not_of(' ');
    text.resize(kept == std::string::npos ? 0 : kept + 1);
    return static_cast<int>(text.size()) - 1;
}

// Drops forbidden characters without a word, where ValidatePetName refuses them with a message.
// The naming dialog uses it for the owner's name.
void CleanFileName(std::string& text) {
    TrimTrailingSpaces(text);
    std::erase_if(
        text, [](char c) { return kForbiddenPetNameCharacters.find(c) != std::string_view::npos; });
}

vlbool ValidatePetName(std::string& name, int ownIndex) {
    // Done on the caller's string, so the trimmed text is what the dialog shows again even after a
    // refusal.
    TrimTrailingSpaces(name);
    if (name.empty())
        return Refuse(ErrNameEmpty);
    const auto& pets = g_ShlGlobals->adoptedList;
    // When adopting, ownIndex is -1 and matches no i, so every adopted pet is compared. When
    // renaming, the pet's own entry is passed over, which lets it keep its name or change just the
    // case.
    for (int i = 0; i < static_cast<int>(pets.GetSize()); ++i)
        if (i != ownIndex && SameIgnoringCase(pets[i].displayName, name))
            return Refuse(ErrNameInUse);
    // The name becomes a path: it must make a file name of its own in the folder.
    const LoadInfo* own = AdoptedPet(ownIndex);
    // The pet's present name goes along when renaming; an adoption passes an empty one.
    switch (CheckPetName(name, own ? std::string_view(own->displayName) : std::string_view())) {
    case PetNameProblem::None:
        return true;
    case PetNameProblem::Empty:
        return Refuse(ErrNameEmpty);
    case PetNameProblem::ForbiddenCharacter:
        return Refuse(ErrNameForbiddenCharacter);
    case PetNameProblem::TooLong:
        return Refuse(ErrNameTooLong, std::to_string(kLongestPetFileName));
    case PetNameProblem::FileExists:
        return Refuse(ErrNameFileExists, name);
    }
    // Reached only by a value outside the cases above: the name is refused, though without a
    // message.
    return false;
}

platform::FormRequest PetNameForm(NameDialogForm form, const PetNameBuffers& buffers,
                                  const std::string& owner) {
    // Builds the request and shows nothing; PetNameDlgProc runs it. Both forms use the same
    // control number for the name, so the reading code need not tell them apart.
    FormBuilder dialog;
    if (form == NameDialogForm::Rename) {
        dialog.Begin("Kibo II", 380);
        dialog.Text(NameControl::Heading, FormatMessageText("Rename Your Pet %s", buffers.breed),
                    platform::FormFont::DialogBold);
        dialog.Text(0, "What would you like the new name of your Kibo to be?");
        dialog.Field(NameControl::Name, "Name:", buffers.name, kLongestEditedName);
    } else {
        dialog.Begin("Kibo II", 420);
        dialog.Text(NameControl::Heading, FormatMessageText("Name Your %s", buffers.breed),
                    platform::FormFont::DialogBold);
        dialog.Text(NameControl::Question,
                    FormatMessageText("Now that you have decided to adopt this %s, what name "
                                      "would you like it to have?",
                                      buffers.breed));
        dialog.Field(NameControl::Name, "Kibo Name:", buffers.name, kLongestEditedName);
        dialog.Field(NameControl::Owner, "Your Name:", owner, kLongestOwnerName);
    }
    dialog.Buttons({{DialogResult::Ok, "OK"}, {DialogResult::Cancel, "Cancel"}});
    platform::FormRequest request = dialog.Finish();
    request.defaultCommand = DialogResult::Ok;
    // Closing the window yields 0, which is not OK, so PetNameDlgProc treats it like Cancel.
    request.closeCommand = 0;
    request.focus = NameControl::Name;
    return request;
}

int PetNameDlgProc(NameDialogForm form) {
    PetNameBuffers& buffers = ThePetNameBuffers();
    TellPetsOfNaming();
    // Built once, outside the loop: each further round shows this same request with the texts and
    // focus changed.
    platform::FormRequest request = PetNameForm(form, buffers, TheOwnerName());
    for (;;) {
        const platform::FormAnswer answer = platform::Dialogs().RunForm(request);
        if (answer.command != DialogResult::Ok)
            return 0;
        std::string name = answer.Field(NameControl::Name);
        std::string owner = answer.Field(NameControl::Owner);
        // A refused field gets its text back, the focus and all of its text selected.
        const bool nameGood = ValidatePetName(name, buffers.ownIndex);
        // Both texts go back before either check can send the form round again, so a refusal of
        // one field does not lose what was typed in the other.
        SetFormText(request, NameControl::Name, name);
        SetFormText(request, NameControl::Owner, owner);
        if (!nameGood) {
            request.focus = NameControl::Name;
            continue;
        }
        if (form == NameDialogForm::Adoption) {
            // Looked at only after the pet's name has passed, so one round shows at most one
            // refusal. The cut to 49 characters comes first and cleaning can only shorten the text
            // further, so the limit holds.
            TheOwnerName() = owner.substr(0, kLongestOwnerName);
            CleanFileName(TheOwnerName());
            if (TheOwnerName().empty()) {
                Refuse(ErrNameEmpty);
                request.focus = NameControl::Owner;
                continue;
            }
        }
        // Reached when every check has passed; a cancelled dialog leaves the old name in the
        // buffers.
        buffers.name = name;
        return DialogResult::Ok;
    }
}

int ReturnPetDlgProc(int dialog, int petIndex) {
    const LoadInfo* pet = AdoptedPet(petIndex);
    // A pet that can't be found counts as NO, so the caller does not go on with the return.
    if (!pet)
        return DialogResult::Cancel;
    // Any number other than 162 shows the first question.
    const bool confirmation = dialog == 162;
    FormBuilder form;
    form.Begin(confirmation ? "Return a Kibo Confirmation" : "Return a Kibo", 360);
    if (confirmation) {
        form.CentredText(0, "Are you absolutely sure?", platform::FormFont::DialogBold);
        form.CentredText(0, "You will not be able to play with");
        form.CentredText(NameControl::PetLine,
                         FormatMessageText("%s the %s anymore!", pet->displayName, pet->kindName));
    } else {
        form.CentredText(0, "Are you Sure you want to return");
        form.CentredText(NameControl::PetLine,
                         FormatMessageText("%s the %s?", pet->displayName, pet->kindName),
                         platform::FormFont::DialogBold);
    }
    form.Buttons({{DialogResult::Ok, "YES"}, {DialogResult::Cancel, "NO"}});
    platform::FormRequest request = form.Finish();
    request.defaultCommand = DialogResult::Ok;
    request.closeCommand = DialogResult::Cancel;
    // Whatever the form answers besides OK is folded into Cancel, so callers have two results to
    // handle.
    return platform::Dialogs().RunForm(request).command == DialogResult::Ok ? DialogResult::Ok
                                                                            : DialogResult::Cancel;
}

int RunawayDlgProc(int petIndex) {
    const LoadInfo* pet = AdoptedPet(petIndex);
    if (!pet)
        return 0;
    const std::string name = pet->displayName;
    FormBuilder form;
    form.Begin("Runaway Kibo", 440);
    // Four conversions: the name, the breed, then the name twice more.
    std::string text = FormatMessageText("We are sorry to inform you that %s, the %s, has run "
                                         "away. You will not be able to play with ",
                                         name, pet->kindName);
    text += FormatMessageText("%s again. This happened because %s was neglected or abused.", name,
                              name);
    form.Text(NameControl::RunawayText, text);
    form.Text(0, "Remember that Kibo ownership comes with responsibilities. Any day you play with "
                 "Kibo II, be sure to play with each of your kibo; feed them, and give them love "
                 "and affection. Please take better care of your kibo in the future.");
    form.Buttons({{DialogResult::Ok, "I understand"}});
    platform::FormRequest request = form.Finish();
    // There is one button, and closing the window counts as pressing it; the answer is not looked
    // at.
    request.defaultCommand = DialogResult::Ok;
    request.closeCommand = DialogResult::Ok;
    platform::Dialogs().RunForm(request);
    return 0;
}
