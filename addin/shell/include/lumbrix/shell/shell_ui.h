// The windows the add-in's commands open: the code line calculator, the settings dialog, the
// help and the about box, and the message boxes of its requests. The add-in makes its own Qt
// windows while a widgets application runs; a host that wants others (the command line answers
// prompts from its options) sets its implementation through LumbrixSetShellUi before it connects
// the add-in.
#pragma once

#include <string_view>

#include "lumbrix/services/user_messages.h"
#include "lumbrix/settings/settings_dialog_model.h"

namespace velmora::lumbrix {

class IdeServices;

struct AboutBox {
    static constexpr std::string_view kCaption = "About UML Velmora";
    static constexpr std::string_view kVersionLine = "UML Velmora V7.2";
    static constexpr std::string_view kDescription =
        "Velmora designs event-driven C and C++ programs as hierarchical state machines and keeps "
        "their source files in step with the tree.";
};

class ShellUi : public UserMessages {
  public:
    // Each runs modally and returns when the window has closed.
    virtual void ShowCodeLineCalculator(IdeServices &services) = 0;
    // Runs the dialog until its outcome is no longer Open.
    virtual void ShowSettingsDialog(SettingsDialogModel &dialog) = 0;
    virtual void ShowAboutBox() = 0;
    // Shows a help page (a file path), or nothing when the path names no file.
    virtual void ShowHelp(std::string_view page) = 0;
};

// The process's add-in windows; nothing until the host sets them.
void SetShellUi(ShellUi *ui);
ShellUi *CurrentShellUi();

} // namespace velmora::lumbrix
