// The settings dialog on screen. The level box is validated when the user moves the focus out of it
// (Tab, a click on another field), not when another window comes in front. OK and Cancel take no
// focus on a click: Cancel never validates, and OK validates once, as OK (the box keeps the refused
// text then; only leaving the box puts 4 into it). The validation messages are the add-in's error
// boxes with the caption "Velmora Settings".
#include "lumbrix/settings_view/settings_dialog_view.h"

#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora::lumbrix {
namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Focus that the user moved inside the dialog, not a window that came in front of it.
bool UserMovedFocus(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason ||
           reason == Qt::OtherFocusReason;
}

} // namespace

SettingsDialogView::SettingsDialogView(SettingsDialogModel &model, QWidget *parent)
    : QDialog(parent), model_(model) {
    setWindowTitle(ToQString(SettingsDialogModel::kCaption));
    setModal(true);
    Build();
    ShowModel();
}

void SettingsDialogView::Build() {
    auto *label = new QLabel(ToQString(SettingsDialogModel::kLevelLabel), this);
    level_ = new QLineEdit(this);
    level_->setObjectName("1003");
    label->setBuddy(level_);
    level_->installEventFilter(this);
    connect(level_, &QLineEdit::textEdited, this,
            [this](const QString &text) { model_.SetLevelText(text.toStdString()); });

    auto *group = new QGroupBox(ToQString(SettingsDialogModel::kFileTypeGroup), this);
    cpp_ = new QRadioButton(ToQString(SettingsDialogModel::kCppChoice), group);
    cpp_->setObjectName("1006");
    c_ = new QRadioButton(ToQString(SettingsDialogModel::kCChoice), group);
    c_->setObjectName("1007");
    connect(cpp_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) model_.ChooseFileType(kFileTypeCpp);
    });
    connect(c_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) model_.ChooseFileType(kFileTypeC);
    });
    auto *choices = new QVBoxLayout(group);
    choices->addWidget(cpp_);
    choices->addWidget(c_);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    for (QPushButton *button : {ok_, cancel_})
        button->setFocusPolicy(Qt::TabFocus);
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialogView::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDialogView::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(level_);
    layout->addWidget(group);
    layout->addWidget(buttons);
    setFixedWidth(sizeHint().width() + 40);
}

void SettingsDialogView::ShowModel() {
    if (level_->text() != ToQString(model_.LevelText())) level_->setText(ToQString(model_.LevelText()));
    QRadioButton *chosen = model_.FileType() == kFileTypeCpp ? cpp_ : c_;
    if (!chosen->isChecked()) chosen->setChecked(true);
}

void SettingsDialogView::Run() {
    ShowModel();
    level_->setFocus();
    level_->selectAll();
    if (model_.GetOutcome() == SettingsDialogModel::Outcome::Open) exec();
    if (model_.GetOutcome() == SettingsDialogModel::Outcome::Open) model_.PressCancel();
}

bool SettingsDialogView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == level_ && event->type() == QEvent::FocusOut &&
        UserMovedFocus(static_cast<QFocusEvent *>(event)->reason()))
        LeaveLevelBox();
    return QDialog::eventFilter(watched, event);
}

// The model's message is a modal box; the focus it takes must not start another check.
void SettingsDialogView::LeaveLevelBox() {
    if (validating_ || model_.GetOutcome() != SettingsDialogModel::Outcome::Open) return;
    validating_ = true;
    model_.LeaveLevelBox();
    ShowModel();
    validating_ = false;
}

void SettingsDialogView::accept() {
    if (validating_) return;
    validating_ = true;
    const bool closed = model_.PressOk();
    validating_ = false;
    if (closed) QDialog::accept();
}

void SettingsDialogView::reject() {
    model_.PressCancel();
    QDialog::reject();
}

} // namespace velmora::lumbrix
