// The prompts of a host that has none to offer: nothing can be asked of a user, so every
// message box becomes a line in the output pane ("caption: text") answered with its safe
// choice (OK alone, otherwise the last button: Cancel or No); menus and dialogs are dismissed,
// the save-file dialog cancelled, help and the shell's "open" refused.
#pragma once

#include <functional>
#include <string_view>

#include "vui/ui_services.h"

namespace velmora::ramulo::shell {

class PaneUi final : public velmora::ui::UiServices {
  public:
    explicit PaneUi(std::function<void(std::string_view line)> write) : write_(std::move(write)) {}

    velmora::ui::Answer MessageBox(const velmora::ui::MessageBoxRequest &request) override;
    int PopupMenu(const velmora::ui::Menu &, velmora::ui::ScreenPoint) override { return 0; }
    velmora::ui::DialogResult RunDialog(velmora::ui::DialogModel &) override {
        return velmora::ui::DialogResult::Cancel;
    }
    std::optional<std::string> SaveFile(const velmora::ui::SaveFileRequest &) override {
        return std::nullopt;
    }
    bool ShowHelp(const std::string &) override { return false; }
    bool ShellOpen(const std::string &) override { return false; }

  private:
    std::function<void(std::string_view)> write_;
};

} // namespace velmora::ramulo::shell
