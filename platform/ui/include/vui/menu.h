// A popup menu: entries with a command, separators, greyed entries. Showing it answers the
// command of the chosen entry, or 0 when the menu was dismissed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::ui {

struct MenuEntry {
    std::string text; // empty for a separator
    int command = 0;
    bool greyed = false;

    bool IsSeparator() const { return text.empty(); }
};

class Menu {
  public:
    Menu &Add(std::string_view text, int command, bool greyed = false);
    Menu &Separator();

    const std::vector<MenuEntry> &Entries() const { return entries_; }
    // The entry of a command, or nullptr.
    const MenuEntry *Find(int command) const;
    // The entries in one line for records and errors: "New State|Set As Default (greyed)|-|...".
    std::string Describe() const;

  private:
    std::vector<MenuEntry> entries_;
};

} // namespace velmora::ui
