// The add-in's own windows on the desktop: the Code Line Calculator dialog, the settings
// dialog, the about box, the help viewer and the message boxes, all on the UI layer's Qt
// backend. The add-in shows them when the host gave it no windows of its own and runs a Qt
// widgets application; a host that wants other windows (the command line's answers) sets them
// with LumbrixSetShellUi.
//
// Dialogs and message boxes open over the window that is active when they are asked for (the
// IDE's, or the dialog a message belongs to). The help viewer is one window kept for as long
// as these windows are, so that a page asked for from a dialog stays open after the dialog.
#pragma once

#include <memory>

#include "lumbrix/shell/shell_ui.h"
#include "vui/qt_ui.h"

namespace velmora::lumbrix {

class QtShellUi final : public ShellUi {
  public:
    // `openExternally` is how a saved line count goes to the desktop's program for it (the
    // UI layer's default when empty).
    explicit QtShellUi(std::function<bool(const std::string &)> openExternally = {});
    ~QtShellUi() override;

    void ShowError(std::string_view caption, std::string_view text) override;
    void ShowCodeLineCalculator(IdeServices &services) override;
    void ShowSettingsDialog(SettingsDialogModel &dialog) override;
    void ShowAboutBox() override;
    void ShowHelp(std::string_view page) override;

  private:
    class Prompts;

    std::function<bool(const std::string &)> openExternally_;
    ui::QtUi help_; // owns the help viewer
};

// The desktop windows when a Qt widgets application runs; nothing otherwise.
std::unique_ptr<ShellUi> MakeDesktopWindows();

} // namespace velmora::lumbrix
