// What Save needs from the desktop (save_interfaces.h) on the UI layer's services: the save-file
// dialog, the shell's "open" and the message boxes of whichever backend the host chose (the Qt
// windows, or a script's answers).
//
// The calculator asks before it replaces a file and checks the chosen folder itself, so the
// save-file dialog is told not to ask: the user would otherwise be asked twice.
#pragma once

#include <vector>

#include "lumbrix/linecount/save_interfaces.h"
#include "vui/ui_services.h"

namespace velmora::lumbrix::linecount {

// "Text file|*.txt||": pairs of a description and its patterns (separated by ";"), each
// ended by "|"; an empty description ends the list.
std::vector<ui::FileFilter> FileFilters(std::string_view filter);

class UiSaveDialogs final : public SaveFilePrompt, public ShellOpen, public MessageBoxes {
  public:
    explicit UiSaveDialogs(ui::UiServices &ui) : ui_(ui) {}

    std::optional<std::string> AskSavePath(const SaveFileRequest &request) override;
    bool Open(const std::string &path) override;
    void ShowError(std::string_view caption, std::string_view text) override;
    bool AskYesNo(std::string_view caption, std::string_view text) override;

  private:
    ui::UiServices &ui_;
};

} // namespace velmora::lumbrix::linecount
