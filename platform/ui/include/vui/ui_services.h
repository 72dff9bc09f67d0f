// The UI layer's prompts and outside actions, used by the control and the add-in only through
// this interface. Backends: QtUi (real windows) and ScriptedUi (answers from a script, every
// prompt recorded: tests and the command line).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vui/menu.h"

namespace velmora::ui {

class DialogModel;

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct MessageBoxRequest {
    std::string text{};
    std::string caption{};
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    int defaultButton = 0; // index into the buttons, left to right
};

// The buttons of a button set, left to right.
std::vector<Answer> ButtonsOf(MessageButtons buttons);
const char *AnswerName(Answer answer);

struct SaveFileRequest;
// The question a save-file dialog asks before it replaces an existing file.
MessageBoxRequest OverwriteQuestion(const SaveFileRequest &request, const std::string &path);

struct FileFilter {
    std::string description{};           // "Text files"
    std::vector<std::string> patterns{}; // "*.txt"
};

struct SaveFileRequest {
    std::string title{};
    std::string folder{};           // where the dialog starts; empty: the working folder
    std::string defaultName{};      // proposed file name
    std::string defaultExtension{}; // added to a chosen name without one ("txt", no dot)
    std::vector<FileFilter> filters{};
    bool confirmOverwrite = true; // ask before an existing file is chosen
};

enum class DialogResult { Ok, Cancel };

struct ScreenPoint {
    int x = 0, y = 0;
};

class UiServices {
  public:
    virtual ~UiServices() = default;

    virtual Answer MessageBox(const MessageBoxRequest &request) = 0;
    // The chosen entry's command, 0 when the menu was dismissed.
    virtual int PopupMenu(const Menu &menu, ScreenPoint at) = 0;
    // Runs the dialog modally until its model ends it.
    virtual DialogResult RunDialog(DialogModel &dialog) = 0;
    // The chosen path (with the default extension added when it had none), none on cancel.
    virtual std::optional<std::string> SaveFile(const SaveFileRequest &request) = 0;
    // Shows an HTML page of the help (see help_topics.h); false when there is no such page.
    virtual bool ShowHelp(const std::string &pagePath) = 0;
    // The shell's "open" of a file or URL with the desktop's program for it.
    virtual bool ShellOpen(const std::string &pathOrUrl) = 0;
};

} // namespace velmora::ui
