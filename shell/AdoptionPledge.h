#pragma once
// The adoption pledge and the adoption sequence the adoption centre runs for the pet on
// show: the care alert when three or more pets are adopted, the naming dialog with the
// owner's name, the pet's head shot, then the pledge, a certificate with the owner's and
// the pet's names and the date.

#include "platform/Dialogs.h"
#include "shell/CareAlert.h"

#include <array>
#include <ctime>
#include <functional>
#include <string>

struct LoadInfo;
class XDib;

namespace PledgeControl {
constexpr int Title = 1126;
constexpr int FirstLine = 1118; // to 1122
constexpr int PetLine = 1123;
constexpr int Date = 1124;
constexpr int Picture = 1125;
} // namespace PledgeControl

constexpr int kPledgeDialog = 164;
constexpr int kSmallerPledgeDialog = 183;

// The five pledge lines with indent before each.
std::array<std::string, 5> PledgeLines(const std::string& indent, const std::string& owner,
                                       const std::string& name, const std::string& breed);
// The blanks that centre the block of pledge lines in a line lineWidth wide while they stay
// aligned on the left, measured in the pledge's text face; 0 to 255.
int PledgeIndent(const std::string& owner, const std::string& name, const std::string& breed,
                 int lineWidth, const TextMeasure& measure);

// "st", "nd", "rd" or "th" after a day of the month.
const char* DaySuffix(int day);
// "Adopted this 22nd day of March, 2027."
std::string PledgeDateLine(const std::tm& date);

platform::FormRequest PledgeForm(int dialog, const std::string& owner, const std::string& name,
                                 const std::string& breed, platform::MenuImage picture,
                                 const std::tm& date, const TextMeasure& measure);

// The pledge (164, or the smaller 183) for the pet named in the naming buffers, with its
// thumbnail: OK (1) for Adopt, else 0.
int AdoptionPledgeDlgProc(int dialog, const XDib* thumbnail);

// The adoption sequence for the pet whose candidate record is info; the chosen name goes
// into it. OK (1) when the user adopts the pet, else 0; 0 at once while another dialog of
// the shell is up.
int ShowAdoptionPledge(LoadInfo& info);

// What tells the sequence whether the desktop's fonts are large (the desktop itself unless
// replaced; empty goes back to it).
void SetLargeFontsProbe(std::function<bool()> probe);
