// The calculator's prompts on the UI layer. The calculator asks before it replaces a file (with the
// calculator's caption) and checks the folder itself, so the UI layer's save-file dialog is asked
// with confirmOverwrite off: the user is asked once, not twice.
#include "lumbrix/linecount_view/ui_save_dialogs.h"

namespace velmora::lumbrix::linecount {
namespace {

// The next piece up to a "|" (or the rest), taken off the front.
std::string_view TakePiece(std::string_view &text) {
    const std::size_t bar = text.find('|');
    const std::string_view piece = text.substr(0, bar);
    text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
    return piece;
}

std::vector<std::string> PatternsOf(std::string_view patterns) {
    std::vector<std::string> list;
    while (!patterns.empty()) {
        const std::size_t semicolon = patterns.find(';');
        const std::string_view pattern = patterns.substr(0, semicolon);
        if (!pattern.empty()) list.emplace_back(pattern);
        if (semicolon == std::string_view::npos) break;
        patterns.remove_prefix(semicolon + 1);
    }
    return list;
}

} // namespace

std::vector<ui::FileFilter> FileFilters(std::string_view filter) {
    std::vector<ui::FileFilter> filters;
    while (!filter.empty()) {
        const std::string_view description = TakePiece(filter);
        if (description.empty()) break;
        filters.push_back({std::string(description), PatternsOf(TakePiece(filter))});
    }
    return filters;
}

std::optional<std::string> UiSaveDialogs::AskSavePath(const SaveFileRequest &request) {
    ui::SaveFileRequest dialog;
    dialog.title = request.title;
    dialog.folder = request.initialFolder;
    dialog.defaultName = request.defaultName;
    dialog.defaultExtension = request.defaultExtension;
    dialog.filters = FileFilters(request.filter);
    dialog.confirmOverwrite = false; // the calculator asks itself
    return ui_.SaveFile(dialog);
}

bool UiSaveDialogs::Open(const std::string &path) {
    return ui_.ShellOpen(path);
}

void UiSaveDialogs::ShowError(std::string_view caption, std::string_view text) {
    ui_.MessageBox(
        {std::string(text), std::string(caption), ui::MessageIcon::Error, ui::MessageButtons::Ok, 0});
}

bool UiSaveDialogs::AskYesNo(std::string_view caption, std::string_view text) {
    const ui::Answer answer = ui_.MessageBox(
        {std::string(text), std::string(caption), ui::MessageIcon::Question, ui::MessageButtons::YesNo, 1});
    return answer == ui::Answer::Yes;
}

} // namespace velmora::lumbrix::linecount
