// The numbers the tree window is driven by: its private messages, the menu commands that arrive
// as WM_COMMAND, and the user actions that are no message (a double click's targets).
#pragma once

#include "ramulo/tracking/window_layer.h"

namespace velmora::ramulo::shell {

// Window messages of the layer this control uses that the window layer itself does not name.
inline constexpr UINT kWmCommand = 0x0111;

// Private messages of the tree window.
inline constexpr UINT kMsgDocumentSaved = 1229;  // sent: wParam is the address of the BSTR path
inline constexpr UINT kMsgTrackingRecord = 1231; // posted by the bridge: wParam a malloc'd record
inline constexpr UINT kMsgClearTracking = 1233;
inline constexpr UINT kMsgChartNewState = 1234; // wParam: state index below the selection
inline constexpr UINT kMsgChartRemoveApplication = 1235;
inline constexpr UINT kMsgChartAddEventHandler = 1236;
inline constexpr UINT kMsgChartSetAsDefault = 1237;
inline constexpr UINT kMsgChartDeleteState = 1238;
inline constexpr UINT kMsgChartGoToEntryExit = 1239; // posted: wParam index, lParam 0 entry, 1 exit
inline constexpr UINT kMsgChartGoToAction = 1240;    // wParam: address of an action item's label
inline constexpr UINT kMsgCreateEventIdFile = 1241;
inline constexpr UINT kMsgBuildTree = 1242; // posted once when the tree window is made

// Menu commands (WM_COMMAND identifiers).
inline constexpr int kCmdDeleteState = 32769;
inline constexpr int kCmdEditEventHandler = 32770;
inline constexpr int kCmdNewApplication = 32771;
inline constexpr int kCmdNewState = 32772;
inline constexpr int kCmdRemoveApplication = 32773;
inline constexpr int kCmdRefresh = 32774;
inline constexpr int kCmdDrawStateChart = 32775;
inline constexpr int kCmdAddEventHandler = 32776;
inline constexpr int kCmdSetAsDefault = 32777;
inline constexpr int kCmdDeleteEventHandler = 32779;

// User actions that are no message: what a double click runs on the item under the cursor.
inline constexpr int kActGoToImplementation = 1;  // an entry, exit, action or function node
inline constexpr int kActOpenApplicationFile = 2; // an application's source or header node
inline constexpr int kActOpenOtherFile = 3;
// A state item dragged onto another item and dropped there (lParam: the item dropped on).
inline constexpr int kActDropState = 4; // a file of the "Non application(s)" folder

} // namespace velmora::ramulo::shell
