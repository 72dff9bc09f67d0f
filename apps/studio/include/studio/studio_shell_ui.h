// The windows the add-in's commands open, on the Studio's Qt windows: its message boxes, the
// settings dialog, the help page in the help viewer and the about box. The host hands this to
// the loaded add-in through the library's exported LumbrixSetShellUi.
#pragma once

#include <functional>

#include "shell_ui.h"

namespace velmora::ui {
class UiServices;
}
class QWidget;

namespace velmora::studio {

class StudioShellUi final : public lumbrix::ShellUi {
  public:
    StudioShellUi(ui::UiServices &prompts, QWidget *owner, std::function<void()> about)
        : prompts_(prompts), owner_(owner), about_(std::move(about)) {}

    void showError(std::string_view caption, std::string_view text) override;
    void showCodeLineCalculator(lumbrix::IdeServices &services) override;
    void showSettingsDialog(lumbrix::SettingsDialogModel &dialog) override;
    void showAboutBox() override;
    void showHelp(std::string_view page) override;

  private:
    ui::UiServices &prompts_;
    QWidget *owner_;
    std::function<void()> about_;
};

// Gives the add-in library that is loaded under `soname` its windows (null takes them back);
// false when no such library is loaded or it has no such entry.
bool handShellUiToAddIn(const char *soname, lumbrix::ShellUi *ui);

} // namespace velmora::studio
