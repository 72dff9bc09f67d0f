/*
 * Ties a dialog's fields and events to the line calculator. Showing the dialog starts the count,
 * both ways of pressing Save end in the same method, and cancelling stops the calculator. Refresh
 * then carries the calculator's state into the status line and the Save button.
 */
#include "lumbrix/linecount_view/calculator_dialog_model.h"

namespace velmora::lumbrix::linecount {

// dialog_ takes its help page from calculator_, which is declared earlier and so is built first.
// The handlers capture this, so the model must stay at one address.
CalculatorDialogModel::CalculatorDialogModel(CountPlan plan, ui::UiServices &ui)
    : calculator_(std::move(plan)), saveDialogs_(ui),
      dialog_(std::string(kDialogTitle), calculator_.HelpPage()) {
    ui::Field status;
    status.id = kStatusField;
    status.kind = ui::FieldKind::Label;
    dialog_.Add(status);
    ui::Field saveButton;
    saveButton.id = kSaveField;
    saveButton.kind = ui::FieldKind::Button;
    saveButton.caption = std::string(kSaveButton);
    saveButton.enabled = false;
    dialog_.Add(saveButton);

    dialog_.onInit = [this](ui::DialogModel &) {
        calculator_.Start(listener_);
        if (!listener_) calculator_.WaitUntilFinished();
        Refresh();
    };
    dialog_.onOk = [this](ui::DialogModel &) { return Save(); };
    // The button field has no result to return, so it ends the dialog itself, and only after a
    // successful save.
    dialog_.onCommand = [this](ui::DialogModel &dialog, int id) {
        if (id == kSaveField && Save()) dialog.end(ui::DialogResult::Ok);
    };
    dialog_.onCancel = [this](ui::DialogModel &) { calculator_.Cancel(); };
}

bool CalculatorDialogModel::Save() {
    // One object serves as prompt, shell and message boxes.
    lastSave_ = calculator_.Save(saveDialogs_, saveDialogs_, saveDialogs_);
    Refresh();
    return lastSave_ == SaveOutcome::Saved;
}

std::string CalculatorDialogModel::StatusText() const {
    const CountProgress progress = calculator_.Progress();
    switch (progress.state) {
    case CountState::NotStarted:
        return {};
    case CountState::Counting:
        return "Counting: " + std::to_string(progress.filesDone) + " of " +
               std::to_string(progress.filesTotal) + (progress.filesTotal == 1 ? " file" : " files");
    case CountState::Done: {
        const std::string problem = calculator_.Status();
        // A finished count can still have a problem to tell, which goes before the plain total.
        if (!problem.empty()) return problem;
        return "Counted " + std::to_string(progress.filesDone) +
               (progress.filesDone == 1 ? " file." : " files.");
    }
    case CountState::Stopped:
    case CountState::NoReport:
        return calculator_.Status();
    }
    return {};
}

void CalculatorDialogModel::Refresh() {
    // Once the dialog has its result, the fields stay as they were.
    if (dialog_.Result()) return;
    const std::string status = StatusText();
    if (dialog_.GetField(kStatusField).text != status) dialog_.SetText(kStatusField, status);
    const bool canSave = calculator_.CanSave();
    if (dialog_.GetField(kSaveField).enabled != canSave) dialog_.SetEnabled(kSaveField, canSave);
}

} // namespace velmora::lumbrix::linecount
