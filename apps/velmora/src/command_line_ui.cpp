// The UI layer's prompts and the add-in's windows, answered from the command's options.
//
// - A command succeeds only when everything it asked for was shown and answered: the menu entry
//   offered and not greyed, the expected dialog opened and closed by OK. An error or warning box, a
//   question not confirmed, an unexpected dialog or an OK that cannot be pressed make it fail
//   (status 1) and nothing is saved; refused requests have changed no document.
// - Dialogs are filled by their field numbers (the dialogs' public constants), the way a user fills
//   the fields on screen, and their handlers run as for a user.
// - The control's offer to create an event identifier list file (when it knows none, "Add Event
//   Handler" posts it) is cancelled unless the command is events-file.
#include "command_line_ui.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "messages.h"

namespace velmora::cli {
namespace {

// A caption or entry text as a user reads it: no "&" mnemonic, no trailing ":" or "...",
// lower case.
std::string Readable(std::string_view text) {
    std::string plain;
    for (char c : text)
        if (c != '&') plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!plain.empty() && (plain.back() == ':' || plain.back() == '.' || plain.back() == ' '))
        plain.pop_back();
    return plain;
}

bool IsQuestion(ui::MessageButtons buttons) {
    return buttons != ui::MessageButtons::Ok && buttons != ui::MessageButtons::RetryCancel;
}

ui::Answer Agreeing(ui::MessageButtons buttons) {
    return buttons == ui::MessageButtons::OkCancel ? ui::Answer::Ok : ui::Answer::Yes;
}

ui::Answer Declining(ui::MessageButtons buttons) {
    switch (buttons) {
    case ui::MessageButtons::YesNo:
        return ui::Answer::No;
    case ui::MessageButtons::Ok:
        return ui::Answer::Ok;
    default:
        return ui::Answer::Cancel;
    }
}

} // namespace

int FieldByCaption(const ui::DialogModel &dialog, std::string_view caption) {
    const std::string wanted = Readable(caption);
    for (const ui::Field &field : dialog.Fields())
        if (field.kind != ui::FieldKind::Label && Readable(field.caption).rfind(wanted, 0) == 0)
            return field.id;
    // A text box is often captioned by the label before it.
    const auto &fields = dialog.Fields();
    for (std::size_t i = 0; i + 1 < fields.size(); ++i)
        if (fields[i].kind == ui::FieldKind::Label && Readable(fields[i].caption).rfind(wanted, 0) == 0 &&
            fields[i + 1].kind != ui::FieldKind::Label)
            return fields[i + 1].id;
    return -1;
}

void CommandLineUi::ExpectMenu(std::string entryText) {
    menus_.push_back(std::move(entryText));
}

void CommandLineUi::ExpectDialog(std::string title, std::function<void(ui::DialogModel &)> fill) {
    dialogs_.push_back({std::move(title), std::move(fill)});
}

void CommandLineUi::ExpectSaveFile(std::string path) {
    savePaths_.push_back(std::move(path));
}

void CommandLineUi::ExpectSettings(std::function<void(lumbrix::SettingsDialogModel &)> fill) {
    settings_ = std::move(fill);
}

void CommandLineUi::ExpectCodeLineCalculator(std::function<void(lumbrix::IdeServices &)> run) {
    calculator_ = std::move(run);
}

bool CommandLineUi::AllAnswered() const {
    return menus_.empty() && dialogs_.empty() && savePaths_.empty() && !settings_ && !calculator_;
}

void CommandLineUi::Fail(const std::string &reason) {
    Report(reason);
    ++reported_;
    failed_ = true;
}

ui::Answer CommandLineUi::MessageBox(const ui::MessageBoxRequest &request) {
    if (IsQuestion(request.buttons)) {
        if (confirmation_.Confirm(request.text)) return Agreeing(request.buttons);
        failed_ = true;
        ++reported_;
        return Declining(request.buttons);
    }
    if (request.icon == ui::MessageIcon::Error || request.icon == ui::MessageIcon::Warning ||
        request.buttons == ui::MessageButtons::RetryCancel) {
        Fail(request.text);
        return Declining(request.buttons);
    }
    Report(request.text);
    ++reported_;
    return ui::Answer::Ok;
}

int CommandLineUi::PopupMenu(const ui::Menu &menu, ui::ScreenPoint) {
    if (menus_.empty()) return 0; // nobody chose anything: the menu is dismissed
    const std::string wanted = Readable(menus_.front());
    menus_.pop_front();
    for (const ui::MenuEntry &entry : menu.Entries()) {
        if (entry.IsSeparator() || Readable(entry.text) != wanted) continue;
        if (entry.greyed) {
            Fail("\"" + entry.text + "\" cannot be chosen for this item now");
            return 0;
        }
        return entry.command;
    }
    Fail("\"" + wanted + "\" is not offered for this item");
    return 0;
}

ui::DialogResult CommandLineUi::RunDialog(ui::DialogModel &dialog) {
    // A dialog may change its title when it is shown (one dialog for an application and a state).
    const std::string shownFirst = dialog.Title();
    dialog.Start();
    const bool expected = !dialogs_.empty() && (Readable(dialogs_.front().title) == Readable(shownFirst) ||
                                                Readable(dialogs_.front().title) == Readable(dialog.Title()));
    if (!expected) {
        // The control offers to create the event identifier list file when it knows none; a
        // command that did not ask for it leaves it for the events-file command.
        if (Readable(dialog.Title()) != Readable(kEventIdFileDialogTitle))
            Fail("the dialog \"" + dialog.Title() + "\" was not expected; nothing was entered in it");
        dialog.UserCancel();
        return ui::DialogResult::Cancel;
    }
    ExpectedDialog answer = std::move(dialogs_.front());
    dialogs_.pop_front();
    const int reportedBefore = reported_;
    try {
        answer.fill(dialog);
    } catch (const ui::DialogUseError &error) {
        Fail(dialog.Title() + ": " + error.what());
    }
    if (!dialog.Result()) {
        // OK was refused (its message is out already) or could not be pressed: the user gives up.
        if (reported_ == reportedBefore)
            Report("\"" + dialog.Title() + "\" does not take what was entered: its OK cannot be pressed");
        failed_ = true;
        dialog.UserCancel();
    }
    return dialog.Result().value_or(ui::DialogResult::Cancel);
}

std::optional<std::string> CommandLineUi::SaveFile(const ui::SaveFileRequest &request) {
    if (savePaths_.empty()) {
        Fail("no file was given for \"" + request.title + "\"");
        return std::nullopt;
    }
    std::string path = savePaths_.front();
    savePaths_.pop_front();
    return path; // the command asked for this file: no question about replacing it
}

bool CommandLineUi::ShowHelp(const std::string &pagePath) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(pagePath, ignored)) return false;
    Report("help: " + pagePath);
    return true;
}

bool CommandLineUi::ShellOpen(const std::string &pathOrUrl) {
    Report("open: " + pathOrUrl);
    return true;
}

void CommandLineUi::ShowError(std::string_view caption, std::string_view text) {
    (void)caption;
    Fail(std::string(text));
}

void CommandLineUi::ShowCodeLineCalculator(lumbrix::IdeServices &services) {
    if (!calculator_) return;
    auto run = std::move(calculator_);
    calculator_ = nullptr;
    run(services);
}

void CommandLineUi::ShowSettingsDialog(lumbrix::SettingsDialogModel &dialog) {
    if (!settings_) {
        dialog.PressCancel();
        return;
    }
    auto fill = std::move(settings_);
    settings_ = nullptr;
    fill(dialog);
    if (dialog.GetOutcome() == lumbrix::SettingsDialogModel::Outcome::Open) {
        failed_ = true;
        dialog.PressCancel();
    }
}

void CommandLineUi::ShowAboutBox() {
    Report(std::string(lumbrix::AboutBox::kVersionLine));
}

void CommandLineUi::ShowHelp(std::string_view page) {
    ShowHelp(std::string(page));
}

} // namespace velmora::cli
