// The Code Line Calculator on a backend without windows (the scripted UI of the command line
// and the tests): the count runs to its end, then the dialog is handed to the backend, whose
// script presses Save or Cancel (or asks for help); the save dialog, the question before a
// file is replaced and the shell's "open" are answered from the same script.
#pragma once

#include <string>
#include <vector>

#include "lumbrix/linecount/code_line_calculator.h"
#include "vui/ui_services.h"

namespace velmora::lumbrix::linecount {

struct CalculatorRun {
    std::vector<Row> rows; // the list as it was when the dialog closed
    std::string status;    // why the list is empty or incomplete; empty when all is well
    ui::DialogResult result = ui::DialogResult::Cancel;
    SaveOutcome save = SaveOutcome::NotAvailable; // the last Save pressed
};

CalculatorRun RunCalculatorWithoutWindows(CountPlan plan, ui::UiServices &ui);

} // namespace velmora::lumbrix::linecount
