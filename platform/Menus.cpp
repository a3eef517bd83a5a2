/*
 * Looks up menu items by command and splits an item's text into label and shortcut.
 */
#include "platform/Menus.h"

namespace platform {

// Searches depth first, and the first match wins. Separators and submenu headings are passed over,
// so their id of 0 never matches.
MenuItem* MenuItem::Find(uint32_t command) {
    for (MenuItem& item : items) {
        if (!item.submenu && !item.separator && item.id == command)
            return &item;
        if (MenuItem* inner = item.Find(command))
            return inner;
    }
    return nullptr;
}

// "&Save\tCtrl+S" gives "Save" and "Ctrl+S"; a lone "&" at the end is dropped.
std::string MenuLabel(const std::string& text, std::string* shortcut) {
    std::string label;
    size_t i = 0;
    for (; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                label += text[++i];
            continue;
        }
        label += text[i];
    }
    if (shortcut)
        *shortcut = i < text.size() ? text.substr(i + 1) : std::string();
    return label;
}

} // namespace platform
