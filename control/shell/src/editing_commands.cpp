/*
 * Adapts command calls to the editing operations. Commands on a node go through RunOnNode, which
 * builds a fresh editing context from the control for each call and returns 0 whatever the
 * operation did. A dropped state is checked before it is moved, and its result tells the caller
 * whether the move was run. Creating the event ID file works without a node.
 */
#include "editing_commands.h"

#include "ramulo/editing/tree_editing.h"
#include "ramulo/model/node_flags.h"
#include "vwin/win.h"

namespace velmora::ramulo::shell {

namespace {

// The initialiser is positional, so its order must follow the fields of EditingContext. The
// callback captures a copy of the window handle and not the control, and it stays empty when there
// is no tree window.
editing::EditingContext EditingOf(ControlContext &control) {
    HWND treeWindow = control.treeWindow;
    editing::EditingContext context{control.tree,
                                    control.records,
                                    control.loader,
                                    control.requests,
                                    control.slots,
                                    control.ui,
                                    control.settings.HelpPath(),
                                    {}};
    // The Create Event ID List File dialog comes up once the handler dialog's loop runs.
    if (treeWindow)
        context.postCreateEventIdFile = [treeWindow] {
            // The message comes back through the tree window's procedure and the command table to
            // CreateEventIdFile below.
            vwin::PostMessage(treeWindow, kMsgCreateEventIdFile, 0, 0);
        };
    return context;
}

// The operation is a template argument, so each wrapper stays a plain function whose address fits
// the command table.
template <void (*Operation)(editing::EditingContext &, Node)> LRESULT RunOnNode(CommandCall &call) {
    // The node is the tree's selection for a menu command, which may be none.
    if (call.node == kNoNode) return 0;
    editing::EditingContext context = EditingOf(call.control);
    Operation(context, call.node);
    return 0;
}

} // namespace

LRESULT NewApplication(CommandCall &call) {
    return RunOnNode<&editing::NewApplicationCommand>(call);
}
LRESULT NewState(CommandCall &call) {
    return RunOnNode<&editing::NewStateCommand>(call);
}
LRESULT RemoveApplication(CommandCall &call) {
    return RunOnNode<&editing::RemoveApplication>(call);
}
LRESULT AddEventHandler(CommandCall &call) {
    return RunOnNode<&editing::AddEventHandlerCommand>(call);
}
LRESULT SetAsDefault(CommandCall &call) {
    return RunOnNode<&editing::SetAsDefault>(call);
}
LRESULT DeleteState(CommandCall &call) {
    return RunOnNode<&editing::DeleteState>(call);
}
LRESULT EditEventHandler(CommandCall &call) {
    return RunOnNode<&editing::EditEventHandlerCommand>(call);
}
LRESULT DeleteEventHandler(CommandCall &call) {
    return RunOnNode<&editing::DeleteHandler>(call);
}
LRESULT GoToImplementation(CommandCall &call) {
    return RunOnNode<&editing::GoToNode>(call);
}
LRESULT MoveDroppedState(CommandCall &call) {
    const StateTree &tree = call.control.tree;
    const Node dragged = call.node;
    const Node target = static_cast<Node>(call.lParam);
    // Taken: a state onto a state or the application of its own application, other than its
    // parent, and not into its own subtree.
    if (dragged == kNoNode || target == kNoNode || !tree.Is(dragged, NF_STATE)) return 0;
    if (!tree.Is(target, NF_STATE | NF_APPLICATION) || target == dragged || target == tree.Parent(dragged))
        return 0;
    if (tree.ApplicationOf(dragged) != tree.ApplicationOf(target)) return 0;
    // Walks from the target up to the root. With A dragged onto C, where C lies under B and B
    // under A, the walk visits C, B and then A, and the move is refused; otherwise A would end up
    // beneath itself.
    for (Node above = target; above != kNoNode; above = tree.Parent(above))
        if (above == dragged) return 0;
    editing::EditingContext context = EditingOf(call.control);
    editing::MoveState(context, dragged, target);
    // DropOn turns this 1 into true and the zeros above into false.
    return 1;
}

LRESULT CreateEventIdFile(CommandCall &call) {
    editing::EditingContext context = EditingOf(call.control);
    editing::CreateEventIdFileCommand(context);
    return 0;
}

} // namespace velmora::ramulo::shell
