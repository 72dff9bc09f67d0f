#include "vui/dialog_model.h"

namespace velmora::ui {
namespace {

const char *kindName(FieldKind kind) {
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

Field &DialogModel::add(Field field) {
    if (hasField(field.id))
        throw DialogUseError("dialog \"" + title_ + "\" has field " + std::to_string(field.id) + " twice");
    fields_.push_back(std::move(field));
    return fields_.back();
}

bool DialogModel::hasField(int id) const {
    for (const Field &field : fields_)
        if (field.id == id) return true;
    return false;
}

const Field &DialogModel::field(int id) const {
    for (const Field &field : fields_)
        if (field.id == id) return field;
    throw DialogUseError("dialog \"" + title_ + "\" has no field " + std::to_string(id));
}

Field &DialogModel::mutableField(int id) {
    return const_cast<Field &>(field(id));
}

Field &DialogModel::usableField(int id, FieldKind kind, const char *action) {
    Field &found = mutableField(id);
    std::string name =
        "field " + std::to_string(id) + (found.caption.empty() ? "" : " \"" + found.caption + "\"");
    if (found.kind != kind)
        throw DialogUseError("dialog \"" + title_ + "\": cannot " + action + " " + name + ", a " +
                             kindName(found.kind));
    if (!found.enabled) throw DialogUseError("dialog \"" + title_ + "\": " + name + " is disabled");
    return found;
}

void DialogModel::changed(int id) {
    if (fieldChanged) fieldChanged(id);
}

void DialogModel::dialogStateChanged() {
    if (dialogChanged) dialogChanged();
}

void DialogModel::setTitle(std::string title) {
    title_ = std::move(title);
    dialogStateChanged();
}

void DialogModel::setOkEnabled(bool enabled) {
    okEnabled_ = enabled;
    dialogStateChanged();
}

void DialogModel::setCancelAllowed(bool allowed) {
    cancelAllowed_ = allowed;
    dialogStateChanged();
}

void DialogModel::setFocus(int id) {
    focus_ = id;
    dialogStateChanged();
}

void DialogModel::setCaret(int id, int position) {
    mutableField(id).caret = position;
    changed(id);
}

void DialogModel::setText(int id, std::string_view text) {
    mutableField(id).text.assign(text);
    changed(id);
}

void DialogModel::setEnabled(int id, bool enabled) {
    mutableField(id).enabled = enabled;
    changed(id);
}

void DialogModel::setChecked(int id, bool checked) {
    Field &target = mutableField(id);
    target.checked = checked;
    changed(id);
    if (target.kind != FieldKind::Radio || !checked) return;
    for (Field &other : fields_)
        if (other.kind == FieldKind::Radio && other.group == target.group && other.id != id &&
            other.checked) {
            other.checked = false;
            changed(other.id);
        }
}

void DialogModel::setItems(int id, std::vector<std::string> items, int current) {
    Field &target = mutableField(id);
    target.items = std::move(items);
    target.current = current >= 0 && current < static_cast<int>(target.items.size()) ? current : -1;
    changed(id);
}

void DialogModel::setCurrent(int id, int current) {
    Field &target = mutableField(id);
    target.current = current >= 0 && current < static_cast<int>(target.items.size()) ? current : -1;
    changed(id);
}

void DialogModel::start() {
    result_.reset();
    if (onInit) onInit(*this);
}

void DialogModel::userSetText(int id, std::string_view text) {
    Field &target = mutableField(id);
    bool editableChoice = target.kind == FieldKind::Choice && target.editable;
    usableField(id, editableChoice ? FieldKind::Choice : FieldKind::Text, "type into");
    target.caret = -1;
    setText(id, text);
    if (onChange) onChange(*this, id);
}

void DialogModel::userCheck(int id, bool checked) {
    Field &target = mutableField(id);
    usableField(id, target.kind == FieldKind::Radio ? FieldKind::Radio : FieldKind::Check, "check");
    if (target.kind == FieldKind::Radio && !checked)
        throw DialogUseError("dialog \"" + title_ + "\": a radio button is cleared by checking another");
    setChecked(id, checked);
    if (onChange) onChange(*this, id);
}

void DialogModel::userChoose(int id, int index) {
    Field &target = usableField(id, FieldKind::Choice, "choose in");
    if (index < 0 || index >= static_cast<int>(target.items.size()))
        throw DialogUseError("dialog \"" + title_ + "\": list " + std::to_string(id) + " has no item " +
                             std::to_string(index));
    setCurrent(id, index);
    if (onChange) onChange(*this, id);
}

void DialogModel::userPress(int id) {
    usableField(id, FieldKind::Button, "press");
    if (onCommand) onCommand(*this, id);
}

void DialogModel::userOk() {
    if (result_ || !okEnabled_) return;
    if (!onOk || onOk(*this)) end(DialogResult::Ok);
}

void DialogModel::userCancel() {
    if (result_ || !cancelAllowed_) return;
    if (onCancel) onCancel(*this);
    end(DialogResult::Cancel);
}

void DialogModel::userHelp() {
    if (!helpPage_.empty() && helpWanted) helpWanted(helpPage_);
}

void DialogModel::end(DialogResult result) {
    if (result_) return;
    result_ = result;
    if (ended) ended(result);
}

} // namespace velmora::ui
