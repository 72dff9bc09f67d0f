// What Save needs from the desktop, as small interfaces the UI layer implements (the Qt dialogs,
// or scripted answers in tests and on the command line).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::lumbrix::linecount {

// The save dialog's settings.
struct SaveFileRequest {
    std::string title;
    std::string filter; // "Description|*.ext||" pairs, as the dialog's filter string
    std::string initialFolder;
    std::string defaultName;      // the name the dialog starts with; may be a full path
    std::string defaultExtension; // without the dot
};

class SaveFilePrompt {
  public:
    virtual ~SaveFilePrompt() = default;
    // Shows the save dialog; the chosen path, or nothing when the user cancels or closes it.
    // The caller adds the default extension to a name without one, checks the folder and asks
    // before replacing an existing file, so the dialog itself asks none of that.
    virtual std::optional<std::string> AskSavePath(const SaveFileRequest &request) = 0;
};

class ShellOpen {
  public:
    virtual ~ShellOpen() = default;
    // The desktop's "open" action on the file, in a normal window; false when it failed.
    virtual bool Open(const std::string &path) = 0;
};

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // A message with the error icon and an OK button.
    virtual void ShowError(std::string_view caption, std::string_view text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(std::string_view caption, std::string_view text) = 0;
};

} // namespace velmora::lumbrix::linecount
