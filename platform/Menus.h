#pragma once
// The program's menus as data: the main window's menu bar and the popup menus it shows.
// The shell builds, fills and greys them; the main window draws them over its picture with
// Dear ImGui and tells the shell through a MenuHost what the user does with them.

#include "platform/Presenter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class MenuItemDrawer;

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
    // A colour swatch's shades (0x00RRGGBB), left to right, that its drawer shows
    // (platform/MenuSwatch.h); checked marks the requester's current colour.
    std::vector<uint32_t> swatch;
    std::vector<MenuItem> items;
    // Draws the item in place of its text (an owner-drawn item); not owned.
    MenuItemDrawer* drawer = nullptr;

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

// ---- program-drawn items ----
// A small picture for a program-drawn item: 0xAARRGGBB pixels, top row first; an alpha of
// 0 lets the item show through.
struct MenuImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// What a program-drawn item draws on, in pixels from the item's top-left corner, and the
// sizes of the menus' text and marks. Colours are 0x00RRGGBB.
class MenuCanvas {
public:
    virtual ~MenuCanvas() = default;
    virtual int TextWidth(std::string_view text) const = 0;
    virtual int TextHeight() const = 0;
    // The height of a menu bar row, the plain item's height.
    virtual int RowHeight() const = 0;
    // The room kept left of an item's text for its check mark.
    virtual int CheckWidth() const = 0;

    virtual void Fill(const PresentRect& rect, uint32_t colour) = 0;
    // The picture's pixels that are not see-through, in their own colours or, given a tint,
    // all in the tint.
    virtual void Picture(int x, int y, const MenuImage& image,
                         std::optional<uint32_t> tint = std::nullopt) = 0;
    // One line of text, its top-left corner at x, y.
    virtual void Text(int x, int y, std::string_view text, uint32_t colour) = 0;
    // Darkens every other pixel of the area, as a greyed item under the pointer shows.
    virtual void Shade(const PresentRect& rect) = 0;
};

struct MenuItemSize {
    int width = 0;
    int height = 0;
};

// Measures and draws the items that carry it. The menus still handle the item's choosing:
// a greyed item can be pointed at but not chosen.
class MenuItemDrawer {
public:
    virtual ~MenuItemDrawer() = default;
    virtual MenuItemSize Measure(const MenuItem& item, const MenuCanvas& canvas) = 0;
    // Draws the whole item over an area of size (its width may exceed what Measure asked
    // for, as a menu is as wide as its widest item); selected while the pointer is on it.
    virtual void Draw(const MenuItem& item, MenuCanvas& canvas, MenuItemSize size,
                      bool selected) = 0;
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
