// The Code Line Calculator dialog on screen: the list with its seven columns, a progress bar
// and status line under it, and the buttons "Save" and "Cancel". It is a view of
// CalculatorDialogModel: the buttons, Return, Escape, the close box and F1 go to the model's
// dialog, so the Qt dialog and the scripted backend behave alike.
//
// The count runs on the calculator's worker thread. Each row it adds is announced to this
// dialog by a queued call (at most one waiting at a time), which takes the new rows into the
// list on the dialog's thread; the dialog therefore stays responsive and can be closed while
// a large solution is counted. Closing it stops the count, waits for the worker and deletes
// the report before the dialog goes.
#pragma once

#include <QDialog>

#include <atomic>
#include <cstddef>

#include "linecount/calculator_dialog_model.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace velmora::lumbrix::linecount {

class CalculatorDialog final : public QDialog {
  public:
    // Prompts (the save dialog, message boxes, help) go through `ui`.
    CalculatorDialog(CountPlan plan, ui::UiServices &ui, QWidget *parent = nullptr);
    ~CalculatorDialog() override;

    // Shows the dialog modally and starts the count; returns when the dialog has closed.
    ui::DialogResult run();

    // Also told of the count's progress, on the worker thread, after the dialog was.
    void setCountObserver(CountListener *observer) { listener_.observer = observer; }

    CalculatorDialogModel &model() { return model_; }
    QTreeWidget *list() const { return list_; }
    QPushButton *saveButton() const { return save_; }
    QPushButton *cancelButton() const { return cancel_; }
    QProgressBar *progressBar() const { return progress_; }
    QLabel *statusLine() const { return status_; }

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void accept() override;
    void reject() override;

  private:
    class Listener final : public CountListener {
      public:
        explicit Listener(CalculatorDialog &dialog) : dialog_(dialog) {}
        void countChanged(const CountProgress &progress) override;
        CountListener *observer = nullptr;

      private:
        CalculatorDialog &dialog_;
    };

    void build();
    void bindModel();
    void announceProgress();
    void takeNewRows();
    void showProgress();
    void showField(int id);

    ui::UiServices &ui_;
    CalculatorDialogModel model_;
    Listener listener_{*this};
    std::atomic<bool> announced_{false};
    std::size_t rowsShown_ = 0;
    QTreeWidget *list_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QLabel *status_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

} // namespace velmora::lumbrix::linecount
