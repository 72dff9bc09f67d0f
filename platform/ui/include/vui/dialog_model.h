// A modal dialog as a model: its fields with their values and enabled and checked state, the
// dialog's handlers, and the help topic F1 shows. A backend shows it (QtUi binds a QDialog to
// it; ScriptedUi plays a script's user actions on it); either way every user action goes
// through the user* calls here, so both behave the same.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vui/ui_services.h"

namespace velmora::ui {

enum class FieldKind {
    Label,  // text only
    Text,   // one line of text
    Check,  // a check box
    Radio,  // a radio button; radios of one group exclude each other
    Choice, // a drop-down list of items
    Button, // a push button; pressing it calls onCommand
};

struct Field {
    int id = 0;
    FieldKind kind = FieldKind::Label;
    std::string caption{}; // label shown beside or on the field
    std::string text{};    // the value of a Text field
    bool enabled = true;
    bool checked = false;
    int group = 0;                    // radios' group
    std::vector<std::string> items{}; // a Choice's items
    int current = -1;                 // a Choice's selected item
    bool editable = false;            // a Choice with an edit field: `text` is what it shows
    int caret = -1;                   // where a Text field's caret goes; -1: the view decides
};

// A user action on a field that its state does not allow (disabled, wrong kind, no such id).
class DialogUseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class DialogModel {
  public:
    explicit DialogModel(std::string title, std::string helpPage = {});

    const std::string &Title() const { return title_; }
    void SetTitle(std::string title);
    // The help page F1 shows (a path made with HelpPage()); empty: F1 does nothing.
    const std::string &HelpPage() const { return helpPage_; }

    Field &Add(Field field);
    const std::vector<Field> &Fields() const { return fields_; }
    const Field &GetField(int id) const; // throws DialogUseError for an unknown id
    bool HasField(int id) const;

    // The dialog's own changes (from its handlers); a bound view follows them.
    void SetText(int id, std::string_view text);
    void SetEnabled(int id, bool enabled);
    void SetChecked(int id, bool checked);
    void SetItems(int id, std::vector<std::string> items, int current = -1);
    void SetCurrent(int id, int current);
    // Puts a Text field's caret at a character position (the view clamps it to the text).
    void SetCaret(int id, int position);

    // The dialog's own buttons and focus. A disabled OK cannot be pressed (UserOk does
    // nothing); without Cancel, neither the Escape key nor the window's close button ends the
    // dialog. The focus field is where the view puts the keyboard focus (0: the view decides).
    bool OkEnabled() const { return okEnabled_; }
    void SetOkEnabled(bool enabled);
    bool CancelAllowed() const { return cancelAllowed_; }
    void SetCancelAllowed(bool allowed);
    int Focus() const { return focus_; }
    void SetFocus(int id);

    // Handlers. onInit runs when the dialog is shown; onChange after the user changed a field's
    // value; onCommand when the user pressed a Button field; onOk decides whether OK closes the
    // dialog (false keeps it open); onCancel runs when the dialog is cancelled.
    std::function<void(DialogModel &)> onInit;
    std::function<void(DialogModel &, int id)> onChange;
    std::function<void(DialogModel &, int id)> onCommand;
    std::function<bool(DialogModel &)> onOk;
    std::function<void(DialogModel &)> onCancel;

    // What the user does. Each throws DialogUseError when the field does not allow it. Text is
    // typed into a Text field or the edit field of an editable Choice.
    void Start(); // the dialog is shown: onInit
    void UserSetText(int id, std::string_view text);
    void UserCheck(int id, bool checked);
    void UserChoose(int id, int index);
    void UserPress(int id);
    void UserOk();
    void UserCancel();
    void UserHelp(); // F1

    // Handlers may end the dialog themselves (a button that closes it).
    void end(DialogResult result);
    std::optional<DialogResult> Result() const { return result_; }

    // Hooks of the backend showing the dialog: a field changed (the view updates it), help
    // wanted (the backend shows the page), the dialog ended.
    std::function<void(int id)> fieldChanged;
    std::function<void()> dialogChanged; // title, OK, Cancel or focus
    std::function<void(const std::string &page)> helpWanted;
    std::function<void(DialogResult)> ended;

  private:
    Field &MutableField(int id);
    Field &UsableField(int id, FieldKind kind, const char *action);
    void Changed(int id);
    void DialogStateChanged();

    std::string title_, helpPage_;
    std::vector<Field> fields_;
    std::optional<DialogResult> result_;
    bool okEnabled_ = true;
    bool cancelAllowed_ = true;
    int focus_ = 0;
};

} // namespace velmora::ui
