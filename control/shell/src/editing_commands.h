// The command table's entries that edit the state machines: each makes the editing context of
// the control and runs the operation of control/editing on the entry's node.
#pragma once

#include "ramulo/shell/command_table.h"

namespace velmora::ramulo::shell {

LRESULT NewApplication(CommandCall &call);     // 32771
LRESULT NewState(CommandCall &call);           // 32772
LRESULT RemoveApplication(CommandCall &call);  // 32773
LRESULT AddEventHandler(CommandCall &call);    // 32776
LRESULT SetAsDefault(CommandCall &call);       // 32777
LRESULT DeleteState(CommandCall &call);        // 32769
LRESULT EditEventHandler(CommandCall &call);   // 32770
LRESULT DeleteEventHandler(CommandCall &call); // 32779
LRESULT GoToImplementation(CommandCall &call); // a double click on a function's node
LRESULT MoveDroppedState(CommandCall &call);   // a state dropped on another item (lParam)
LRESULT CreateEventIdFile(CommandCall &call);  // 1241

} // namespace velmora::ramulo::shell
