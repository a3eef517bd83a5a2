#pragma once
// The program's menus as data: the main window's menu bar and the popup menus it shows.
// The shell builds, fills and greys them; the main window draws them over its picture with
// Dear ImGui and tells the shell through a MenuHost what the user does with them.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Pictures a menu item may show before its text.
enum class MenuPicture : uint8_t { None, Dog, Cat, Mouse };

struct MenuItem {
    std::string text; // "&" marks the access key; a tab sets off the shortcut's text
    uint32_t id = 0;  // the command a choice sends; 0 for separators and submenus
    bool separator = false;
    bool submenu = false; // items holds what it opens, possibly nothing
    bool greyed = false;
    bool checked = false;
    MenuPicture picture = MenuPicture::None;
    bool runAway = false; // a pet item whose pet ran away: marked in red while selected
    // ---- paint ----
    // A colour swatch drawn in place of text: its shades (0xRRGGBB), left to right; checked
    // marks the requester's current colour.
    std::vector<uint32_t> swatch;
    std::vector<MenuItem> items;

    static MenuItem Command(std::string text, uint32_t id) {
        MenuItem item;
        item.text = std::move(text);
        item.id = id;
        return item;
    }
    static MenuItem Separator() {
        MenuItem item;
        item.separator = true;
        return item;
    }
    static MenuItem Submenu(std::string text, std::vector<MenuItem> items) {
        MenuItem item;
        item.text = std::move(text);
        item.submenu = true;
        item.items = std::move(items);
        return item;
    }
    // The item with this command id among items and their submenus; null when none.
    MenuItem* Find(uint32_t command);
};

// What the main window asks of the shell and tells it about its menus; called on the window
// thread while a frame is shown.
class MenuHost {
public:
    virtual ~MenuHost() = default;
    // The menu bar to show; null for none.
    virtual MenuItem* MenuBar() = 0;
    // A submenu is about to open: the host sets its items' states and may fill it.
    virtual void MenuOpening(MenuItem& menu) = 0;
    // The first menu opened (true) or the last one closed (false).
    virtual void MenusOpen(bool open) = 0;
    // The user chose the item with this command id.
    virtual void MenuChosen(uint32_t command) = 0;
};

// The host of the main window's menus (not owned); null when the window shows none.
void SetMenuHost(MenuHost* host);
MenuHost* TheMenuHost();

// Shows menu as a popup menu at x, y of the main window's client area (its top edge centred
// there, or its top-left corner) from the next frame, until a choice or a click elsewhere
// closes it. The menu must live until then.
void ShowPopupMenu(MenuItem* menu, int x, int y, bool centred = false);
// The popup menu shown, or asked to be shown; null when none.
const MenuItem* ShownPopupMenu();
// The menus took the last mouse events (the pointer is over them or one is open): the
// window records none of them.
bool MenusTakeMouse();

// The text to show for an item: the access-key marks dropped ("&&" stays one "&"), the
// shortcut's text after the tab given apart.
std::string MenuLabel(const std::string& text, std::string* shortcut = nullptr);

} // namespace platform
