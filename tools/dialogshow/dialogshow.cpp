// Shows one of the dialogs around a pet's name and adoption on the display, each in a window
// of its own, with made-up adopted pets and drawn head shots, so that their look can be
// judged and a scenario can work them with the keyboard:
//   dialogshow [--root PATH] [--large-fonts] [--work-area HEIGHT] DIALOG
// DIALOG: rename, return, confirm, runaway, care, pledge, pledge-small, or adopt (the whole
// adoption sequence with ten pets adopted). When the dialog closes it prints
// "answer N name NAME owner OWNER".

#include "engine/AdoptedPetFile.h"
#include "engine/AdoptedPetPath.h"
#include "engine/CShlGlobals.h"
#include "engine/KiboInfo.h"
#include "engine/XDownload.h"
#include "engine/XMemory.h"
#include "engine/Xdib.h"
#include "shell/AdoptionPledge.h"
#include "shell/CareAlert.h"
#include "shell/PetNaming.h"
#include "tools/common/ToolSession.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// The long name is there to try the width of the dialogs' text. Ten pets use each name once;
// beyond that AdoptPets starts again from the first.
constexpr const char* kNames[] = {"Rex",    "Mimi",   "Biscuit", "Pepper",
                                  "Shadow", "Noodle", "Clover",  "Maximilian Fitzgerald",
                                  "Pip",    "Juniper"};

// A drawn head: a round face with two ears, two eyes and a nose, in the colours given.
XDib* DrawnHead(uint8_t red, uint8_t green, uint8_t blue) {
    // Fills in the bytes of a blank thumbnail directly, so the sizes below must match the bitmap
    // MakeBlankThumbnail creates. The pointer is good until XUnlock. The picture returned is new
    // and belongs to the caller.
    XMemory* dib = MakeBlankThumbnail();
    auto* bytes = static_cast<unsigned char*>(dib->XLock());
    // Rows of a device-independent bitmap are padded to a multiple of four bytes: a width of 105
    // gives (105 + 3) / 4 * 4 = 108.
    constexpr int kWidth = 105, kHeight = 80, kRow = (kWidth + 3) / 4 * 4;
    // The colour table follows the 40-byte header, with four bytes to an entry in the order blue,
    // green, red, spare. After its 256 entries the pixels begin, at byte 40 + 1024 = 1064.
    unsigned char* table = bytes + 40;
    auto colour = [&](int index, uint8_t r, uint8_t g, uint8_t b) {
        table[index * 4] = b;
        table[index * 4 + 1] = g;
        table[index * 4 + 2] = r;
    };
    colour(1, red, green, blue);
    colour(2, 20, 20, 20);
    colour(3, 230, 150, 160);
    colour(4, red / 2, green / 2, blue / 2);
    unsigned char* pixels = table + 256 * 4;
    // With the rows stored from the bottom, y = 0 goes to row 79, which starts 79 * 108 = 8532
    // bytes into the pixels.
    auto put = [&](int x, int y, unsigned char index) {
        pixels[(kHeight - 1 - y) * kRow + x] = index; // rows run bottom-up
    };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Multiplying the height by 1.1 flattens the face to about 27 pixels above and below
            // its centre against 30 to the sides. The first match below wins, so eyes and nose
            // must be tested before the face, and the face before the ears, which then show just
            // where they stick out.
            const double face = std::hypot(x - 52.0, (y - 46.0) * 1.1);
            const double leftEar = std::hypot(x - 28.0, y - 16.0);
            const double rightEar = std::hypot(x - 76.0, y - 16.0);
            if (std::hypot(x - 40.0, y - 40.0) < 5 || std::hypot(x - 64.0, y - 40.0) < 5)
                put(x, y, 2);
            else if (std::hypot(x - 52.0, y - 56.0) < 5)
                put(x, y, 3);
            else if (face < 30)
                put(x, y, 1);
            else if (leftEar < 13 || rightEar < 13)
                put(x, y, 4);
        }
    dib->XUnlock();
    auto* head = new XDib();
    head->Init(dib, kHighlightColor);
    return head;
}

LoadInfo Pet(const char* name, const char* breed) {
    // The record is initialised before the names go in. snprintf cuts a name that is too long for
    // its field and still ends it with a zero.
    LoadInfo pet;
    pet.InitLoadInfo();
    std::snprintf(pet.displayName, sizeof pet.displayName, "%s", name);
    std::snprintf(pet.kindName, sizeof pet.kindName, "%s", breed);
    return pet;
}

void AdoptPets(int count) {
    CShlGlobals& shell = *g_ShlGlobals;
    for (int i = 0; i < count; ++i) {
        // The list and the info records are extended together, so that a pet has the same index in
        // both.
        shell.adoptedList.Append(Pet(kNames[i % std::size(kNames)], "Tuxling"));
        KiboInfo& record = shell.adoptedInfo.emplace_back();
        // The shades step with the index: pet 9 gets red 237 and green 161. Red passes 255 at
        // index 11 and would wrap round to 7.
        record.thumbnail.Reset(
            DrawnHead(static_cast<uint8_t>(120 + 13 * i), static_cast<uint8_t>(80 + 9 * i), 60));
    }
}

int Usage() {
    std::fprintf(stderr, "usage: dialogshow [--root PATH] [--large-fonts] [--work-area HEIGHT] "
                         "rename|return|confirm|runaway|care|pledge|pledge-small|adopt\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> root;
    bool largeFonts = false;
    int workArea = 1000;
    std::string dialog;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (argument == "--large-fonts")
            largeFonts = true;
        else if (argument == "--work-area" && i + 1 < argc)
            workArea = std::atoi(argv[++i]);
        else if (dialog.empty() && argument[0] != '-')
            dialog = argument;
        else
            return Usage();
    }
    if (dialog.empty())
        return Usage();
    ToolSession session("dialogshow", root);
    if (!session.Start())
        return 1;
    return session.Run([&] {
        CShlGlobals& shell = *g_ShlGlobals;
        shell.workArea = XTRect<int>(0, 0, 1280, workArea);
        // The flag sets the font size now, and the probe gives the same answer if it is asked
        // later, so the command line decides and not the display.
        TheLargeFontsFlag() = largeFonts;
        SetLargeFontsProbe([largeFonts] { return largeFonts; });
        std::filesystem::create_directories(AdoptedPetFolder());
        PetNameBuffers& buffers = ThePetNameBuffers();
        int answer = -1;
        if (dialog == "rename") {
            AdoptPets(2);
            buffers = {"Rex", "Tuxling", 0};
            answer = PetNameDlgProc(NameDialogForm::Rename);
        } else if (dialog == "return" || dialog == "confirm") {
            // Both words lead to the same dialog procedure for pet 0, and the first argument picks
            // which of its two forms is shown.
            AdoptPets(1);
            answer = ReturnPetDlgProc(dialog == "return" ? 161 : 162, 0);
        } else if (dialog == "runaway") {
            AdoptPets(1);
            answer = RunawayDlgProc(0);
        } else if (dialog == "care") {
            AdoptPets(10);
            answer = CareAlertDlgProc();
        } else if (dialog == "pledge" || dialog == "pledge-small") {
            TheOwnerName() = "Sam";
            buffers = {"Rex", "Tuxling", -1};
            // The dialog is lent the picture through get(); the unique_ptr frees it once the
            // dialog has returned.
            std::unique_ptr<XDib> head(DrawnHead(150, 100, 60));
            answer = AdoptionPledgeDlgProc(
                dialog == "pledge" ? kPledgeDialog : kSmallerPledgeDialog, head.get());
        } else if (dialog == "adopt") {
            AdoptPets(10);
            LoadInfo candidate = Pet("Tuxling Pup", "Tuxling");
            answer = ShowAdoptionPledge(candidate);
            // The closing line prints the name from the buffers, so the candidate's name, as it
            // stands after the sequence, is copied there.
            buffers.name = candidate.displayName;
        } else {
            // A dialog name is checked only here, after the session has started, so a misspelt one
            // costs the start-up before the usage text appears.
            return Usage();
        }
        std::printf("answer %d name %s owner %s\n", answer, buffers.name.c_str(),
                    TheOwnerName().c_str());
        // The exit code is 0 whatever was answered; a script has to read the answer from the
        // printed line.
        return 0;
    });
}
