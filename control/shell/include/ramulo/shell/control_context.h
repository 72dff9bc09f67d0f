// What an operation of the command table works with: the control's model (the tree, the
// records beside it, the loader), its half of the host protocol (raise a request, read its
// answer slot), the UI layer's prompts, the tracking display, the settings and help, and the
// way to run another entry of the table. One ControlContext lives as long as the tree window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ramulo/loading/solution_loader.h"
#include "ramulo/model/records.h"
#include "ramulo/model/state_tree.h"
#include "ramulo/protocol/answer_slots.h"
#include "ramulo/protocol/ramulo_requests.h"
#include "ramulo/shell/control_settings.h"
#include "ramulo/tracking/tracking_display.h"
#include "ramulo/tracking/window_layer.h"
#include "vui/ui_services.h"

namespace velmora::ramulo::shell {

struct Trigger;

struct ControlContext {
    StateTree &tree;
    ModelRecords &records;
    SolutionLoader &loader;
    // Raise<velmora::ramulo::RequestId::X>(arguments) gives back the answer's slot.
    velmora::ramulo::RamuloRequests &requests;
    velmora::ramulo::AnswerSlots &slots;
    // Message boxes, popup menus, modal dialogs, the save-file dialog, help pages. Never null: a
    // host without prompts gets lines in the output pane instead.
    velmora::ui::UiServices &ui;
    tracking::TrackingDisplay &tracking;
    ControlSettings &settings;
    HWND treeWindow;
    // Runs the table's entry for a trigger on a node, as if the user had asked for it there.
    std::function<LRESULT(const Trigger &trigger, Node node, WPARAM wParam, LPARAM lParam)> run;
    // The state chart's dialog window while a chart is open: a rebuild that restores the tree's
    // selection closes it first, since its items are gone.
    HWND openChart = nullptr;

    // A line in the add-in's output pane "Velmora".
    void OutputLine(std::string_view text);
    // Shows a help topic of the product's help ("::/new_state.htm").
    bool ShowHelp(std::string_view topic);
};

} // namespace velmora::ramulo::shell
