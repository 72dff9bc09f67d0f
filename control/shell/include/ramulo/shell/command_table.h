// The one table through which the tree window carries out everything it is asked to do: every
// menu command (WM_COMMAND), every private message, WM_COPYDATA and the user actions that are
// no message (a double click's targets). Each entry names its trigger, its name as the user
// sees it, and the operation that carries it out with what it needs (the ControlContext, the
// node it acts on, the message's parameters).
//
// An operation that is not there yet is an entry without an operation: running it tells the
// user in the output pane that the command is not available, and nothing else happens. An
// operation is a plain function `LRESULT Op(CommandCall&)`; giving an entry its operation is the
// whole of wiring a command, a message or an action up (menus take their names from here).
#pragma once

#include <span>
#include <string_view>

#include "ramulo/shell/command_ids.h"
#include "ramulo/shell/control_context.h"

namespace velmora::ramulo::shell {

struct Trigger {
    enum class Kind { Command, Message, Action };
    Kind kind;
    int id; // the command id, the message number or the action

    static constexpr Trigger Command(int id) { return {Kind::Command, id}; }
    static constexpr Trigger Message(UINT message) { return {Kind::Message, static_cast<int>(message)}; }
    static constexpr Trigger Action(int id) { return {Kind::Action, id}; }
    friend constexpr bool operator==(const Trigger &, const Trigger &) = default;
};

// One call of an operation: the control, the node it acts on (the selection unless the
// trigger says otherwise) and the message's parameters. The result is the message's result.
struct CommandCall {
    ControlContext &control;
    Node node;
    WPARAM wParam;
    LPARAM lParam;
};

using Operation = LRESULT (*)(CommandCall &call);

struct CommandEntry {
    Trigger trigger;
    std::string_view name;
    Operation operation; // null: not available yet
};

// The table, in one place (command_table.cpp).
std::span<const CommandEntry> CommandTable();
// The entry of a trigger; nullptr when the table has none.
const CommandEntry *FindCommand(const Trigger &trigger);

} // namespace velmora::ramulo::shell
