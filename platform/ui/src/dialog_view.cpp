/*
 * Shows a DialogModel as a modal Qt dialog. Build makes a widget for each field; the user's input
 * goes from the widgets to the model's User methods, and the model's callbacks bring changes back
 * through Refresh and RefreshDialog. The window never decides its own result: accept and reject
 * only ask the model, and the window closes when the model calls ended. The model must outlive the
 * view, whose destructor still writes to it.
 */
#include "vui/dialog_view.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::ui {
namespace {

QString ToQString(const std::string &text) {
    return QString::fromStdString(text);
}

} // namespace

DialogView::DialogView(DialogModel &model, QWidget *parent) : QDialog(parent), model_(model) {
    setWindowTitle(ToQString(model.Title()));
    setModal(true);
    Build();
    // The model has one slot for each callback, so it serves one view at a time. They are set
    // after Build, which refreshes its widgets itself.
    model_.fieldChanged = [this](int id) { Refresh(id); };
    model_.dialogChanged = [this] { RefreshDialog(); };
    model_.ended = [this](DialogResult result) {
        // Calls the base class's done directly: accept and reject are overridden to ask the model
        // and would not close the window.
        QDialog::done(result == DialogResult::Ok ? QDialog::Accepted : QDialog::Rejected);
    };
}

DialogView::~DialogView() {
    // The callbacks capture this view, so they must not stay in the model after it is gone.
    model_.fieldChanged = nullptr;
    model_.dialogChanged = nullptr;
    model_.ended = nullptr;
}

void DialogView::Build() {
    auto *form = new QFormLayout;
    for (const Field &field : model_.Fields()) {
        QWidget *widget = nullptr;
        // The handlers below capture this copy of the id and look the field up again when they
        // run, rather than holding a reference to it.
        int id = field.id;
        switch (field.kind) {
        case FieldKind::Label:
            widget = new QLabel(this);
            form->addRow(widget);
            break;
        case FieldKind::Text: {
            auto *edit = new QLineEdit(this);
            // textEdited comes only from the user's editing, not from setText, so a refresh does
            // not come back as typed input.
            connect(edit, &QLineEdit::textEdited, this,
                    [this, id](const QString &text) { model_.UserSetText(id, text.toStdString()); });
            widget = edit;
            form->addRow(ToQString(field.caption), edit);
            break;
        }
        case FieldKind::Check: {
            auto *box = new QCheckBox(ToQString(field.caption), this);
            // clicked is not sent by setChecked, so the model's own changes are not taken for the
            // user's.
            connect(box, &QCheckBox::clicked, this,
                    [this, id](bool checked) { model_.UserCheck(id, checked); });
            widget = box;
            form->addRow(box);
            break;
        }
        case FieldKind::Radio: {
            auto *radio = new QRadioButton(ToQString(field.caption), this);
            radio->setAutoExclusive(false); // the model keeps the groups
            connect(radio, &QRadioButton::clicked, this, [this, id](bool) {
                // With automatic exclusion off, Qt has already unchecked a checked button when it
                // is clicked. The model still has it checked, so a refresh restores the mark
                // instead of asking the model to clear it.
                if (model_.GetField(id).checked) return Refresh(id);
                model_.UserCheck(id, true);
                Refresh(id);
            });
            widget = radio;
            form->addRow(radio);
            break;
        }
        case FieldKind::Choice: {
            auto *combo = new QComboBox(this);
            if (field.editable) {
                combo->setEditable(true);
                // Otherwise Enter would add the typed text to the list, which would then differ
                // from the model's items.
                combo->setInsertPolicy(QComboBox::NoInsert);
                connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                        [this, id](const QString &text) { model_.UserSetText(id, text.toStdString()); });
            }
            // activated is sent when the user picks an item, not when Refresh sets the index.
            connect(combo, &QComboBox::activated, this,
                    [this, id](int index) { model_.UserChoose(id, index); });
            widget = combo;
            form->addRow(ToQString(field.caption), combo);
            break;
        }
        case FieldKind::Button: {
            auto *button = new QPushButton(ToQString(field.caption), this);
            // Push buttons in a QDialog are auto-default, so without this Enter could press this
            // button instead of OK.
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, id] { model_.UserPress(id); });
            widget = button;
            form->addRow(button);
            break;
        }
        }
        // Registered before the refresh, which finds the widget through this map.
        widgets_[id] = widget;
        Refresh(id);
    }
    auto buttons = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
    if (!model_.HelpPage().empty()) buttons |= QDialogButtonBox::Help;
    auto *box = new QDialogButtonBox(buttons, this);
    ok_ = box->button(QDialogButtonBox::Ok);
    cancel_ = box->button(QDialogButtonBox::Cancel);
    connect(box, &QDialogButtonBox::accepted, this, &DialogView::accept);
    connect(box, &QDialogButtonBox::rejected, this, &DialogView::reject);
    connect(box, &QDialogButtonBox::helpRequested, this, [this] { model_.UserHelp(); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(box);
}

void DialogView::Refresh(int id) {
    auto found = widgets_.find(id);
    // Ids without a widget are ignored, and so is a refresh asked for while another is running,
    // whichever field it is for.
    if (found == widgets_.end() || refreshing_) return;
    refreshing_ = true;
    const Field &field = model_.GetField(id);
    QWidget *widget = found->second;
    widget->setEnabled(field.enabled);
    switch (field.kind) {
    case FieldKind::Label:
        static_cast<QLabel *>(widget)->setText(ToQString(field.caption + field.text));
        break;
    case FieldKind::Text: {
        auto *edit = static_cast<QLineEdit *>(widget);
        // setText moves the cursor to the end and drops the undo history, so text that already
        // matches, as it does while the user types, is left alone.
        if (edit->text() != ToQString(field.text)) edit->setText(ToQString(field.text));
        // A negative caret means no request. A larger one is held to the text's length: 10 in a
        // text of four characters becomes 4.
        if (field.caret >= 0) edit->setCursorPosition(std::min<int>(field.caret, int(edit->text().size())));
        break;
    }
    case FieldKind::Check:
    case FieldKind::Radio:
        static_cast<QAbstractButton *>(widget)->setChecked(field.checked);
        break;
    case FieldKind::Choice: {
        auto *combo = static_cast<QComboBox *>(widget);
        QStringList items;
        for (const std::string &item : field.items)
            items << ToQString(item);
        QStringList present;
        for (int i = 0; i < combo->count(); ++i)
            present << combo->itemText(i);
        // Refilling loses the current item, so it is done only when the labels or their order
        // differ.
        if (present != items) {
            combo->clear();
            combo->addItems(items);
        }
        if (field.editable) {
            // The edit field shows the typed text, the list the chosen item.
            if (combo->currentIndex() != field.current) combo->setCurrentIndex(field.current);
            // Must follow setCurrentIndex, which puts the chosen item's text into the edit field
            // and would overwrite this one.
            if (combo->currentText() != ToQString(field.text)) combo->setEditText(ToQString(field.text));
        } else {
            combo->setCurrentIndex(field.current);
        }
        break;
    }
    case FieldKind::Button:
        break;
    }
    refreshing_ = false;
}

QWidget *DialogView::FieldWidget(int id) const {
    auto found = widgets_.find(id);
    return found == widgets_.end() ? nullptr : found->second;
}

void DialogView::RefreshDialog() {
    setWindowTitle(ToQString(model_.Title()));
    if (ok_) ok_->setEnabled(model_.OkEnabled());
    if (cancel_) cancel_->setVisible(model_.CancelAllowed());
    // Runs at each dialog-wide change, so a new title, for instance, also moves the focus back to
    // the model's focus field.
    if (QWidget *focused = FieldWidget(model_.Focus())) focused->setFocus(Qt::OtherFocusReason);
}

// Start runs first because onInit may change fields, the title or the focus; the refreshes after
// it then show the final state.
DialogResult DialogView::Run() {
    model_.Start();
    for (const Field &field : model_.Fields())
        Refresh(field.id);
    RefreshDialog();
    // onInit may have ended the dialog already. The done call then came before exec and could not
    // stop it, so exec must be skipped.
    if (!model_.Result()) exec();
    return model_.Result().value_or(DialogResult::Cancel);
}

void DialogView::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F1) {
        model_.UserHelp();
        return event->accept();
    }
    QDialog::keyPressEvent(event);
}

void DialogView::closeEvent(QCloseEvent *event) {
    // When allowed, the base class calls reject, so closing the window takes the same path through
    // the model as the Cancel button.
    if (!model_.CancelAllowed()) return event->ignore();
    QDialog::closeEvent(event);
}

// The window stays open unless the model ends the dialog, for example when onOk returns false.
// Escape reaches reject below in the same way, through QDialog's key handling.
void DialogView::accept() {
    model_.UserOk();
}
void DialogView::reject() {
    model_.UserCancel();
}

} // namespace velmora::ui
