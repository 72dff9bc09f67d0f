// The prompts of a command-line session: what the control and the add-in would show in windows,
// answered from the command's options. A command says in advance which menu entry the next
// context menu chooses and how the next dialog is filled in; message boxes become lines on
// standard error, and a question is answered through the Confirmation (--yes, a terminal
// prompt, or a refusal).
//
// A session fails when something was refused: an error or warning box (a check of the control
// or the add-in failed), a question not confirmed, a menu entry that is not offered, a dialog
// whose OK was refused or that nobody expected. The first reason is kept for the exit status.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "confirmation.h"
#include "lumbrix/shell/shell_ui.h"
#include "vui/dialog_model.h"
#include "vui/ui_services.h"

namespace velmora::cli {

// The control's offer to create the event identifier list file.
inline constexpr std::string_view kEventIdFileDialogTitle = "Create Event ID List File";

class CommandLineUi final : public ui::UiServices, public lumbrix::ShellUi {
  public:
    explicit CommandLineUi(Confirmation confirmation) : confirmation_(confirmation) {}

    // The next context menu chooses the entry with this text ("New State").
    void ExpectMenu(std::string entryText);
    // The next dialog (titled `title`) is filled in by `fill`, which ends it (usually with UserOk).
    void ExpectDialog(std::string title, std::function<void(ui::DialogModel &)> fill);
    // The next save-file dialog answers this path.
    void ExpectSaveFile(std::string path);
    // The add-in's settings dialog is filled in by `fill`.
    void ExpectSettings(std::function<void(lumbrix::SettingsDialogModel &)> fill);
    void ExpectCodeLineCalculator(std::function<void(lumbrix::IdeServices &)> run);

    bool Failed() const { return failed_; }
    // Everything expected was shown.
    bool AllAnswered() const;
    // Marks the session failed (the first reason is reported; later ones too).
    void Fail(const std::string &reason);

    // ui::UiServices.
    ui::Answer MessageBox(const ui::MessageBoxRequest &request) override;
    int PopupMenu(const ui::Menu &menu, ui::ScreenPoint at) override;
    ui::DialogResult RunDialog(ui::DialogModel &dialog) override;
    std::optional<std::string> SaveFile(const ui::SaveFileRequest &request) override;
    bool ShowHelp(const std::string &pagePath) override;
    bool ShellOpen(const std::string &pathOrUrl) override;

    // lumbrix::ShellUi.
    void ShowError(std::string_view caption, std::string_view text) override;
    void ShowCodeLineCalculator(lumbrix::IdeServices &services) override;
    void ShowSettingsDialog(lumbrix::SettingsDialogModel &dialog) override;
    void ShowAboutBox() override;
    void ShowHelp(std::string_view page) override;

  private:
    struct ExpectedDialog {
        std::string title;
        std::function<void(ui::DialogModel &)> fill;
    };
    Confirmation confirmation_;
    std::deque<std::string> menus_;
    std::deque<ExpectedDialog> dialogs_;
    std::deque<std::string> savePaths_;
    std::function<void(lumbrix::SettingsDialogModel &)> settings_;
    std::function<void(lumbrix::IdeServices &)> calculator_;
    bool failed_ = false;
    int reported_ = 0; // refusals reported so far
};

// Dialog fields found by their caption, as a user finds them on screen: without regard to
// case, "&" and a trailing ":" ignored; the first field whose caption starts with `caption`.
int FieldByCaption(const ui::DialogModel &dialog, std::string_view caption);

} // namespace velmora::cli
