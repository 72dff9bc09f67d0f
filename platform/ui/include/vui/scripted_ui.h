// The UI services without windows: every prompt shown is recorded, and answered from a script
// given in advance, in order. A prompt the script does not answer (nothing left, or the next
// answer is for another kind of prompt or another prompt) throws UnansweredPrompt naming it;
// nothing ever waits for a user. Help pages and shell opens need no answer: they are recorded
// and succeed when the file exists (a URL always does).
#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "vui/dialog_model.h"
#include "vui/ui_services.h"

namespace velmora::ui {

class UnansweredPrompt : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class PromptKind { MessageBox, Menu, Dialog, SaveFile, Help, ShellOpen };
const char *PromptKindName(PromptKind kind);

// One prompt as it was shown and answered.
struct ShownPrompt {
    PromptKind kind;
    std::string title{};  // message box caption, dialog title, save dialog title
    std::string text{};   // message box text, menu entries (Menu::describe), page or path
    std::string answer{}; // "Yes", the command number, "OK", the chosen path, "cancel"...
};

// A user action inside a scripted dialog.
struct DialogStep {
    enum Action { SetText, Check, Uncheck, Choose, Press, Help, Ok, Cancel } action;
    int field = 0;
    std::string text;
    int index = 0;
};

class PromptScript {
  public:
    // Each answer may name what it expects (the message box text, the dialog title, an entry's
    // text): when the prompt shown differs, it is unanswered.
    PromptScript &GetAnswer(Answer answer, std::string expectedText = {});
    PromptScript &Choose(int command);
    PromptScript &ChooseText(std::string entryText);
    PromptScript &DismissMenu();
    PromptScript &SaveAs(std::string path);
    PromptScript &CancelSave();

    // A dialog: steps played in order; the last should end it (Ok() or Cancel()).
    class DialogScript {
      public:
        DialogScript &SetText(int field, std::string text);
        DialogScript &Check(int field, bool checked = true);
        DialogScript &Choose(int field, int index);
        DialogScript &Press(int field);
        DialogScript &Help();
        PromptScript &Ok();
        // OK that the dialog may refuse (it stays open): the steps go on. The prompts the
        // dialog shows meanwhile take the script's next answers, after this dialog's.
        DialogScript &TryOk();
        PromptScript &Cancel();
        // Ends the steps without closing: for dialogs a pressed button closes itself.
        PromptScript &Done();

      private:
        friend class PromptScript;
        DialogScript(PromptScript &script, std::size_t slot) : script_(script), slot_(slot) {}
        DialogScript &Step(DialogStep step);
        PromptScript &script_;
        std::size_t slot_;
    };
    DialogScript Dialog(std::string expectedTitle = {});

    bool empty() const { return answers_.empty(); }
    std::size_t Left() const { return answers_.size(); }

  private:
    friend class ScriptedUi;
    struct MenuChoice {
        int command = 0;
        std::string entryText;
    };
    struct SaveChoice {
        std::optional<std::string> path;
    };
    struct DialogSteps {
        std::vector<DialogStep> steps;
    };
    struct Scripted {
        PromptKind kind;
        std::string expected;
        std::variant<Answer, MenuChoice, SaveChoice, DialogSteps> value;
    };
    std::deque<Scripted> answers_;
};

class ScriptedUi final : public UiServices {
  public:
    PromptScript &Script() { return script_; }
    const std::vector<ShownPrompt> &Shown() const { return shown_; }
    void ClearShown() { shown_.clear(); }

    Answer MessageBox(const MessageBoxRequest &request) override;
    int PopupMenu(const Menu &menu, ScreenPoint at) override;
    DialogResult RunDialog(DialogModel &dialog) override;
    std::optional<std::string> SaveFile(const SaveFileRequest &request) override;
    bool ShowHelp(const std::string &pagePath) override;
    bool ShellOpen(const std::string &pathOrUrl) override;

  private:
    PromptScript::Scripted Take(PromptKind kind, const std::string &matchText, std::size_t recordIndex);
    [[noreturn]] void Unanswered(std::size_t recordIndex, const std::string &why);
    void Play(DialogModel &dialog, const std::vector<DialogStep> &steps, std::size_t recordIndex);

    PromptScript script_;
    std::vector<ShownPrompt> shown_;
};

} // namespace velmora::ui
