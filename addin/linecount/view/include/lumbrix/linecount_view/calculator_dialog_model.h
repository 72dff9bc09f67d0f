// The Code Line Calculator dialog's behaviour, shared by its Qt view and the scripted backend:
// a dialog model (ui::DialogModel) whose buttons and F1 act on a CodeLineCalculator.
//
// The dialog's OK is its "Save" (button 1, as in the dialog's resource), so Return saves too;
// "Save" is also a button field, which a script presses when it wants to go on after a Save
// that did not close the dialog. Save is enabled once the report is complete; pressed without
// one it does nothing. Cancel and the close box stop the count and delete the report. F1 shows
// the topic "::/code_line_calculator.htm". The status line says how far the count is, or why
// the list is empty or some files were not counted.
//
// The count starts when the dialog is shown. A view that shows rows as they come passes a
// listener (told on the worker thread); without one the count runs to its end before the
// dialog takes any input, which is what a backend without windows needs.
#pragma once

#include <string>

#include "lumbrix/linecount/code_line_calculator.h"
#include "lumbrix/linecount_view/ui_save_dialogs.h"
#include "vui/dialog_model.h"

namespace velmora::lumbrix::linecount {

inline constexpr int kSaveField = 1;     // the "Save" button (IDOK)
inline constexpr int kListField = 410;   // the list; the Qt view draws it beside the model
inline constexpr int kStatusField = 411; // a line under the list

class CalculatorDialogModel {
  public:
    CalculatorDialogModel(CountPlan plan, ui::UiServices &ui);

    ui::DialogModel &Dialog() { return dialog_; }
    CodeLineCalculator &Calculator() { return calculator_; }
    const CodeLineCalculator &Calculator() const { return calculator_; }

    // Told of the count's progress on the worker thread; set before the dialog is shown.
    void SetListener(CountListener *listener) { listener_ = listener; }

    // Takes the count's progress into the fields (Save's state, the status line); on the
    // dialog's thread.
    void Refresh();
    // What the status line says for the count as it stands.
    std::string StatusText() const;
    // The outcome of the last Save; NotAvailable before the first.
    SaveOutcome LastSave() const { return lastSave_; }

  private:
    bool Save();

    CodeLineCalculator calculator_;
    UiSaveDialogs saveDialogs_;
    ui::DialogModel dialog_;
    CountListener *listener_ = nullptr;
    SaveOutcome lastSave_ = SaveOutcome::NotAvailable;
};

} // namespace velmora::lumbrix::linecount
