/*
 * Builds a list of menu entries through chained calls, finds them by command and writes them out
 * as a line of text.
 */
#include "vui/menu.h"

namespace velmora::ui {

Menu &Menu::Add(std::string_view text, int command, bool greyed) {
    entries_.push_back(MenuEntry{std::string(text), command, greyed});
    return *this;
}

Menu &Menu::Separator() {
    entries_.push_back(MenuEntry{});
    return *this;
}

const MenuEntry *Menu::Find(int command) const {
    // If a command was added twice, the first entry wins. Separators are skipped, so their command
    // value never matches.
    for (const MenuEntry &entry : entries_)
        if (!entry.IsSeparator() && entry.command == command) return &entry;
    return nullptr;
}

// Open, a separator and a greyed Save give "Open|-|Save (greyed)".
std::string Menu::Describe() const {
    std::string text;
    for (const MenuEntry &entry : entries_) {
        if (!text.empty()) text += '|';
        text += entry.IsSeparator() ? std::string("-") : entry.text + (entry.greyed ? " (greyed)" : "");
    }
    return text;
}

} // namespace velmora::ui
