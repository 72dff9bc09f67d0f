// The output pane "Velmora". Each line gets "\n" after it, the platform's line break, where the
// desktop wrote "\r\n".
#include "lumbrix/services/output_pane.h"

#include "ide/windows.h"

namespace velmora::lumbrix {

ide::OutputWindowPane *OutputPane::Pane() {
    ide::Window *window = windows_.Item(ide::WindowKind::Output);
    ide::OutputWindow *output = window ? window->GetOutputWindow() : nullptr;
    if (!output) return nullptr;
    ide::OutputWindowPanes &panes = output->GetOutputWindowPanes();
    for (int i = 1; i <= panes.Count(); ++i) {
        if (panes.Item(i)->Name() == kOutputPaneName) return panes.Item(i);
    }
    return &panes.Add(kOutputPaneName);
}

void OutputPane::WriteLine(std::string_view text) {
    if (ide::OutputWindowPane *target = Pane()) {
        target->OutputString(text);
        target->OutputString("\n");
    }
}

void OutputPane::Clear() {
    if (ide::OutputWindowPane *target = Pane()) target->Clear();
}

} // namespace velmora::lumbrix
