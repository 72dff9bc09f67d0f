// Adding, deleting, moving a state and changing a parent's default child.
//
// A move's lines go in front of the first state that follows the new parent's subtree in the files
// (pre-order), skipping the moved state's own subtree; the new parent's next sibling alone would be
// wrong when the new parent is a last child (the rows would leave the tree's order, and the next
// state added below the moved one would make the files unreadable). After the copy the new parent's
// children are sorted by kind, so a state moved under an application stands before its file nodes,
// as a load puts it.
#include "editing_common.h"
#include "ramulo/editing/tree_editing.h"
#include "ramulo/model/node_labels.h"

namespace velmora::ramulo::editing {

using velmora::ramulo::NameList;

namespace {

// The last state in pre-order inside the subtree of node (its last child state, then that
// one's last child state...), or node itself when it has no child state.
Node LastStateInside(const StateTree &tree, Node node) {
    for (;;) {
        Node last = kNoNode;
        for (Node child = tree.FirstChild(node); child != kNoNode; child = tree.NextSibling(child))
            if (tree.Is(child, NF_STATE)) last = child;
        if (last == kNoNode) return node;
        node = last;
    }
}

// A label with "  (default)" removed and trailing blanks trimmed.
std::string NameWithoutDefault(const StateTree &tree, Node node) {
    return std::string(TrimBack(RemoveAll(tree.Label(node), kDefaultSuffix)));
}

// The state the moved lines go in front of: the first state of the application, in the order
// of the files' lines (pre-order), that follows the new parent's subtree and is not the moved
// state or inside it. None when the new parent's subtree runs to the end (the lines go after
// the last state). The next sibling of the new parent alone is not enough: when the new parent
// is a last child, the state that follows its subtree is a sibling of an ancestor.
Node FirstStateAfter(const StateTree &tree, Node app, Node newParent, Node moved) {
    if (newParent == app) return kNoNode;
    for (Node at = newParent; at != kNoNode && at != app; at = tree.Parent(at))
        for (Node next = tree.NextSibling(at); next != kNoNode; next = tree.NextSibling(next)) {
            if (!tree.Is(next, NF_STATE)) continue;
            if (next != moved) return next;
            // The moved state itself follows: the state after its subtree is wanted.
            for (Node after = tree.NextSibling(next); after != kNoNode; after = tree.NextSibling(after))
                if (tree.Is(after, NF_STATE)) return after;
            break; // nothing after the moved state at this level: look further up
        }
    return kNoNode;
}

void DropDefaultMark(StateTree &tree, Node node) {
    tree.SetLabel(node, NameWithoutDefault(tree, node));
    tree.SetFlags(node, tree.Flags(node) & ~NF_DEFAULT);
}

void GiveDefaultMark(StateTree &tree, Node node) {
    tree.SetLabel(node, NameWithoutDefault(tree, node) + std::string(kDefaultSuffix));
    tree.AddFlags(node, NF_DEFAULT);
}

} // namespace

bool AddState(EditingContext &context, Node parent, const dialogs::AppStateValues &values) {
    StateTree &tree = context.tree;
    const AppOfNode app = AppOf(context, parent);
    const bool becomesDefault = !tree.Is(parent, NF_HAS_DEFAULT);
    const int anchor = tree.PreorderIndex(app.app, LastStateInside(tree, parent));
    const std::uint32_t sibling = static_cast<std::uint32_t>(anchor + 1);
    const std::int32_t added = context.requests.Raise<RequestId::CheckAddStateAtomic>(
        app.source, app.header, values.name, ParentName(tree, parent), app.name,
        becomesDefault ? values.name : std::string(), sibling, values.entry, values.exit);
    if (added == 0) return true;
    if (becomesDefault) tree.AddFlags(parent, NF_HAS_DEFAULT);
    const Node state = tree.Insert(parent, InsertPlace::Last, StateLabel(values.name, becomesDefault),
                                   IMG_STATE, NF_STATE | (becomesDefault ? NF_DEFAULT : 0));
    tree.Select(state);
    InsertFunctionNodes(tree, state, values.entry, values.exit);
    tree.SortChildrenByKind(parent);
    context.requests.Raise<RequestId::OpenFileAndMoveLineTo>(app.source, std::uint32_t{0xFFFFFFFFu});
    return true;
}

void DeleteState(EditingContext &context, Node state) {
    StateTree &tree = context.tree;
    if (!tree.Is(state, NF_STATE)) return;
    const std::string name = tree.StateName(state);
    if (std::optional<std::string> from = tree.FindIncomingTransition(state)) {
        ErrorBox(context,
                 "There is a state:" + *from + " which transits to the selected state:" + name +
                     ". Please delete that transition first.",
                 "Error");
        return;
    }
    if (!Confirm(context, "Are you sure want to delete the state: " + name + " ? ")) return;
    std::vector<std::string> states, functions;
    tree.CollectForDeletion(state, states, functions);
    const NameList stateList(std::move(states)), functionList(std::move(functions));
    const Node parent = tree.Parent(state);
    const std::string parentName = ParentName(tree, parent);
    const AppOfNode app = AppOf(context, state);
    const std::int32_t deleted = context.requests.Raise<RequestId::CheckDelStateAtomic>(
        stateList, functionList, app.header, app.source, app.name, parentName);
    if (deleted == 0) return;
    const bool wasDefault = tree.Is(state, NF_DEFAULT);
    tree.Delete(state);
    if (!wasDefault) return;
    if (FirstChildState(tree, parent) != kNoNode) {
        ChooseNewDefault(context, parent);
    } else {
        tree.SetFlags(parent, tree.Flags(parent) & ~NF_HAS_DEFAULT);
        SendDefault(context, app, parentName, "-1");
    }
}

void SetAsDefault(EditingContext &context, Node state) {
    StateTree &tree = context.tree;
    if (!tree.Is(state, NF_STATE) || tree.Is(state, NF_DEFAULT)) return;
    const AppOfNode app = AppOf(context, state);
    const std::string label = tree.Label(state);
    const std::int32_t changed = context.requests.Raise<RequestId::ChangeDefaultState>(
        app.source, app.name, ParentName(tree, tree.Parent(state)), label);
    if (changed == 0) return;
    tree.Select(state);
    tree.SetDefaultMark(label);
}

void ChooseDefault(EditingContext &context, Node selected, const std::string &chosen) {
    StateTree &tree = context.tree;
    if (chosen.empty()) return;
    const AppOfNode app = AppOf(context, selected);
    const std::int32_t changed = context.requests.Raise<RequestId::ChangeDefaultState>(
        app.source, app.name, ParentName(tree, tree.Parent(selected)), chosen);
    if (changed == 0) return;
    tree.Select(selected);
    tree.SetDefaultMark(chosen);
}

void MoveState(EditingContext &context, Node state, Node newParent) {
    StateTree &tree = context.tree;
    const Node oldParent = tree.Parent(state);
    if (!tree.Is(state, NF_STATE) || !tree.Is(newParent, NF_STATE | NF_APPLICATION)) return;
    if (newParent == state || newParent == oldParent) return;
    for (Node up = newParent; up != kNoNode; up = tree.Parent(up))
        if (up == state) return; // inside its own subtree
    const AppOfNode app = AppOf(context, state);
    if (tree.ApplicationOf(newParent) != app.app) return;

    const Node nextSibling = FirstStateAfter(tree, app.app, newParent, state);
    const std::string name = NameWithoutDefault(tree, state);
    const std::string newParentName = NameWithoutDefault(tree, newParent);
    const std::string oldParentName = NameWithoutDefault(tree, oldParent);
    const std::int32_t moved = context.requests.Raise<RequestId::CheckMoveStateAtomic>(
        app.source, app.header, name, newParentName,
        nextSibling == kNoNode ? std::string() : NameWithoutDefault(tree, nextSibling), app.name,
        static_cast<std::uint32_t>(tree.CountStates(state)));
    if (moved == 0) return;

    const bool wasDefault = tree.Is(state, NF_DEFAULT);
    const Node copy = tree.CopySubtree(state, newParent, InsertPlace::Last);
    tree.Delete(state);
    // Under an application the last children are its two file nodes: the moved state goes
    // before them, where a load of the files puts it.
    tree.SortChildrenByKind(newParent);
    const bool parentHadDefault = tree.Is(newParent, NF_HAS_DEFAULT);
    if (wasDefault) {
        if (parentHadDefault) {
            DropDefaultMark(tree, copy);
        } else {
            tree.AddFlags(newParent, NF_HAS_DEFAULT);
            SendDefault(context, app, newParentName, name);
        }
        SendDefault(context, app, oldParentName, "-1");
        ChooseNewDefault(context, oldParent);
    } else if (!parentHadDefault) {
        GiveDefaultMark(tree, copy);
        tree.AddFlags(newParent, NF_HAS_DEFAULT);
        SendDefault(context, app, newParentName, name);
    }
    if (tree.View().IsLive(copy) && tree.Selected() == kNoNode) tree.Select(copy);
}

} // namespace velmora::ramulo::editing
