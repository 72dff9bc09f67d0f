// The chart's commands and messages, and the contents of its popup menus: the background and
// state menus with their greying, and the transition menu that lists every transition under
// the cursor with the action each entry jumps to.
#pragma once

#include <string>
#include <vector>

#include "ramulo/chart/chart_layout.h"
#include "ramulo/chart/chart_model.h"

namespace velmora::ramulo::chart {

// Messages to the control's window (wParam the selected state index unless noted).
inline constexpr unsigned kMsgNewState = 1234;
inline constexpr unsigned kMsgRemoveApplication = 1235; // wParam 0; the chart then closes
inline constexpr unsigned kMsgAddEventHandler = 1236;
inline constexpr unsigned kMsgSetAsDefault = 1237;
inline constexpr unsigned kMsgDeleteState = 1238;
inline constexpr unsigned kMsgGoToEntryExit = 1239; // posted; lParam 0 entry, 1 exit
inline constexpr unsigned kMsgGoToAction = 1240;    // wParam the action label
// To the chart's dialog: close.
inline constexpr unsigned kMsgCloseChart = 1124;

enum ChartCommand : unsigned {
    kCmdDeleteState = 32769,
    kCmdNewState = 32772,
    kCmdRemoveApplication = 32773,
    kCmdAddEventHandler = 32776,
    kCmdSetAsDefault = 32777,
    kCmdGoToEntry = 32778,
    kCmdGoToExit = 32780,
    kCmdSaveBmp = 32782,
    kCmdSaveTxt = 32783,
};
inline constexpr unsigned kFirstTransitionCommand = 1524;
inline constexpr unsigned kLastTransitionCommand = 1624;

struct MenuItem {
    unsigned command = 0; // 0: a separator
    std::string text;
    bool grayed = false;
    friend bool operator==(const MenuItem &, const MenuItem &) = default;
};

// The menu of a right click on state (-1: the background).
std::vector<MenuItem> ContextMenu(const ChartModel &model, int state);

struct TransitionMenuEntry {
    unsigned command = 0;    // 1524 + k
    std::string text;        // source " -> " target ":  " event
    std::string actionLabel; // what message 1240 carries; " " for an entry without an action
    bool grayed = false;
    friend bool operator==(const TransitionMenuEntry &, const TransitionMenuEntry &) = default;
};

// One entry per transition of hits (indexes into layout.Transitions()), at most as many as the
// command range holds. An entry's action is that of the source's first handler whose event
// equals the transition's; it is grayed when nothing follows the last colon of the action label.
std::vector<TransitionMenuEntry> TransitionMenu(const ChartModel &model, const ChartLayout &layout,
                                                const std::vector<int> &hits);

// What a state menu command does: the message to the control's window, whether it is posted
// rather than sent, whether the chart closes before or after it, and whether the chart then
// reads the tree again (its states changed) or only repaints. message 0: no message (the
// export commands and unknown ones).
struct CommandEffect {
    unsigned message = 0;
    unsigned long wParam = 0;
    long lParam = 0;
    bool posted = false;
    bool closeBefore = false;
    bool closeAfter = false;
    bool rebuild = false;
    bool repaint = false;
    friend bool operator==(const CommandEffect &, const CommandEffect &) = default;
};
CommandEffect EffectOf(unsigned command, int selected);

} // namespace velmora::ramulo::chart
