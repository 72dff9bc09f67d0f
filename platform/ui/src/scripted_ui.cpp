// Answers are taken strictly in order: a test states the whole conversation, and a prompt it
// did not foresee fails loudly at the prompt (recorded with the answer "unanswered") instead of
// being answered by a guess.
#include "vui/scripted_ui.h"

#include <filesystem>

namespace velmora::ui {

// These names end up in the text of UnansweredPrompt, after "no scripted answer for the" or "the
// script's next answer is for a".
const char *PromptKindName(PromptKind kind) {
    switch (kind) {
    case PromptKind::MessageBox:
        return "message box";
    case PromptKind::Menu:
        return "menu";
    case PromptKind::Dialog:
        return "dialog";
    case PromptKind::SaveFile:
        return "save-file dialog";
    case PromptKind::Help:
        return "help page";
    case PromptKind::ShellOpen:
        return "shell open";
    }
    return "prompt";
}

// ---- The script ---------------------------------------------------------------------------

PromptScript &PromptScript::GetAnswer(Answer answer, std::string expectedText) {
    // The expected text is compared with the box's text, not its caption; an empty one accepts any
    // message box.
    answers_.push_back({PromptKind::MessageBox, std::move(expectedText), answer});
    return *this;
}

PromptScript &PromptScript::Choose(int command) {
    // Command 0 stands for dismissing the menu, which is how DismissMenu uses this method.
    answers_.push_back({PromptKind::Menu, {}, MenuChoice{command, {}}});
    return *this;
}

PromptScript &PromptScript::ChooseText(std::string entryText) {
    // The 0 is a placeholder: a non-empty entryText takes precedence, and PopupMenu looks up the
    // command when the menu is shown.
    answers_.push_back({PromptKind::Menu, {}, MenuChoice{0, std::move(entryText)}});
    return *this;
}

PromptScript &PromptScript::DismissMenu() {
    return Choose(0);
}

PromptScript &PromptScript::SaveAs(std::string path) {
    answers_.push_back({PromptKind::SaveFile, {}, SaveChoice{std::move(path)}});
    return *this;
}

PromptScript &PromptScript::CancelSave() {
    // A SaveChoice without a path means cancel; SaveAs fills the path in.
    answers_.push_back({PromptKind::SaveFile, {}, SaveChoice{}});
    return *this;
}

PromptScript::DialogScript PromptScript::Dialog(std::string expectedTitle) {
    // The answer is queued at once with no steps, and the returned DialogScript appends to it by
    // position. Positions count from the front of answers_, so the steps must be added before any
    // answer is taken, as taking one shifts the rest.
    answers_.push_back({PromptKind::Dialog, std::move(expectedTitle), DialogSteps{}});
    return DialogScript(*this, answers_.size() - 1);
}

PromptScript::DialogScript &PromptScript::DialogScript::Step(DialogStep step) {
    std::get<DialogSteps>(script_.answers_[slot_].value).steps.push_back(std::move(step));
    return *this;
}

PromptScript::DialogScript &PromptScript::DialogScript::SetText(int field, std::string text) {
    return Step({DialogStep::SetText, field, std::move(text), 0});
}
PromptScript::DialogScript &PromptScript::DialogScript::Check(int field, bool checked) {
    return Step({checked ? DialogStep::Check : DialogStep::Uncheck, field, {}, 0});
}
PromptScript::DialogScript &PromptScript::DialogScript::Choose(int field, int index) {
    return Step({DialogStep::Choose, field, {}, index});
}
PromptScript::DialogScript &PromptScript::DialogScript::Press(int field) {
    return Step({DialogStep::Press, field, {}, 0});
}
PromptScript::DialogScript &PromptScript::DialogScript::Help() {
    return Step({DialogStep::Help, 0, {}, 0});
}
PromptScript &PromptScript::DialogScript::Ok() {
    // Queues the same step as TryOk but returns the outer script, which ends the chain of dialog
    // steps.
    Step({DialogStep::Ok, 0, {}, 0});
    return script_;
}
// For an OK the dialog is expected to refuse: the chain goes on, so later steps can correct the
// input. If the dialog does close here, a following step fails in Play.
PromptScript::DialogScript &PromptScript::DialogScript::TryOk() {
    return Step({DialogStep::Ok, 0, {}, 0});
}
PromptScript &PromptScript::DialogScript::Cancel() {
    Step({DialogStep::Cancel, 0, {}, 0});
    return script_;
}
// Ends the chain without queueing a step, for a dialog that an earlier step, such as a button
// press, already closes.
PromptScript &PromptScript::DialogScript::Done() {
    return script_;
}

// ---- Answering ----------------------------------------------------------------------------

void ScriptedUi::Unanswered(std::size_t recordIndex, const std::string &why) {
    // Marks the record before throwing, so the list of shown prompts still tells which one failed.
    // Does not return.
    ShownPrompt &record = shown_[recordIndex];
    record.answer = "unanswered";
    std::string name = std::string(PromptKindName(record.kind));
    if (!record.title.empty()) name += " \"" + record.title + "\"";
    // A box titled "Save" with the text "Replace?" is named: message box "Save": "Replace?".
    // Without a title the text follows the kind directly.
    if (!record.text.empty()) name += (record.title.empty() ? " \"" : ": \"") + record.text + "\"";
    throw UnansweredPrompt("no scripted answer for the " + name + ": " + why);
}

// Checks the front answer against the prompt's kind and, if the answer names one, its exact text.
// Callers add their record to shown_ first and pass its index, so that a failure can be marked
// there. A mismatch throws and leaves the answer in the queue.
PromptScript::Scripted ScriptedUi::Take(PromptKind kind, const std::string &matchText,
                                        std::size_t recordIndex) {
    if (script_.answers_.empty()) Unanswered(recordIndex, "the script has no answer left");
    const PromptScript::Scripted &next = script_.answers_.front();
    if (next.kind != kind)
        Unanswered(recordIndex,
                   std::string("the script's next answer is for a ") + PromptKindName(next.kind));
    if (!next.expected.empty() && next.expected != matchText)
        Unanswered(recordIndex, "the script's next answer expects \"" + next.expected + "\"");
    // Copied before pop_front, which destroys the element that next refers to.
    PromptScript::Scripted taken = next;
    script_.answers_.pop_front();
    return taken;
}

Answer ScriptedUi::MessageBox(const MessageBoxRequest &request) {
    std::size_t record = shown_.size();
    shown_.push_back({PromptKind::MessageBox, request.caption, request.text, {}});
    Answer answer = std::get<Answer>(Take(PromptKind::MessageBox, request.text, record).value);
    std::vector<Answer> buttons = ButtonsOf(request.buttons);
    bool offered = false;
    for (Answer button : buttons)
        offered = offered || button == answer;
    // A scripted answer has to be one a user could give, so Yes for a box with just an OK button
    // fails. The answer has already been taken from the script by then.
    if (!offered)
        Unanswered(record,
                   std::string("the scripted answer ") + AnswerName(answer) + " is not one of its buttons");
    shown_[record].answer = AnswerName(answer);
    return answer;
}

int ScriptedUi::PopupMenu(const Menu &menu, ScreenPoint) {
    std::size_t record = shown_.size();
    shown_.push_back({PromptKind::Menu, {}, menu.Describe(), {}});
    // Menus carry no expected text, so the kind alone is matched; the menu's description is
    // recorded for tests to inspect.
    auto choice = std::get<PromptScript::MenuChoice>(Take(PromptKind::Menu, {}, record).value);
    int command = choice.command;
    if (!choice.entryText.empty()) {
        const MenuEntry *found = nullptr;
        for (const MenuEntry &entry : menu.Entries())
            if (!entry.IsSeparator() && entry.text == choice.entryText) found = &entry;
        if (!found) Unanswered(record, "it has no entry \"" + choice.entryText + "\"");
        command = found->command;
    }
    // Command 0 skips the checks because a menu can be dismissed whatever it holds. Any other
    // command must belong to an entry that is present and not greyed.
    if (command != 0) {
        const MenuEntry *entry = menu.Find(command);
        if (!entry)
            Unanswered(record, "it has no entry with the scripted command " + std::to_string(command));
        if (entry->greyed) Unanswered(record, "the scripted entry \"" + entry->text + "\" is greyed");
    }
    shown_[record].answer = command == 0 ? "dismissed" : std::to_string(command);
    return command;
}

// Drives the dialog through the same User calls for each step and requires the script to fit it
// exactly: steps left over after it has closed fail, and so does a dialog still open after the
// last step.
void ScriptedUi::Play(DialogModel &dialog, const std::vector<DialogStep> &steps, std::size_t recordIndex) {
    try {
        for (const DialogStep &step : steps) {
            if (dialog.Result()) Unanswered(recordIndex, "the dialog ended before the script's steps did");
            switch (step.action) {
            case DialogStep::SetText:
                dialog.UserSetText(step.field, step.text);
                break;
            case DialogStep::Check:
                dialog.UserCheck(step.field, true);
                break;
            case DialogStep::Uncheck:
                dialog.UserCheck(step.field, false);
                break;
            case DialogStep::Choose:
                dialog.UserChoose(step.field, step.index);
                break;
            case DialogStep::Press:
                dialog.UserPress(step.field);
                break;
            case DialogStep::Help:
                dialog.UserHelp();
                break;
            case DialogStep::Ok:
                dialog.UserOk();
                break;
            case DialogStep::Cancel:
                dialog.UserCancel();
                break;
            }
        }
    } catch (const DialogUseError &error) {
        Unanswered(recordIndex, error.what());
    }
    if (!dialog.Result()) Unanswered(recordIndex, "the dialog is still open after the script's steps");
}

DialogResult ScriptedUi::RunDialog(DialogModel &dialog) {
    std::size_t record = shown_.size();
    shown_.push_back({PromptKind::Dialog, dialog.Title(), {}, {}});
    // Taken before Start, so a dialog with the wrong title fails without having been started.
    auto steps = std::get<PromptScript::DialogSteps>(Take(PromptKind::Dialog, dialog.Title(), record).value);
    auto helpBefore = dialog.helpWanted;
    dialog.helpWanted = [this](const std::string &page) { ShowHelp(page); };
    dialog.Start();
    // Prompts the dialog's handlers show are recorded after it; its own record stays where
    // it was shown.
    try {
        Play(dialog, steps.steps, record);
    } catch (...) {
        // The handler is restored on failure too, because the exception may leave the dialog alive
        // in the caller while its callback holds this pointer.
        dialog.helpWanted = helpBefore;
        throw;
    }
    dialog.helpWanted = helpBefore;
    shown_[record].answer = *dialog.Result() == DialogResult::Ok ? "OK" : "Cancel";
    return *dialog.Result();
}

// Declining to replace an existing file returns to the dialog, as on the desktop: the next
// scripted save answer is taken for it.
std::optional<std::string> ScriptedUi::SaveFile(const SaveFileRequest &request) {
    for (;;) {
        // Every round adds a record of its own, so a declined replacement shows up as a save
        // prompt, a message box and a second save prompt.
        std::size_t record = shown_.size();
        shown_.push_back({PromptKind::SaveFile, request.title, request.defaultName, {}});
        auto choice = std::get<PromptScript::SaveChoice>(Take(PromptKind::SaveFile, {}, record).value);
        if (!choice.path) {
            shown_[record].answer = "cancel";
            return std::nullopt;
        }
        std::filesystem::path path(*choice.path);
        // With the default extension "txt", "out/report" becomes "out/report.txt", while
        // "report.v2" stays as it is because ".v2" counts as an extension. This comes before the
        // existence check so that the final name is tested.
        if (!path.has_extension() && !request.defaultExtension.empty())
            path += "." + request.defaultExtension;
        shown_[record].answer = path.string();
        // The question is put through MessageBox and so uses up the next scripted answer, but just
        // when confirmation is requested and the file exists. A test that saves over a file must
        // script both the path and the reply.
        if (request.confirmOverwrite && std::filesystem::exists(path) &&
            MessageBox(OverwriteQuestion(request, path.string())) != Answer::Yes)
            continue;
        return path.string();
    }
}

bool ScriptedUi::ShowHelp(const std::string &pagePath) {
    bool exists = std::filesystem::is_regular_file(pagePath);
    // Takes nothing from the script: help pages and shell opens are recorded with their outcome,
    // and nothing is really opened.
    shown_.push_back({PromptKind::Help, {}, pagePath, exists ? "shown" : "no such page"});
    return exists;
}

bool ScriptedUi::ShellOpen(const std::string &pathOrUrl) {
    bool isUrl = pathOrUrl.find("://") != std::string::npos;
    bool exists = isUrl || std::filesystem::exists(pathOrUrl);
    shown_.push_back({PromptKind::ShellOpen, {}, pathOrUrl, exists ? "opened" : "no such file"});
    return exists;
}

} // namespace velmora::ui
