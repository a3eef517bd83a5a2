/*
 * Leads the user through an adoption: a care alert for those with three or more pets, the naming
 * dialog, then a pledge to accept or decline. ShowAdoptionPledge runs the steps in order and stops
 * at the first one not confirmed. The chosen name and the breed reach the pledge through the
 * shared name buffers, so naming must come first. The large-fonts flag, set at the start, decides
 * the title font and helps choose the layout. PledgeForm only builds the form;
 * AdoptionPledgeDlgProc gathers its data and runs it.
 */
#include "shell/AdoptionPledge.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XDownload.h"
#include "engine/XMessages.h"
#include "engine/XStage.h"
#include "engine/Xdib.h"
#include "pet/PetSprite.h"
#include "platform/Clock.h"
#include "platform/DesktopLook.h"
#include "shell/DialogForms.h"
#include "shell/PetNaming.h"
#include "shell/ThumbnailPicture.h"

#include <algorithm>
#include <cstdio>

using platform::FormControl;
using platform::FormFont;

namespace {

constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// Held inside a function so that it exists on first use, whatever the order of static
// initialisation. An empty probe means the platform is asked.
std::function<bool()>& LargeFontsProbe() {
    static std::function<bool()> probe;
    return probe;
}

// The pledge's sizes: the smaller one for a short screen with large fonts.
struct PledgeLayout {
    int width;
    int lineGap;
    int sectionGap;
};
// The members are width, line gap and section gap, in that order.
constexpr PledgeLayout kPledge{640, 8, 14};
constexpr PledgeLayout kSmallerPledge{600, 3, 6};

FormControl Line(int id, const std::string& text, FormFont font, int x, int y, int width,
                 bool centred) {
    FormControl control;
    control.id = id;
    control.text = text;
    control.font = font;
    control.x = x;
    control.y = y;
    control.width = width;
    control.height = platform::FormLineHeight(font) + 2;
    control.centred = centred;
    return control;
}

// Runs one dialog of the sequence: each holds back the tick after it opens.
template <typename Dialog>
int RunStep(Dialog dialog) {
    // Counted up before the dialog opens, once for each dialog actually run.
    ++g_DlgGlobals->frameSkipCount;
    return dialog();
}

} // namespace

// The order matters: PledgeForm gives each line the control id FirstLine plus its index. The
// indent is put in front after formatting, so it never passes through the message formatter.
std::array<std::string, 5> PledgeLines(const std::string& indent, const std::string& owner,
                                       const std::string& name, const std::string& breed) {
    return {
        indent + FormatMessageText("Every day that I, %s, play with Kibo II:", owner),
        indent + FormatMessageText("    - I promise to give %s, my %s, love and affection.", name,
                                   breed),
        indent + FormatMessageText("    - I promise to feed and play with %s.", name),
        indent + FormatMessageText(
                     "    - I promise to pet %s and reward good behavior with treats.", name),
        indent + FormatMessageText("    - I understand that if neglected or abused, %s will "
                                   "run away.",
                                   name),
    };
}

// Centres the lines as one block by giving all of them the same number of leading spaces, based on
// the widest. With lineWidth 600, widest 400 and a blank of 4 this is 200 / 2 / 4 + 1 = 26. A line
// wider than the form gives a negative count, which is clamped to 0.
int PledgeIndent(const std::string& owner, const std::string& name, const std::string& breed,
                 int lineWidth, const TextMeasure& measure) {
    int widest = 0;
    for (const std::string& line : PledgeLines("", owner, name, breed))
        widest = std::max(widest, measure(line));
    // One space is measured as the difference between two texts ending in a letter, so it does not
    // depend on how a text of spaces alone is measured. The test below also prevents a division by
    // zero.
    const int blank = measure("   M") - measure("  M");
    if (blank <= 0)
        return 0;
    return std::clamp((lineWidth - widest) / 2 / blank + 1, 0, 255);
}

const char* DaySuffix(int day) {
    switch (day) {
    case 1:
    case 21:
    case 31:
        return "st";
    case 2:
    case 22:
        return "nd";
    case 3:
    case 23:
        return "rd";
    // Takes 11, 12 and 13 as well, which is why the cases list whole days and not last digits.
    default:
        return "th";
    }
}

std::string PledgeDateLine(const std::tm& date) {
    // tm_mon counts from 0; clamping keeps a bad value inside kMonths, so 12 would read as
    // December.
    const int month = std::clamp(date.tm_mon, 0, 11);
    return "Adopted this " + std::to_string(date.tm_mday) + DaySuffix(date.tm_mday) + " day of " +
           kMonths[month] + ", " + std::to_string(date.tm_year + 1900) + ".";
}

platform::FormRequest PledgeForm(int dialog, const std::string& owner, const std::string& name,
                                 const std::string& breed, platform::MenuImage picture,
                                 const std::tm& date, const TextMeasure& measure) {
    const PledgeLayout& layout = dialog == kSmallerPledgeDialog ? kSmallerPledge : kPledge;
    const bool largeTitle = TheLargeFontsFlag();
    FormBuilder form;
    form.Begin("Adoption Pledge", layout.width);
    // The same width serves the text controls and the indent, so the block is centred in the space
    // it is drawn in.
    const int inner = layout.width - 2 * FormBuilder::kMargin;

    // The certificate's double border.
    FormControl frame;
    frame.kind = FormControl::Kind::Frame;
    frame.x = 6;
    frame.y = 6;
    frame.width = layout.width - 12;
    // The frame has to be the first control added: its height is known only once the form is
    // finished, and it is then filled in through controls.front().
    form.Add(frame);

    const FormFont titleFont = largeTitle ? FormFont::LargeTitle : FormFont::Title;
    form.Add(Line(PledgeControl::Title, "Adoption Pledge", titleFont, FormBuilder::kMargin,
                  form.Y() + 4, inner, true),
             true);
    form.Skip(layout.sectionGap);

    const int indent = PledgeIndent(owner, name, breed, inner, measure);
    const auto lines = PledgeLines(std::string(indent, ' '), owner, name, breed);
    for (size_t i = 0; i < lines.size(); ++i) {
        form.Add(Line(PledgeControl::FirstLine + static_cast<int>(i), lines[i],
                      FormFont::DialogBold, FormBuilder::kMargin, form.Y(), inner, false),
                 true);
        // Replaces the builder's usual gap with the layout's own, which is why kGap is subtracted.
        form.Skip(layout.lineGap - FormBuilder::kGap);
    }
    form.Skip(layout.sectionGap);

    FormControl head;
    head.kind = FormControl::Kind::Picture;
    head.id = PledgeControl::Picture;
    // Centres the 120 wide picture: x is 260 in the normal layout and 240 in the smaller one.
    head.x = (layout.width - 120) / 2;
    head.y = form.Y();
    head.width = 120;
    head.height = 84;
    head.picture = std::move(picture);
    form.Add(std::move(head), true);
    form.Add(Line(PledgeControl::PetLine, FormatMessageText("%s the %s", name, breed),
                  FormFont::DialogBold, FormBuilder::kMargin, form.Y(), inner, true),
             true);
    form.Skip(layout.sectionGap);
    form.Add(Line(0, "If you accept this Adoption Pledge, please press the Adopt button.",
                  FormFont::Dialog, FormBuilder::kMargin, form.Y(), inner, true),
             true);
    form.Add(Line(PledgeControl::Date, PledgeDateLine(date), FormFont::Dialog, FormBuilder::kMargin,
                  form.Y(), inner, true),
             true);
    form.Buttons({{DialogResult::Ok, "Adopt"}, {DialogResult::Cancel, "Don't Adopt"}});
    platform::FormRequest request = form.Finish();
    // Leaves 6 below the frame, matching the 6 above it.
    request.controls.front().height = request.height - 12;
    request.defaultCommand = DialogResult::Ok;
    // Closing the window counts as declining, since AdoptionPledgeDlgProc accepts nothing but Ok.
    request.closeCommand = 0;
    return request;
}

int AdoptionPledgeDlgProc(int dialog, const XDib* thumbnail) {
    const PetNameBuffers& buffers = ThePetNameBuffers();
    const std::time_t now = static_cast<std::time_t>(platform::TheClock().CalendarSeconds());
    std::tm date{};
    localtime_r(&now, &date);
    const platform::FormRequest request = PledgeForm(
        dialog, TheOwnerName(), buffers.name, buffers.breed, ThumbnailPicture(thumbnail), date,
        [](std::string_view text) { return platform::FormTextWidth(FormFont::DialogBold, text); });
    return platform::Dialogs().RunForm(request).command == DialogResult::Ok ? DialogResult::Ok : 0;
}

// Returns Ok when the pledge is accepted and 0 otherwise. Once the naming dialog is confirmed,
// info.displayName holds the new name, even if the pledge is then declined.
int ShowAdoptionPledge(LoadInfo& info) {
    CShlGlobals& shell = *g_ShlGlobals;
    // Returns before closing exists, so a nested call leaves the flag of the dialog already up
    // alone.
    if (shell.modalDialogUp)
        return 0;
    shell.modalDialogUp = true;
    g_LButtonPressed = false;
    g_RButtonPressed = false;
    // Its destructor runs on each way out below, so the early returns need no cleanup of their
    // own.
    struct Closing {
        CShlGlobals& shell;
        // Also when a dialog throws: the guard must never stay raised.
        ~Closing() {
            shell.modalDialogUp = false;
            shell.paletteOwned = true;
            if (XStage::theirStage)
                XStage::theirStage->InvalidateAllSprites();
        }
    } closing{shell};
    const std::function<bool()>& probe = LargeFontsProbe();
    // Must be set before the steps run, because both the dialog choice and PledgeForm read it.
    TheLargeFontsFlag() = probe ? probe() : platform::LargeSystemFonts();

    // With fewer than three adopted pets the alert is skipped and the sequence goes straight to
    // naming.
    if (shell.adoptedList.GetSize() >= 3 && RunStep(CareAlertDlgProc) != DialogResult::Ok)
        return 0;

    PetNameBuffers& buffers = ThePetNameBuffers();
    // The naming dialog starts from the pet's present name; the result is read back from the same
    // buffer.
    buffers.name = info.displayName;
    buffers.breed = info.kindName;
    buffers.ownIndex = -1;
    if (RunStep([] { return PetNameDlgProc(NameDialogForm::Adoption); }) != DialogResult::Ok)
        return 0;
    // A name too long for the array is cut short and still ends in a null.
    std::snprintf(info.displayName, sizeof info.displayName, "%s", buffers.name.c_str());

    // The pet on show takes its head shot, which becomes its thumbnail.
    const XDib* thumbnail = nullptr;
    // The pet keeps ownership of the thumbnail; only a plain pointer is borrowed for the pledge.
    // Without a stage or a matching pet it stays null and the pledge is shown all the same.
    if (XStage* stage = XStage::theirStage)
        for (int i = 0; i < stage->GetSpriteNum() && !thumbnail; ++i) {
            auto* pet = dynamic_cast<PetSprite*>(stage->GetSpriteList()[i]);
            if (pet && pet->GetUniqueID() == info.uniqueID) {
                pet->CreateHeadShot(kHighlightColor);
                thumbnail = pet->kiboInfo.thumbnail.Get();
            }
        }
    // Both conditions are needed: large fonts with a work area 579 high take the smaller form,
    // while 580 takes the normal one.
    const int dialog =
        TheLargeFontsFlag() && shell.workArea.Height() < 580 ? kSmallerPledgeDialog : kPledgeDialog;
    return RunStep([&] { return AdoptionPledgeDlgProc(dialog, thumbnail); });
}

void SetLargeFontsProbe(std::function<bool()> probe) {
    // Takes effect at the next ShowAdoptionPledge; passing an empty function brings back the
    // platform's own answer.
    LargeFontsProbe() = std::move(probe);
}
