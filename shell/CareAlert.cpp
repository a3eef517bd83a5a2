/*
 * Builds and runs the dialog that lists the pets already adopted. CareAlertDlgProc works out the
 * number of picture slots from the work area and the large-fonts flag, collects names and
 * thumbnails and hands them to CareAlertForm. That function first lays out a full grid with both
 * versions of the closing texts, then hides the version that doesn't apply and closes up the empty
 * rows. Until that last step every position is that of the full grid. The flag must be set before
 * CareAlertDlgProc runs, as it is read there to choose the slots.
 */
#include "shell/CareAlert.h"

#include "engine/CShlGlobals.h"
#include "engine/XMessages.h"
#include "engine/XStrings.h"
#include "shell/DialogForms.h"
#include "shell/PetNaming.h"
#include "shell/ThumbnailPicture.h"

#include <algorithm>

using platform::FormControl;
using platform::FormFont;

namespace {

constexpr int kMostOffscreenText = 7117; // "Wow. ... - %d of them."
constexpr int kPictures = 9;
constexpr int kColumns = 3;
constexpr int kCellWidth = 150;
constexpr int kPictureHeight = 84;
constexpr int kWidth = 600;
constexpr int kLeadWidth = 96;

} // namespace

// The caller sets the flag by assigning through the returned reference; it reads false until
// someone does.
bool& TheLargeFontsFlag() {
    static bool large = false;
    return large;
}

// Slots go by whole rows of three. A height of 600 gives 9, or 6 with large fonts; a height of 500
// gives 6, or 3 with large fonts; from 750 up the font size makes no difference.
int CareAlertSlots(int workAreaHeight, bool largeFonts) {
    int slots = kPictures;
    if (workAreaHeight < 750) {
        slots = largeFonts ? 6 : 9;
        if (workAreaHeight < 580)
            slots -= 3;
    }
    return slots;
}

std::string FitName(const std::string& name, int width, const TextMeasure& measure) {
    if (measure(name) <= width)
        return name;
    // The width of the dots is the difference between the two measured texts: if "MM" takes 30 and
    // "MM..." 42, a width of 142 leaves 130 for the name. When not even one character fits, the
    // loop empties the name and the dots stand alone.
    const int room = width + measure("MM") - measure("MM...");
    std::string cut = name;
    while (!cut.empty() && measure(cut) > room)
        cut.pop_back();
    return cut + "...";
}

platform::FormRequest CareAlertForm(const std::vector<CareAlertPet>& adopted, int slots,
                                    const TextMeasure& measure) {
    const int count = static_cast<int>(adopted.size());
    const int shown = std::min(count, slots);
    // With exactly as many pets as slots nothing is left out, so the ordinary text applies. The
    // number put into either text is the full count, not the number shown.
    const bool more = count > slots;
    FormBuilder form;
    form.Begin("Kibo Care Alert!", kWidth);
    const std::string format =
        more ? GetKiboString(kMostOffscreenText)
             : std::string("It is great that you are interested in adopting even more Kibo. "
                           "However, you already have %d Kibo right now.");
    form.Text(CareControl::Text, FormatMessageText(format, std::to_string(count)));

    // The grid of pictures and names, three by three.
    const int gridTop = form.Y();
    const int left = (kWidth - kColumns * kCellWidth) / 2;
    const int nameHeight = platform::FormLineHeight(FormFont::Dialog) + 2;
    // All nine pairs are added whatever the count, the unused ones hidden and empty, so each id
    // belongs to a fixed cell. Cell 4, for example, is the middle one: x = 75 + 150 = 225, y =
    // gridTop + 110.
    for (int i = 0; i < kPictures; ++i) {
        const int x = left + (i % kColumns) * kCellWidth;
        const int y = gridTop + (i / kColumns) * kCareAlertRowHeight;
        FormControl picture;
        picture.kind = FormControl::Kind::Picture;
        picture.id = CareControl::FirstPicture + i;
        picture.x = x;
        picture.y = y;
        picture.width = kCellWidth;
        picture.height = kPictureHeight;
        picture.hidden = i >= shown;
        FormControl name;
        name.id = CareControl::FirstName + i;
        name.centred = true;
        name.x = x;
        name.y = y + kPictureHeight + 2;
        name.width = kCellWidth;
        name.height = nameHeight;
        name.hidden = i >= shown;
        if (i < shown) {
            picture.picture = adopted[i].picture;
            // The 8 pixels keep a centred name clear of its neighbours in the next cells.
            name.text = FitName(adopted[i].name, kCellWidth - 8, measure);
        }
        form.Add(std::move(picture));
        form.Add(std::move(name));
    }
    // The grid's controls were added without moving the flow, so it is moved here by the three
    // full rows, 330 pixels.
    form.Skip(gridTop + kPictures / kColumns * kCareAlertRowHeight - form.Y());
    const int gridBottom = form.Y();

    // This line takes up its room in the flow even when it is hidden further down.
    form.CentredText(CareControl::Offscreen, "And Even More Offscreen...", FormFont::DialogBold);
    form.Skip(4);
    const int remindersTop = form.Y();
    const std::string reminders =
        "-- Every day you play with Kibo II, give all of your kibo some attention.\n"
        "-- More kibo can be more fun, but it also means more responsibility.\n"
        "-- Happy kibo are cared-for kibo.  Neglected kibo will run away.";
    const int textWidth = kWidth - 2 * FormBuilder::kMargin - kLeadWidth;
    // Both leads go to the same spot, and one of them is hidden later. They leave the flow alone
    // because the text block beside them moves it.
    auto lead = [&](int id) {
        FormControl control;
        control.id = id;
        control.text = "Remember:";
        control.font = FormFont::DialogBold;
        control.x = FormBuilder::kMargin;
        control.y = remindersTop;
        control.width = kLeadWidth;
        control.height = platform::FormLineHeight(FormFont::DialogBold);
        form.Add(std::move(control));
    };
    // The flow goes on below whichever of the two blocks shows.
    auto block = [&](int id, const std::string& text, bool shows) {
        FormControl control;
        control.id = id;
        control.text = text;
        control.x = FormBuilder::kMargin + kLeadWidth;
        control.y = remindersTop;
        control.width = textWidth;
        control.height = WrappedLineCount(FormFont::Dialog, text, textWidth) *
                         platform::FormLineHeight(FormFont::Dialog);
        form.Add(std::move(control), shows);
    };
    lead(CareControl::RemindersLead);
    block(CareControl::Reminders, reminders, !more);
    lead(CareControl::ResponsibilityLead);
    block(CareControl::Responsibility,
          "More kibo can be more fun, but it also means more responsibility.", more);
    form.Text(CareControl::CareFor,
              "Please be sure that you are able to properly care for all of your Kibo.");
    form.Text(CareControl::Lonely, "Lonely kibo can be returned to the Adoption Center using "
                                   "Return Kibo in the Kibo menu.");
    form.Buttons({{DialogResult::Ok, "Proceed"}, {DialogResult::Cancel, "Cancel"}});
    platform::FormRequest request = form.Finish();
    request.defaultCommand = DialogResult::Ok;
    // Closing the dialog without a button gives 0, which the caller treats like Cancel.
    request.closeCommand = 0;

    // Either the reminders or, with more pets than room, the word about the others.
    const std::vector<int> hidden =
        more ? std::vector<int>{CareControl::Reminders, CareControl::RemindersLead}
             : std::vector<int>{CareControl::Offscreen, CareControl::Responsibility,
                                CareControl::ResponsibilityLead};
    // Each of these ids was added above, so FindControl can't return null here.
    for (int id : hidden)
        FindControl(request, id)->hidden = true;
    // The rows no pet needs go: what lies below the grid moves up, and the dialog shrinks.
    const int dropped = (kPictures - shown) / kColumns * kCareAlertRowHeight;
    for (FormControl& control : request.controls)
        if (control.y >= gridBottom)
            control.y -= dropped;
    request.height -= dropped;
    return request;
}

int CareAlertDlgProc() {
    const CShlGlobals& shell = *g_ShlGlobals;
    const int slots = CareAlertSlots(shell.workArea.Height(), TheLargeFontsFlag());
    std::vector<CareAlertPet> adopted;
    for (int i = 0; i < shell.adoptedList.GetSize(); ++i) {
        CareAlertPet pet{shell.adoptedList[i].displayName, {}};
        // Pets beyond the slots still count towards the total but need no picture. The second test
        // covers an info list shorter than the list of names; such a pet keeps an empty picture.
        if (i < slots && i < static_cast<int>(shell.adoptedInfo.size()))
            pet.picture = ThumbnailPicture(shell.adoptedInfo[i].thumbnail.Get());
        adopted.push_back(std::move(pet));
    }
    const platform::FormRequest request = CareAlertForm(adopted, slots, [](std::string_view text) {
        return platform::FormTextWidth(FormFont::Dialog, text);
    });
    return platform::Dialogs().RunForm(request).command == DialogResult::Ok ? DialogResult::Ok : 0;
}
