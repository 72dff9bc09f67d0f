#include "linecount/headless_calculator.h"

#include "linecount/calculator_dialog_model.h"

namespace velmora::lumbrix::linecount {

CalculatorRun runCalculatorWithoutWindows(CountPlan plan, ui::UiServices &ui) {
    CalculatorDialogModel model(std::move(plan), ui);
    CalculatorRun run;
    run.result = ui.runDialog(model.dialog());
    run.rows = model.calculator().rows();
    run.status = model.calculator().status();
    run.save = model.lastSave();
    return run;
}

} // namespace velmora::lumbrix::linecount
