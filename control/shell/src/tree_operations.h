// The operations of the command table that the shell carries out itself: building and
// refreshing the tree, the rescan of a saved file, the tracking messages, the state chart's
// messages that act on a node by its state index, and opening a double-clicked file.
#pragma once

#include "ramulo/shell/command_table.h"

namespace velmora::ramulo::shell {

LRESULT BuildTree(CommandCall &call);           // 1242
LRESULT Refresh(CommandCall &call);             // 32774
LRESULT RescanSavedDocument(CommandCall &call); // 1229
LRESULT TrackingCopyData(CommandCall &call);    // WM_COPYDATA 1100 and 1101
LRESULT TrackingRecord(CommandCall &call);      // 1231
LRESULT ClearTracking(CommandCall &call);       // 1233

// The chart's messages: the item at the state index wParam below the selection is selected,
// the command runs on it, and the selection comes back (for Delete State only when it was
// another item).
LRESULT ChartNewState(CommandCall &call);          // 1234
LRESULT ChartRemoveApplication(CommandCall &call); // 1235
LRESULT ChartAddEventHandler(CommandCall &call);   // 1236
LRESULT ChartSetAsDefault(CommandCall &call);      // 1237
LRESULT ChartDeleteState(CommandCall &call);       // 1238
LRESULT ChartGoToEntryExit(CommandCall &call);     // 1239
LRESULT ChartGoToAction(CommandCall &call);        // 1240

LRESULT OpenApplicationFile(CommandCall &call); // double click on an application's file
LRESULT OpenOtherFile(CommandCall &call);       // double click on a "Non application(s)" file

} // namespace velmora::ramulo::shell
