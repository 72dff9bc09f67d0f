// The calculator on a backend without windows. The count runs to its end before the script's steps,
// since nothing can watch it there. The script presses Save with Ok() or Press(1) (the latter lets
// it go on after a Save that kept the dialog open) and closes with Cancel().
#include "lumbrix/linecount_view/headless_calculator.h"

#include "lumbrix/linecount_view/calculator_dialog_model.h"

namespace velmora::lumbrix::linecount {

CalculatorRun RunCalculatorWithoutWindows(CountPlan plan, ui::UiServices &ui) {
    CalculatorDialogModel model(std::move(plan), ui);
    CalculatorRun run;
    run.result = ui.RunDialog(model.Dialog());
    run.rows = model.Calculator().Rows();
    run.status = model.Calculator().Status();
    run.save = model.LastSave();
    return run;
}

} // namespace velmora::lumbrix::linecount
