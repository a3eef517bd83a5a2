#pragma once
// The dialogs around a pet's name: the naming dialog (renaming an adopted pet, or naming
// one being adopted together with the owner's name) and the rules a new name must pass,
// the two confirmations of a return and the notice that a pet ran away. They only ask,
// check and show; their callers do the file work. Each runs inside RunModalDialog, or
// inside the adoption sequence, which keeps the dialog guard itself.

#include "engine/XApex.h"
#include "engine/XStruct.h"
#include "platform/Dialogs.h"

#include <string>

namespace DialogResult {
constexpr int Ok = 1;
constexpr int Cancel = 2;
} // namespace DialogResult

// Controls of the dialogs, by the numbers their callers and tests know them by.
namespace NameControl {
constexpr int Name = 1102;
constexpr int Owner = 1103;
constexpr int Question = 1104;
constexpr int Heading = 1108;
constexpr int PetLine = 1107; // "%s the %s" in the return confirmations
constexpr int RunawayText = 1170;
} // namespace NameControl

constexpr size_t kLongestOwnerName = 49;
constexpr size_t kLongestEditedName = 255;

// What the naming dialog edits: the name (the current one on opening, the chosen one
// after OK), the breed shown with it, and the adopted pet whose own name is no duplicate
// (-1 when adopting).
struct PetNameBuffers {
    std::string name;
    std::string breed;
    int ownIndex = -1;
};
PetNameBuffers& ThePetNameBuffers();

// The owner's name as the user last typed it: kept for the run, never stored.
std::string& TheOwnerName();

// A pet's name that can't be its file's name.
constexpr ErrorType ErrNameForbiddenCharacter = static_cast<ErrorType>(60);
constexpr ErrorType ErrNameTooLong = static_cast<ErrorType>(61);
constexpr ErrorType ErrNameFileExists = static_cast<ErrorType>(62);

// Removes the blanks at the end of text; the index of the last character kept, -1 when
// none is left.
int TrimTrailingSpaces(std::string& text);
// Trims the trailing blanks, then removes every character a pet name may not hold,
// keeping the order of the rest.
void CleanFileName(std::string& text);

// Trims name's trailing blanks and checks it as a new pet name: not empty, no other
// adopted pet's name in any case (the pet at ownIndex skipped), and a usable file name
// that no file of the adopted-pets folder has in any case. A refusal is shown with its
// reason; false then.
vlbool ValidatePetName(std::string& name, int ownIndex);

enum class NameDialogForm { Rename = 0, Adoption = 1 };

// The naming dialog (160 to rename, 163 to adopt, with the owner's name): OK (1) once the
// name, and in the adoption form the owner's name, pass; 0 when cancelled.
int PetNameDlgProc(NameDialogForm form);
// The naming dialog's controls with the name, breed and owner's name shown.
platform::FormRequest PetNameForm(NameDialogForm form, const PetNameBuffers& buffers,
                                  const std::string& owner);

// "Return a Kibo" (161) and its confirmation (162) for the adopted pet at petIndex: OK for
// YES, Cancel for NO or the window closed.
int ReturnPetDlgProc(int dialog, int petIndex);
// "Runaway Kibo" (180) for the adopted pet at petIndex; 0.
int RunawayDlgProc(int petIndex);
