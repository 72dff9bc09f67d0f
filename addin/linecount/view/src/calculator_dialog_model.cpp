#include "linecount/calculator_dialog_model.h"

namespace velmora::lumbrix::linecount {

CalculatorDialogModel::CalculatorDialogModel(CountPlan plan, ui::UiServices &ui)
    : calculator_(std::move(plan)), saveDialogs_(ui),
      dialog_(std::string(kDialogTitle), calculator_.helpPage()) {
    ui::Field status;
    status.id = kStatusField;
    status.kind = ui::FieldKind::Label;
    dialog_.add(status);
    ui::Field saveButton;
    saveButton.id = kSaveField;
    saveButton.kind = ui::FieldKind::Button;
    saveButton.caption = std::string(kSaveButton);
    saveButton.enabled = false;
    dialog_.add(saveButton);

    dialog_.onInit = [this](ui::DialogModel &) {
        calculator_.start(listener_);
        if (!listener_) calculator_.waitUntilFinished();
        refresh();
    };
    dialog_.onOk = [this](ui::DialogModel &) { return save(); };
    dialog_.onCommand = [this](ui::DialogModel &dialog, int id) {
        if (id == kSaveField && save()) dialog.end(ui::DialogResult::Ok);
    };
    dialog_.onCancel = [this](ui::DialogModel &) { calculator_.cancel(); };
}

bool CalculatorDialogModel::save() {
    lastSave_ = calculator_.save(saveDialogs_, saveDialogs_, saveDialogs_);
    refresh();
    return lastSave_ == SaveOutcome::Saved;
}

std::string CalculatorDialogModel::statusText() const {
    const CountProgress progress = calculator_.progress();
    switch (progress.state) {
    case CountState::NotStarted:
        return {};
    case CountState::Counting:
        return "Counting: " + std::to_string(progress.filesDone) + " of " +
               std::to_string(progress.filesTotal) + (progress.filesTotal == 1 ? " file" : " files");
    case CountState::Done: {
        const std::string problem = calculator_.status();
        if (!problem.empty()) return problem;
        return "Counted " + std::to_string(progress.filesDone) +
               (progress.filesDone == 1 ? " file." : " files.");
    }
    case CountState::Stopped:
    case CountState::NoReport:
        return calculator_.status();
    }
    return {};
}

void CalculatorDialogModel::refresh() {
    if (dialog_.result()) return;
    const std::string status = statusText();
    if (dialog_.field(kStatusField).text != status) dialog_.setText(kStatusField, status);
    const bool canSave = calculator_.canSave();
    if (dialog_.field(kSaveField).enabled != canSave) dialog_.setEnabled(kSaveField, canSave);
}

} // namespace velmora::lumbrix::linecount
