/*
 * Keeps the state of a dialog, its fields, focus, buttons and result, without any widget. The Set
 * methods are the program's way in and report through fieldChanged or dialogChanged; the User
 * methods stand for the user's actions, obey the rules for disabled or unsuitable fields, and then
 * call the program's handlers. Start clears the result and runs onInit, and the first call of end
 * after that fixes the result and reports it through ended.
 */
#include "vui/dialog_model.h"

namespace velmora::ui {
namespace {

const char *KindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Label:
        return "label";
    case FieldKind::Text:
        return "text field";
    case FieldKind::Check:
        return "check box";
    case FieldKind::Radio:
        return "radio button";
    case FieldKind::Choice:
        return "list";
    case FieldKind::Button:
        return "button";
    }
    return "field";
}

} // namespace

DialogModel::DialogModel(std::string title, std::string helpPage)
    : title_(std::move(title)), helpPage_(std::move(helpPage)) {}

Field &DialogModel::Add(Field field) {
    // Lookups take the first field with a given id, so a second one could not be reached and is
    // refused here.
    if (HasField(field.id))
        throw DialogUseError("dialog \"" + title_ + "\" has field " + std::to_string(field.id) + " twice");
    fields_.push_back(std::move(field));
    return fields_.back();
}

bool DialogModel::HasField(int id) const {
    for (const Field &field : fields_)
        if (field.id == id) return true;
    return false;
}

// Throws for an unknown id. The setters that change a field get it through here, so they fail
// before anything is changed or reported.
const Field &DialogModel::GetField(int id) const {
    for (const Field &field : fields_)
        if (field.id == id) return field;
    throw DialogUseError("dialog \"" + title_ + "\" has no field " + std::to_string(id));
}

Field &DialogModel::MutableField(int id) {
    return const_cast<Field &>(GetField(id));
}

// The gate for the user's actions: the field must exist, be of the expected kind and be enabled,
// checked in that order. Pressing a text field 7 captioned Name fails with: cannot press field 7
// "Name", a text field.
Field &DialogModel::UsableField(int id, FieldKind kind, const char *action) {
    Field &found = MutableField(id);
    std::string name =
        "field " + std::to_string(id) + (found.caption.empty() ? "" : " \"" + found.caption + "\"");
    if (found.kind != kind)
        throw DialogUseError("dialog \"" + title_ + "\": cannot " + action + " " + name + ", a " +
                             KindName(found.kind));
    if (!found.enabled) throw DialogUseError("dialog \"" + title_ + "\": " + name + " is disabled");
    return found;
}

void DialogModel::Changed(int id) {
    // The callback is optional, so the model also works with no view attached.
    if (fieldChanged) fieldChanged(id);
}

void DialogModel::DialogStateChanged() {
    if (dialogChanged) dialogChanged();
}

void DialogModel::SetTitle(std::string title) {
    title_ = std::move(title);
    DialogStateChanged();
}

void DialogModel::SetOkEnabled(bool enabled) {
    okEnabled_ = enabled;
    DialogStateChanged();
}

void DialogModel::SetCancelAllowed(bool allowed) {
    cancelAllowed_ = allowed;
    DialogStateChanged();
}

void DialogModel::SetFocus(int id) {
    // The id is not checked here; the view leaves the focus alone if it has no widget for it.
    focus_ = id;
    DialogStateChanged();
}

void DialogModel::SetCaret(int id, int position) {
    MutableField(id).caret = position;
    Changed(id);
}

void DialogModel::SetText(int id, std::string_view text) {
    MutableField(id).text.assign(text);
    Changed(id);
}

void DialogModel::SetEnabled(int id, bool enabled) {
    MutableField(id).enabled = enabled;
    Changed(id);
}

void DialogModel::SetChecked(int id, bool checked) {
    Field &target = MutableField(id);
    target.checked = checked;
    Changed(id);
    // Clearing a radio button touches no other field, so a group may be left with none checked.
    // Checking one clears the others of its group, and each cleared button is reported on its own.
    if (target.kind != FieldKind::Radio || !checked) return;
    for (Field &other : fields_)
        if (other.kind == FieldKind::Radio && other.group == target.group && other.id != id &&
            other.checked) {
            other.checked = false;
            Changed(other.id);
        }
}

void DialogModel::SetItems(int id, std::vector<std::string> items, int current) {
    Field &target = MutableField(id);
    target.items = std::move(items);
    // The index is tested against the new items, hence after the move. With three items 0 to 2 are
    // kept, while 3 or -5 becomes -1, meaning no item is chosen.
    target.current = current >= 0 && current < static_cast<int>(target.items.size()) ? current : -1;
    Changed(id);
}

void DialogModel::SetCurrent(int id, int current) {
    Field &target = MutableField(id);
    target.current = current >= 0 && current < static_cast<int>(target.items.size()) ? current : -1;
    Changed(id);
}

void DialogModel::Start() {
    // Cleared before onInit, so that a handler which ends the dialog at once leaves its result
    // standing.
    result_.reset();
    if (onInit) onInit(*this);
}

void DialogModel::UserSetText(int id, std::string_view text) {
    Field &target = MutableField(id);
    bool editableChoice = target.kind == FieldKind::Choice && target.editable;
    // A list that is not editable is checked as if it had to be a text field, so typing into it
    // throws.
    UsableField(id, editableChoice ? FieldKind::Choice : FieldKind::Text, "type into");
    // A stored caret of zero or more would make the view move the cursor at each keystroke; -1
    // leaves it where the user has it.
    target.caret = -1;
    SetText(id, text);
    if (onChange) onChange(*this, id);
}

void DialogModel::UserCheck(int id, bool checked) {
    Field &target = MutableField(id);
    // Whatever is not a radio button must be a check box, so a field of another kind throws here.
    UsableField(id, target.kind == FieldKind::Radio ? FieldKind::Radio : FieldKind::Check, "check");
    if (target.kind == FieldKind::Radio && !checked)
        throw DialogUseError("dialog \"" + title_ + "\": a radio button is cleared by checking another");
    SetChecked(id, checked);
    if (onChange) onChange(*this, id);
}

void DialogModel::UserChoose(int id, int index) {
    Field &target = UsableField(id, FieldKind::Choice, "choose in");
    // The user's choice must name an existing item; unlike SetCurrent, this does not turn a bad
    // index into -1.
    if (index < 0 || index >= static_cast<int>(target.items.size()))
        throw DialogUseError("dialog \"" + title_ + "\": list " + std::to_string(id) + " has no item " +
                             std::to_string(index));
    SetCurrent(id, index);
    if (onChange) onChange(*this, id);
}

void DialogModel::UserPress(int id) {
    UsableField(id, FieldKind::Button, "press");
    if (onCommand) onCommand(*this, id);
}

void DialogModel::UserOk() {
    if (result_ || !okEnabled_) return;
    // Without an onOk handler OK is accepted; a handler that returns false keeps the dialog open.
    if (!onOk || onOk(*this)) end(DialogResult::Ok);
}

void DialogModel::UserCancel() {
    if (result_ || !cancelAllowed_) return;
    // The handler cannot refuse the cancel. If it ends the dialog itself, end keeps that earlier
    // result.
    if (onCancel) onCancel(*this);
    end(DialogResult::Cancel);
}

void DialogModel::UserHelp() {
    if (!helpPage_.empty() && helpWanted) helpWanted(helpPage_);
}

void DialogModel::end(DialogResult result) {
    if (result_) return;
    // Stored before the callback runs, so that ended can read the result and a nested call of end
    // returns at the test above.
    result_ = result;
    if (ended) ended(result);
}

} // namespace velmora::ui
