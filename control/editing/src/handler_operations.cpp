// Adding, changing and deleting an event handler.
#include "editing_common.h"
#include "ramulo/editing/tree_editing.h"
#include "ramulo/model/node_labels.h"

namespace velmora::ramulo::editing {

namespace {

// The internal flag wins: a destination that is still filled in does not show in the label.
std::string TransitionText(const dialogs::HandlerValues &values) {
    return values.internal ? std::string(kInternalTransitionLabel)
                           : std::string(kTransitPrefix) + values.destination;
}

// Without an action the label is built from an empty name, even if the action field holds text.
// The node still exists, so the handler keeps its two children.
std::string ActionText(const dialogs::HandlerValues &values) {
    return FunctionNodeLabel(kActionPrefix, values.hasAction ? values.action : std::string());
}

// The name of a handler's state as the requests want it: a state's name, an application's label.
std::string OwnerName(const StateTree &tree, Node owner) {
    return tree.Is(owner, NF_STATE) ? tree.StateName(owner) : tree.Label(owner);
}

} // namespace

void AddHandler(EditingContext &context, Node owner, const dialogs::HandlerValues &values) {
    StateTree &tree = context.tree;
    const AppOfNode app = AppOf(context, owner);
    // The add-in's check takes the destination before the event, while EditEventHdlDec in
    // EditHandler takes the event first. Both are strings, so swapping them would go unnoticed by
    // the compiler.
    const std::int32_t added = context.requests.Raise<RequestId::CheckAddEventAtomic>(
        app.source, app.header, app.name, OwnerName(tree, owner), values.destination, values.event,
        values.action);
    if (added != 0) {
        const Node handler = tree.Insert(owner, InsertPlace::Last, values.event, IMG_HANDLER, NF_HANDLER);
        // The handler was put last, behind nodes of other kinds, and the sort moves it to its
        // place. Its node is used again below, so the sort must keep node handles valid.
        tree.SortChildrenByKind(owner);
        tree.Select(handler);
        // Transition first, then action: EditHandler, DeleteHandler and the edit dialog's setup
        // tell the two apart by this order alone.
        tree.Insert(handler, InsertPlace::Last, TransitionText(values), IMG_TRANSITION, NF_TRANSITION);
        tree.Insert(handler, InsertPlace::Last, ActionText(values), IMG_FUNCTION, NF_ACTION);
    }
    context.requests.Raise<RequestId::OpenFileAndMoveLineTo>(app.source, std::uint32_t{0xFFFFFFFFu});
}

void EditHandler(EditingContext &context, Node handler, const std::string &oldEvent,
                 const dialogs::HandlerValues &values) {
    StateTree &tree = context.tree;
    const Node owner = tree.Parent(handler);
    const AppOfNode app = AppOf(context, owner);
    const std::int32_t edited = context.requests.Raise<RequestId::EditEventHdlDec>(
        app.source, app.header, app.name, OwnerName(tree, owner), oldEvent, values.event, values.destination,
        values.action);
    if (edited != 0) {
        // The nodes are relabelled in place instead of being replaced, so the handler keeps its
        // position among its siblings and its node stays valid.
        tree.SetLabel(handler, values.event);
        if (Node transition = tree.FirstChild(handler); transition != kNoNode) {
            tree.SetLabel(transition, TransitionText(values));
            if (Node action = tree.NextSibling(transition); action != kNoNode)
                tree.SetLabel(action, ActionText(values));
        }
    }
    context.requests.Raise<RequestId::OpenFileAndMoveLineTo>(app.source, std::uint32_t{0xFFFFFFFFu});
}

void DeleteHandler(EditingContext &context, Node handler) {
    StateTree &tree = context.tree;
    if (!tree.Is(handler, NF_HANDLER)) return;
    const std::string event(Trim(tree.Label(handler)));
    std::string action;
    // The action's name is recovered from the label by removing the prefix and the parameter text.
    // A label made of "Action:", the name OnStart and the text of kStateFunctionParams gives
    // "OnStart".
    if (Node transition = tree.FirstChild(handler); transition != kNoNode)
        if (Node actionNode = tree.NextSibling(transition); actionNode != kNoNode)
            action = std::string(
                Trim(RemoveAll(RemoveAll(tree.Label(actionNode), "Action:"), kStateFunctionParams)));
    // A handler without an action leaves an empty string after the removal; the request is sent
    // the word NULL in its place.
    if (action.empty()) action = "NULL";
    const Node owner = tree.Parent(handler);
    const std::string ownerName = OwnerName(tree, owner);
    if (!Confirm(context, "Are you sure want to delete the event handler for " + event +
                              " in the state:" + ownerName + "? "))
        return;
    const AppOfNode app = AppOf(context, owner);
    const std::int32_t deleted = context.requests.Raise<RequestId::CheckDelEventAtomic>(
        app.source, app.header, app.name, ownerName, event, action);
    // The node goes only after a positive answer, and its transition and action go with it. The
    // handler must not be used after this.
    if (deleted != 0) tree.Delete(handler);
}

} // namespace velmora::ramulo::editing
