// The Qt view of a dialog model: a QDialog with one widget per field (labels, line edits,
// check boxes, radio buttons, drop-down lists, push buttons) and OK / Cancel (and Help when the
// model has a help page). Widgets follow the model's changes; the user's input goes to the
// model's user* calls, so the dialog's handlers decide, as in the scripted backend. F1 asks
// for the help page. The title, OK's enabled state, whether Cancel is there (without it
// Escape and the close button do nothing) and the focus follow the model too.
#pragma once

#include <QDialog>

#include <map>

class QPushButton;

#include "vui/dialog_model.h"

namespace velmora::ui {

class DialogView final : public QDialog {
  public:
    DialogView(DialogModel &model, QWidget *parent = nullptr);
    ~DialogView() override;

    // The widget of a field (for tests and focus): a QLabel, QLineEdit, QCheckBox,
    // QRadioButton, QComboBox or QPushButton; nullptr for an unknown id.
    QWidget *FieldWidget(int id) const;
    // Shows the dialog modally: starts the model, runs until the model ends.
    DialogResult Run();
    QPushButton *OkButton() const { return ok_; }
    QPushButton *CancelButton() const { return cancel_; }

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void accept() override;
    void reject() override;

  private:
    void Build();
    void Refresh(int id);
    void RefreshDialog();
    void closeEvent(QCloseEvent *event) override;

    DialogModel &model_;
    std::map<int, QWidget *> widgets_;
    bool refreshing_ = false;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

} // namespace velmora::ui
