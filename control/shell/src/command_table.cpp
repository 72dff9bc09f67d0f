// The command table: every command, message and action of the tree window, in one place. An
// entry without an operation is a command whose operation is not there yet (see the header).
#include "ramulo/shell/command_table.h"

#include <algorithm>
#include <iterator>

#include "editing_commands.h"
#include "tree_operations.h"

namespace velmora::ramulo::shell {
namespace {

using T = Trigger;

// Run searches this table from the top, so of two rows with equal triggers the first would win.
// The name is not only for menus: Run also writes it to the pane when a row has no operation.
// Choosing "Draw State Chart", whose pointer is null, prints "Draw State Chart" in quotes followed
// by "is not available yet." and returns 0. A message row is reached only if IsTreeWindowMessage
// in control_window.cpp also lets its number through, so a message outside kMsgDocumentSaved to
// kMsgBuildTree needs that test widened too.
constexpr CommandEntry kTable[] = {
    // The context menus' commands; the menus show these names.
    {T::Command(kCmdNewApplication), "New Application", &NewApplication},
    {T::Command(kCmdRefresh), "Refresh", &Refresh},
    {T::Command(kCmdNewState), "New State", &NewState},
    {T::Command(kCmdRemoveApplication), "Remove Application", &RemoveApplication},
    {T::Command(kCmdAddEventHandler), "Add Event Handler", &AddEventHandler},
    {T::Command(kCmdDrawStateChart), "Draw State Chart", nullptr},
    {T::Command(kCmdSetAsDefault), "Set As Default", &SetAsDefault},
    {T::Command(kCmdDeleteState), "Delete State", &DeleteState},
    {T::Command(kCmdEditEventHandler), "Edit Event Handler", &EditEventHandler},
    {T::Command(kCmdDeleteEventHandler), "Delete Event Handler", &DeleteEventHandler},

    // A double click's targets.
    {T::Action(kActGoToImplementation), "Go To Implementation", &GoToImplementation},
    {T::Action(kActOpenApplicationFile), "Open Application File", &OpenApplicationFile},
    {T::Action(kActOpenOtherFile), "Open File", &OpenOtherFile},
    {T::Action(kActDropState), "Move State", &MoveDroppedState},

    // The tree window's messages.
    {T::Message(WM_COPYDATA), "Tracking Report", &TrackingCopyData},
    {T::Message(kMsgDocumentSaved), "Rescan Saved Document", &RescanSavedDocument},
    {T::Message(kMsgTrackingRecord), "Device Tracking Report", &TrackingRecord},
    {T::Message(kMsgClearTracking), "Clear Tracking Marks", &ClearTracking},
    {T::Message(kMsgChartNewState), "Chart: New State", &ChartNewState},
    {T::Message(kMsgChartRemoveApplication), "Chart: Remove Application", &ChartRemoveApplication},
    {T::Message(kMsgChartAddEventHandler), "Chart: Add Event Handler", &ChartAddEventHandler},
    {T::Message(kMsgChartSetAsDefault), "Chart: Set As Default", &ChartSetAsDefault},
    {T::Message(kMsgChartDeleteState), "Chart: Delete State", &ChartDeleteState},
    {T::Message(kMsgChartGoToEntryExit), "Chart: Go To Entry or Exit", &ChartGoToEntryExit},
    {T::Message(kMsgChartGoToAction), "Chart: Go To Action", &ChartGoToAction},
    {T::Message(kMsgCreateEventIdFile), "Create Event ID List File", &CreateEventIdFile},
    {T::Message(kMsgBuildTree), "Build Tree", &BuildTree},
};

} // namespace

// The span refers to static storage, so it and its entries stay valid for the whole run.
std::span<const CommandEntry> CommandTable() {
    return kTable;
}

// Null is an ordinary answer that callers rely on: Run returns 0 for it, and the tree window's
// procedure hands such a message on to the class's own procedure.
const CommandEntry *FindCommand(const Trigger &trigger) {
    const auto found = std::find_if(std::begin(kTable), std::end(kTable),
                                    [&](const CommandEntry &entry) { return entry.trigger == trigger; });
    // The end test has to come first, because dereferencing the end iterator is undefined.
    return found == std::end(kTable) ? nullptr : &*found;
}

} // namespace velmora::ramulo::shell
