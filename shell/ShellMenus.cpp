/*
 * Builds the menu trees and later adjusts the same items in place. SetMenuStates recognises the
 * top menus by their text and the pet submenus by their first id, and hands the latter to the two
 * build functions. These read the adopted list and the stage afresh each time, reusing items by id
 * through PetItem and dropping leftovers through RemoveFrom. An item's id less its submenu's first
 * id is an index into the adopted list, or into the restore-colours list for that submenu.
 */
#include "shell/ShellMenus.h"

#include "engine/CShlGlobals.h"
#include "engine/XDownload.h"
#include "orbo/StageQueries.h"
#include "playpen/PenSprites.h"
#include "shell/ShlMenuItems.h"

#include <algorithm>
#include <array>
#include <string>

using platform::MenuItem;
using platform::MenuPicture;

namespace {

using namespace MenuCommand;

constexpr int kDogLoadType = 1;
constexpr int kDogsOnly = 1;
constexpr int kCatsOnly = 0;

// Commands whose dialogs, modes or actions are not part of the program yet; their items
// stay greyed, over what the mode asks.
constexpr std::array kNotYetBuilt = {ActivateScreenSaver,
                                     CreateAdoptionKit,
                                     GeneralOptions,
                                     ScreenSaverOptions,
                                     Help,
                                     StartupScreens,
                                     About,
                                     GoToToybox,
                                     ImportDogs,
                                     ImportCats};
// The four pet submenus of the Kibo menu wait for the pet menu actions.
constexpr bool kPetSubmenusBuilt = false;

// Unique ids in item order: with one pet and two mice it holds three, and the "Both Mice" item at
// index 1 stands for the last two.
std::vector<int16_t> s_restoreColorsList;

bool NotYetBuilt(uint32_t id) {
    return std::find(kNotYetBuilt.begin(), kNotYetBuilt.end(), id) != kNotYetBuilt.end();
}

// The placeholder takes the first id, so the first real entry overwrites it; with no entry at all
// RemoveFrom erases it.
MenuItem PetSubmenu(const char* text, uint32_t firstId) {
    MenuItem menu = MenuItem::Submenu(text, {MenuItem::Command("(none)", firstId)});
    menu.id = firstId; // names the submenu when it opens
    return menu;
}

// An item whose command is not built stays greyed even when greyed is false, which is why some
// callers pass a plain false. An id absent from the menu is ignored.
void Grey(MenuItem& menu, uint32_t id, bool greyed) {
    if (MenuItem* item = menu.Find(id))
        item->greyed = greyed || NotYetBuilt(id);
}

// The pets on the stage (at most two).
std::vector<OrboSprite*> PetsOnStage() {
    std::array<OrboSprite*, 4> found{};
    const int n = GetAllPets(g_DesktopSprite, found.data(), 2);
    return {found.begin(), found.begin() + std::min(n, 2)};
}

// Item i of a pet submenu, changed in place when it exists, else appended.
MenuItem& PetItem(MenuItem& menu, uint32_t id) {
    for (MenuItem& item : menu.items)
        if (item.id == id && !item.submenu)
            return item;
    // Appending may move the items in memory, so a reference returned earlier must not be used
    // after another call.
    menu.items.push_back(MenuItem::Command("", id));
    return menu.items.back();
}

// Drops the ids from firstId + count upward: when three pets shrink to one in the rename menu,
// 22001 and 22002 go and 22000 stays. Nested submenus are kept whatever their id.
void RemoveFrom(MenuItem& menu, uint32_t firstId, size_t count) {
    std::erase_if(menu.items, [&](const MenuItem& item) {
        return !item.submenu && item.id >= firstId + count;
    });
}

std::string PetText(const LoadInfo& info) {
    return std::string(info.displayName) + " the " + info.kindName;
}

} // namespace

MenuItem MakeMainMenu() {
    // SetMenuStates compares the texts of the four top menus letter for letter, ampersand
    // included, so a text changed here must change there too.
    MenuItem file = MenuItem::Submenu(
        "&File", {MenuItem::Command("&Activate Screen Saver Now", ActivateScreenSaver),
                  MenuItem::Command("&Create Adoption Kit", CreateAdoptionKit),
                  MenuItem::Command("E&xit", Exit)});
    MenuItem options = MenuItem::Submenu(
        "&Options", {MenuItem::Command("&General Options...", GeneralOptions),
                     MenuItem::Command("&Screen Saver Options...", ScreenSaverOptions),
                     MenuItem::Separator(), MenuItem::Command("Cleanup &Playpen", CleanupPlaypen),
                     MenuItem::Command("&Clear Supply Shelf", ClearSupplyShelf)});
    // Index 3 is the cleanup item, as the separator counts as index 2.
    options.items[3].greyed = true; // greyed in the resource
    // The four pet submenus must stay first, because SetMenuStates greys them by position, 0 to 3.
    MenuItem kibo = MenuItem::Submenu(
        "&Kibo",
        {PetSubmenu("Re&name Kibo...", Rename), PetSubmenu("&Return Kibo...", Return),
         PetSubmenu("&Copy Kibo...", Copy), PetSubmenu("Restore &Original Colors", RestoreColors),
         MenuItem::Separator(), MenuItem::Command("Go to &Playpen\tCtrl+P", GoToPlaypen),
         MenuItem::Command("Go to &Adoption\tCtrl+A", GoToAdoption),
         MenuItem::Command("Go to &Toybox\tCtrl+T", GoToToybox),
         MenuItem::Command("Adopt Kibo &Now\tCtrl+N", AdoptNow), MenuItem::Separator(),
         MenuItem::Command("Import Barko 1.0...", ImportDogs),
         MenuItem::Command("Import Mewo 1.0...", ImportCats)});
    MenuItem help =
        MenuItem::Submenu("&Help", {MenuItem::Command("&Help...", Help), MenuItem::Separator(),
                                    MenuItem::Command("&Startup Screens...", StartupScreens),
                                    MenuItem::Separator(), MenuItem::Command("&About...", About)});
    MenuItem bar = MenuItem::Submenu("", {file, options, kibo, help});
    return bar;
}

MenuItem MakeShelfPopupMenu() {
    // The outer menu is only a holder: its item 0 is the menu that ShowShelfPopup shows.
    return MenuItem::Submenu(
        "", {MenuItem::Submenu("", {MenuItem::Command("Cleanup &Playpen", CleanupPlaypen),
                                    MenuItem::Separator(),
                                    MenuItem::Command("&Exit Kibo", ExitKibo)})});
}

std::optional<uint32_t> AcceleratorCommand(int virtualKey) {
    switch (virtualKey) {
    case 'A':
        return GoToAdoption;
    case 'P':
        return GoToPlaypen;
    case 'T':
        return GoToToybox;
    case 'N':
        return AdoptNow;
    default:
        return std::nullopt;
    }
}

void SetMenuStates(MenuItem& menu) {
    const CShlGlobals& shell = *g_ShlGlobals;
    const int mode = shell.shellMode;
    const bool outside = mode != ShellMode::Playpen;
    if (menu.text == "&File") {
        Grey(menu, ActivateScreenSaver, outside);
        Grey(menu, CreateAdoptionKit, false);
    } else if (menu.text == "&Options") {
        Grey(menu, GeneralOptions, false);
        Grey(menu, ScreenSaverOptions, false);
        Grey(menu, CleanupPlaypen, outside);
        // Unlike the cleanup, this stays open in the adoption centre; only the toy box greys it.
        Grey(menu, ClearSupplyShelf, mode == ShellMode::ToyBox);
    } else if (menu.text == "&Kibo") {
        for (int i = 0; i < 4 && i < static_cast<int>(menu.items.size()); ++i)
            menu.items[i].greyed = outside || !kPetSubmenusBuilt;
        Grey(menu, GoToPlaypen, mode == ShellMode::Playpen);
        // The adoption centre is offered from the playpen alone. The toy box asks for the same but
        // stays greyed through NotYetBuilt.
        Grey(menu, GoToAdoption, outside);
        Grey(menu, GoToToybox, outside);
        Grey(menu, AdoptNow, mode != ShellMode::Adoption);
        Grey(menu, ImportCats, outside || shell.runMode == kDogsOnly);
        Grey(menu, ImportDogs, outside || shell.runMode == kCatsOnly);
    } else if (menu.text == "&Help") {
        Grey(menu, Help, false);
        Grey(menu, StartupScreens, false);
        Grey(menu, About, false);
    } else if (menu.submenu && menu.id == RestoreColors) {
        BuildRestoreColorsMenu(menu, RestoreColors);
    } else if (menu.submenu && (menu.id == Rename || menu.id == Return || menu.id == Copy)) {
        BuildAdoptedPetMenu(menu, menu.id);
    }
}

void SetAllMenuStates(MenuItem& bar) {
    // Only the top level is visited: the pet submenus inside "&Kibo" are greyed here but filled
    // when SetMenuStates gets them themselves.
    for (MenuItem& menu : bar.items)
        if (menu.submenu)
            SetMenuStates(menu);
}

void BuildAdoptedPetMenu(MenuItem& menu, uint32_t firstId) {
    const CShlGlobals& shell = *g_ShlGlobals;
    const std::vector<OrboSprite*> onStage = PetsOnStage();
    // A negative size would turn into a huge count in the cast, so it is taken as 0.
    const size_t count = static_cast<size_t>(std::max(shell.adoptedList.GetSize(), 0));
    for (size_t i = 0; i < count; ++i) {
        const LoadInfo& info = shell.adoptedList[static_cast<int>(i)];
        // The id carries the list index: the third adopted pet in the copy menu gets 26002.
        MenuItem& item = PetItem(menu, firstId + static_cast<uint32_t>(i));
        item.text = PetText(info);
        item.checked = info.loadType == kDogLoadType;
        item.picture = item.checked ? MenuPicture::Dog : MenuPicture::Cat;
        item.drawer = &PetItemDrawer();
        item.greyed = std::any_of(onStage.begin(), onStage.end(), [&](OrboSprite* pet) {
            return pet->GetUniqueID() == info.uniqueID;
        });
    }
    RemoveFrom(menu, firstId, count);
}

// Pets come in stage order, and one that is not in the adopted list gets no item. The fields are
// all set again, since a reused item may have stood for a mouse last time.
void BuildRestoreColorsMenu(MenuItem& menu, uint32_t firstId) {
    const CShlGlobals& shell = *g_ShlGlobals;
    s_restoreColorsList.clear();
    uint32_t id = firstId;
    for (OrboSprite* pet : PetsOnStage()) {
        for (int i = 0; i < shell.adoptedList.GetSize(); ++i) {
            const LoadInfo& info = shell.adoptedList[i];
            if (info.uniqueID != pet->GetUniqueID())
                continue;
            s_restoreColorsList.push_back(info.uniqueID);
            MenuItem& item = PetItem(menu, id++);
            item.text = PetText(info);
            item.checked = info.loadType == kDogLoadType;
            item.picture = item.checked ? MenuPicture::Dog : MenuPicture::Cat;
            item.drawer = &PetItemDrawer();
            item.greyed = false;
            break;
        }
    }
    // Done before the mice are added, so an old mouse item beyond the pets goes and PetItem below
    // appends a new one.
    RemoveFrom(menu, firstId, id - firstId);
    std::array<OrboSprite*, 2> mice{};
    const int miceCount = std::min(GetAllMice(g_DesktopSprite, mice.data(), 2), 2);
    if (miceCount > 0) {
        MenuItem& item = PetItem(menu, id);
        item.text = miceCount == 1 ? "Mouse" : "Both Mice";
        item.checked = false;
        item.greyed = false;
        item.picture = MenuPicture::Mouse;
        item.drawer = &PetItemDrawer();
        for (int i = 0; i < miceCount; ++i)
            s_restoreColorsList.push_back(mice[i]->GetUniqueID());
    }
}

const std::vector<int16_t>& RestoreColorsList() {
    return s_restoreColorsList;
}
