#include "vui/menu.h"

namespace velmora::ui {

Menu &Menu::add(std::string_view text, int command, bool greyed) {
    entries_.push_back(MenuEntry{std::string(text), command, greyed});
    return *this;
}

Menu &Menu::separator() {
    entries_.push_back(MenuEntry{});
    return *this;
}

const MenuEntry *Menu::find(int command) const {
    for (const MenuEntry &entry : entries_)
        if (!entry.isSeparator() && entry.command == command) return &entry;
    return nullptr;
}

std::string Menu::describe() const {
    std::string text;
    for (const MenuEntry &entry : entries_) {
        if (!text.empty()) text += '|';
        text += entry.isSeparator() ? std::string("-") : entry.text + (entry.greyed ? " (greyed)" : "");
    }
    return text;
}

} // namespace velmora::ui
