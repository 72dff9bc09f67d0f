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

#include "lumbrix/linecount_view/calculator_dialog_model.h"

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
    ui::DialogResult Run();

    // Also told of the count's progress, on the worker thread, after the dialog was.
    void SetCountObserver(CountListener *observer) { listener_.observer = observer; }

    CalculatorDialogModel &Model() { return model_; }
    QTreeWidget *List() const { return list_; }
    QPushButton *SaveButton() const { return save_; }
    QPushButton *CancelButton() const { return cancel_; }
    QProgressBar *ProgressBar() const { return progress_; }
    QLabel *StatusLine() const { return status_; }

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void accept() override;
    void reject() override;

  private:
    class Listener final : public CountListener {
      public:
        explicit Listener(CalculatorDialog &dialog) : dialog_(dialog) {}
        void CountChanged(const CountProgress &progress) override;
        CountListener *observer = nullptr;

      private:
        CalculatorDialog &dialog_;
    };

    void Build();
    void BindModel();
    void AnnounceProgress();
    void TakeNewRows();
    void ShowProgress();
    void ShowField(int id);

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
