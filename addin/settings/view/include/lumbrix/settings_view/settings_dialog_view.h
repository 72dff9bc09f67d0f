// The settings dialog "Velmora Settings" on screen, a view of SettingsDialogModel: the level box
// (control 1003) under its label, the group "File type to be generated:" with "*.cpp" (1006)
// and "*.c" (1007), and OK and Cancel. Typing goes to the model; leaving the level box with the
// Tab key or the mouse validates it there (a refused value is reported through the model's
// message and the box shows 4 again); OK and Return ask the model, which keeps the dialog open
// after a refusal; Cancel, Escape and the close box close it without a change.
//
// OK and Cancel take no focus when clicked: a click on Cancel must not validate the box first
// (the user is leaving, and a message would only be in the way), and a click on OK validates it
// once, as OK, rather than twice. Switching to another window validates nothing either.
#pragma once

#include <QDialog>

#include "lumbrix/settings/settings_dialog_model.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmora::lumbrix {

class SettingsDialogView final : public QDialog {
  public:
    explicit SettingsDialogView(SettingsDialogModel &model, QWidget *parent = nullptr);

    // Shows the dialog modally; returns once the model's outcome is no longer Open.
    void Run();

    QLineEdit *LevelBox() const { return level_; }
    QRadioButton *CppButton() const { return cpp_; }
    QRadioButton *CButton() const { return c_; }
    QPushButton *OkButton() const { return ok_; }
    QPushButton *CancelButton() const { return cancel_; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void accept() override;
    void reject() override;

  private:
    void Build();
    void ShowModel();
    void LeaveLevelBox();

    SettingsDialogModel &model_;
    QLineEdit *level_ = nullptr;
    QRadioButton *cpp_ = nullptr;
    QRadioButton *c_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
    bool validating_ = false;
};

} // namespace velmora::lumbrix
