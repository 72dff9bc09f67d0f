// The dialogs' shared texts. Check messages whose caption is not given use the control's caption
// "Ramulo", the depth limit's box too; the field that keeps the focus is the one the check found
// wrong.
#include "ramulo/dialogs/dialog_texts.h"

#include "vui/help_topics.h"

namespace velmora::ramulo::dialogs {

void ShowError(velmora::ui::UiServices &ui, std::string_view text, std::string_view caption) {
    velmora::ui::MessageBoxRequest box;
    box.text = std::string(text);
    box.caption = std::string(caption);
    box.icon = velmora::ui::MessageIcon::Error;
    box.buttons = velmora::ui::MessageButtons::Ok;
    ui.MessageBox(box);
}

bool HasBlank(std::string_view text) {
    return text.find_first_of(" \t") != std::string_view::npos;
}

std::string TrimmedText(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNamePart(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

NameFault CheckName(std::string_view name) {
    if (name.empty() || !IsNameStart(name.front())) return NameFault::FirstCharacter;
    for (char c : name.substr(1))
        if (!IsNamePart(c)) return NameFault::LaterCharacter;
    return NameFault::None;
}

std::string HelpPageFor(std::string_view helpFolder, std::string_view topic) {
    if (helpFolder.empty()) return {};
    return velmora::ui::HelpPage(helpFolder, topic);
}

} // namespace velmora::ramulo::dialogs
