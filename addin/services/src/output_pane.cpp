// The output pane "Velmora". Each line gets "\n" after it, the platform's line break, where the
// desktop wrote "\r\n".
#include "lumbrix/services/output_pane.h"

#include "ide/windows.h"

namespace velmora::lumbrix {

ide::OutputWindowPane *OutputPane::pane() {
    ide::Window *window = windows_.item(ide::WindowKind::Output);
    ide::OutputWindow *output = window ? window->outputWindow() : nullptr;
    if (!output) return nullptr;
    ide::OutputWindowPanes &panes = output->outputWindowPanes();
    for (int i = 1; i <= panes.count(); ++i) {
        if (panes.item(i)->name() == kOutputPaneName) return panes.item(i);
    }
    return &panes.add(kOutputPaneName);
}

void OutputPane::writeLine(std::string_view text) {
    if (ide::OutputWindowPane *target = pane()) {
        target->outputString(text);
        target->outputString("\n");
    }
}

void OutputPane::clear() {
    if (ide::OutputWindowPane *target = pane()) target->clear();
}

} // namespace velmora::lumbrix
