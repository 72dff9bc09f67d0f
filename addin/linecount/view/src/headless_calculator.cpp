#include "linecount/headless_calculator.h"

#include "linecount/calculator_dialog_model.h"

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
