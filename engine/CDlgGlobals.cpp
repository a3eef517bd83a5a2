/*
 * Holds the lifetime of the program's global settings objects and moves the dialog and
 * screen-saver settings between their fields and g_DataFile. Loading passes the field's present
 * value as the default, so a setting that was never stored keeps it. CreateGlobals has to run
 * first; the screen-saver load also takes its pet count from the shell globals' adopted list,
 * which should be filled by then. The dialog load also opens the start-up page library and throws
 * when it can't.
 */
#include "engine/CDlgGlobals.h"

#include "engine/CDataFile.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "platform/ModuleLoader.h"
#include "platform/PathMapper.h"

namespace {

constexpr int kBinary = 3;
constexpr const char* kStartUpPages = "\\Resource\\Intro Retail.pack";

// Ties a stored name to the field it fills. Loading and saving walk the same table, so a new flag
// needs one entry there and its name can't differ between the two.
struct FlagSetting {
    const char* name;
    vlbool CDlgGlobals::*field;
};
constexpr FlagSetting kDialogFlags[] = {
    {"Confirm Web Launch", &CDlgGlobals::confirmWebLaunch},
    {"Warn Used Nametag", &CDlgGlobals::warnUsedNametag},
    {"Warn About Monitor", &CDlgGlobals::warnAboutMonitor},
    {"Warn About Sound Init", &CDlgGlobals::warnAboutSoundInit},
    {"Warn About No ACM", &CDlgGlobals::warnAboutNoACM},
    {"Warn About Bad ACM", &CDlgGlobals::warnAboutBadACM},
    {"Warn About 8Bit Sound", &CDlgGlobals::warnAbout8BitSound},
    {"Warn About Making Pet", &CDlgGlobals::warnAboutMakingPet},
};

// Rectangles are stored as four little-endian 32-bit values.
void ReadRect(const char* name, XTRect<int>& rect) {
    // Seeded with the present rectangle: a missing value leaves it whole, and a stored one of 8
    // bytes would replace left and top alone.
    int32_t values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    g_DataFile.GetInstData(name, values, sizeof values, kBinary, false);
    rect = XTRect<int>(values[0], values[1], values[2], values[3]);
}

void WriteRect(const char* name, const XTRect<int>& rect) {
    int32_t values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    g_DataFile.SetInstData(name, values, sizeof values, kBinary);
}

} // namespace

CSSvGlobals* g_SSvGlobals = nullptr;
CDlgGlobals* g_DlgGlobals = nullptr;

void CSSvGlobals::LoadGlobals() {
    saverMode = g_DataFile.GetInstVLInt("SSV Mode", saverMode, false);
    slideDelay = g_DataFile.GetInstVLInt("SSV Slide Delay", slideDelay, false);
    playSound = g_DataFile.GetInstVLBool("SSV Play Sound", playSound, false);
    useWallpaper = g_DataFile.GetInstVLBool("SSV Use Wallpaper", useWallpaper, false);
    showcaseMessage = g_DataFile.GetInstVLBool("SSV Showcase Msg", showcaseMessage, false);
    // Replaces the stored count with the list's present size, so loading also writes to the store.
    // Without shell globals the count becomes 0.
    SetNumAdoptedKibo(g_ShlGlobals ? g_ShlGlobals->adoptedList.GetSize() : 0);
}

// Writes the count and the showcase flag; the mode, delay, sound and wallpaper values that
// LoadGlobals reads are not written here.
void CSSvGlobals::SaveGlobals() {
    g_DataFile.SetInstVLInt("SSV Num Adopted", numberAdopted);
    g_DataFile.SetInstVLBool("SSV Showcase Msg", showcaseMessage);
}

// Stores the count at once, without waiting for SaveGlobals.
int CSSvGlobals::SetNumAdoptedKibo(int n) {
    g_DataFile.SetInstVLInt("SSV Num Adopted", n);
    numberAdopted = n;
    return n;
}

CDlgGlobals::~CDlgGlobals() {
    delete startUpPages;
}

void CDlgGlobals::LoadGlobals() {
    maxAutoSavePhotos = g_DataFile.GetInstVLInt("Max Auto Save Photos", maxAutoSavePhotos, false);
    ReadRect("Photo Dialog Position", photoDialogPosition);
    ReadRect("Make Starter Position", makeStarterPosition);
    for (const FlagSetting& flag : kDialogFlags)
        this->*flag.field = g_DataFile.GetInstVLBool(flag.name, this->*flag.field, false);
    // Frees the library of an earlier load, so that loading again doesn't leak it.
    delete startUpPages;
    startUpPages = CShlGlobals::LoadAndCheckLibrary(kStartUpPages, true);
    // The settings have been read by this point; startUpPages is null when the exception leaves,
    // so the destructor has nothing to free.
    if (!startUpPages)
        XTHROW(ErrFileNotFound, platform::MapRootPath(kStartUpPages).string());
}

void CDlgGlobals::SaveGlobals() {
    g_DataFile.SetInstVLInt("Max Auto Save Photos", maxAutoSavePhotos);
    WriteRect("Photo Dialog Position", photoDialogPosition);
    WriteRect("Make Starter Position", makeStarterPosition);
    for (const FlagSetting& flag : kDialogFlags)
        g_DataFile.SetInstVLBool(flag.name, this->*flag.field);
}

void CreateGlobals() {
    g_ShlGlobals = new CShlGlobals;
    g_SSvGlobals = new CSSvGlobals;
    g_DlgGlobals = new CDlgGlobals;
}

// Deletes in the reverse order of CreateGlobals, the shell globals last. The pointers are then
// cleared, so a second call does nothing and the null test in CSSvGlobals::LoadGlobals holds.
void DeleteGlobals() {
    delete g_DlgGlobals;
    delete g_SSvGlobals;
    delete g_ShlGlobals;
    g_DlgGlobals = nullptr;
    g_SSvGlobals = nullptr;
    g_ShlGlobals = nullptr;
}
