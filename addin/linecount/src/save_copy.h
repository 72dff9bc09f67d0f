// Save: asks where, writes the report's copy with the note there, deletes the report and opens
// the copy. See code_line_calculator.h for when it is offered.
#pragma once

#include <string>

#include "lumbrix/linecount/code_line_calculator.h"
#include "lumbrix/linecount/save_interfaces.h"
#include "protected_files.h"

namespace velmora::lumbrix::linecount {

struct SaveDialogs {
    SaveFilePrompt &prompt;
    ShellOpen &shell;
    MessageBoxes &messages;
};

// Saved once the copy is written (the report is then deleted and the copy opened), Cancelled
// when the user cancels the save dialog, Failed when the report or the chosen file could not
// be used (the user was told why; nothing was written).
SaveOutcome SaveReportCopy(const std::string &reportPath, SaveFileRequest request,
                           const ProtectedFiles &solution, SaveDialogs dialogs);

// The saved copy: every line of the report followed by "\n", then the note.
std::string SavedCopyText(std::string_view report);

} // namespace velmora::lumbrix::linecount
