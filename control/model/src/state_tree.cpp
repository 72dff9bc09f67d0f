/*
 * Looks up, counts, renames, copies and prunes nodes in a view's tree of projects, applications,
 * states and handlers. A node's kind and marks are flag bits, while names and transition targets
 * are parsed out of its label, so the default mark lives in both and must be changed in both.
 * Upward questions climb parent links; subtree questions share one pre-order walk, which makes
 * counts, indexes and collected names agree in order. For pruning, nodes are marked seen first,
 * then the unmarked ones are swept, then the marks are cleared.
 */
#include "ramulo/model/state_tree.h"
#include "vbase/case_compare.h"

#include "ramulo/model/node_labels.h"

namespace velmora::ramulo {
namespace {

// Is accepts a node that has either bit, so the application counts as the outermost state.
constexpr std::uint32_t kStateOrApp = NF_STATE | NF_APPLICATION;

} // namespace

// The walks below are loops, not recursion: a scanned file may nest states arbitrarily deep.
// Next node of a pre-order walk of the subtree of start; with descend false the children of
// node are passed over.
static Node NextPreorder(const StateTree &tree, Node node, Node start, bool descend = true) {
    if (descend)
        if (Node child = tree.FirstChild(node); child != kNoNode) return child;
    // Climbing stops at start, so start's own siblings are never reached and the walk stays inside
    // the subtree.
    for (Node at = node; at != kNoNode && at != start; at = tree.Parent(at))
        if (Node next = tree.NextSibling(at); next != kNoNode) return next;
    return kNoNode;
}

std::string StateTree::Label(Node node) const {
    std::string label = view_.Label(node);
    // Comparisons through Label see only this cut text, so FindChild cannot match a name longer
    // than the limit.
    if (label.size() > kLabelReadLimit) label.resize(kLabelReadLimit);
    return label;
}

void StateTree::SortChildrenByKind(Node parent) {
    view_.SortChildren(
        parent, [](std::uint32_t a, std::uint32_t b) { return (a & NF_KIND_MASK) < (b & NF_KIND_MASK); });
}

Node StateTree::FindChild(Node parent, std::uint32_t kindBits, std::string_view label) const {
    for (Node child = FirstChild(parent); child != kNoNode; child = NextSibling(child))
        if (Is(child, kindBits) && Label(child) == label) return child;
    return kNoNode;
}

Node StateTree::FirstChildOfKind(Node parent, std::uint32_t kindBits) const {
    for (Node child = FirstChild(parent); child != kNoNode; child = NextSibling(child))
        if (Is(child, kindBits)) return child;
    return kNoNode;
}

// For a default state "Idle  (default)" gives "Idle"; without NF_DEFAULT the text is only trimmed,
// and for other kinds the label is returned as it stands.
std::string StateTree::StateName(Node node) const {
    std::string label = Label(node);
    if (!Is(node, NF_STATE)) return label;
    if (Is(node, NF_DEFAULT)) label = RemoveAll(label, kDefaultText);
    return std::string(Trim(label));
}

std::string StateTree::NameForCompare(Node node) const {
    return Is(node, NF_STATE) ? StateName(node) : Label(node);
}

// Returns the node directly beneath a project, which may be the start itself; its own kind is not
// tested. A project or solution gives kNoNode.
Node StateTree::ApplicationOf(Node node) const {
    for (Node at = node; at != kNoNode && !Is(at, NF_SOLUTION); at = Parent(at)) {
        Node parent = Parent(at);
        if (parent == kNoNode) return kNoNode;
        if (Is(parent, NF_PROJECT)) return at;
    }
    return kNoNode;
}

Node StateTree::ProjectOf(Node node) const {
    for (Node at = node; at != kNoNode; at = Parent(at))
        if (Is(at, NF_PROJECT)) return at;
    return kNoNode;
}

std::optional<AppFilePaths> StateTree::ApplicationFiles(const ModelRecords &records, std::string_view appName,
                                                        Node node) const {
    Node project = ProjectOf(node);
    if (project == kNoNode) return std::nullopt;
    // The app lookup is scoped by project index, which keeps equal application names in different
    // projects apart.
    int index = records.ProjectIndex(ProjectNameOf(Label(project)));
    const AppRecord *app = records.FindApp(index, appName);
    if (!app) return std::nullopt;
    return AppFilePaths{app->headerPath, app->sourcePath};
}

// 0 means either the application itself or a node with no application above it; a state directly
// under the application gives 1.
int StateTree::Depth(Node node) const {
    int depth = 0;
    for (Node at = node; at != kNoNode; at = Parent(at), ++depth)
        if (Is(at, NF_APPLICATION)) return depth;
    return 0;
}

int StateTree::CountStates(Node node) const {
    int count = 0;
    for (Node at = node; at != kNoNode; at = NextPreorder(*this, at, node))
        if (Is(at, kStateOrApp)) ++count;
    return count;
}

int StateTree::PreorderIndex(Node start, Node node) const {
    int index = 0;
    for (Node at = start; at != kNoNode; at = NextPreorder(*this, at, start)) {
        // Compared before counting, so the result is the number of states and applications ahead
        // of node. NodeAtIndex therefore inverts it only for those kinds; a handler gets the index
        // of the next state.
        if (at == node) return index;
        if (Is(at, kStateOrApp)) ++index;
    }
    return -1;
}

Node StateTree::NodeAtIndex(Node start, int index) const {
    int seen = 0;
    for (Node at = start; at != kNoNode; at = NextPreorder(*this, at, start)) {
        if (!Is(at, kStateOrApp)) continue;
        if (seen == index) return at;
        ++seen;
    }
    return kNoNode;
}

bool StateTree::FindName(Node start, std::string_view name, std::uint32_t kindBits) const {
    for (Node at = start; at != kNoNode; at = NextPreorder(*this, at, start))
        if (Is(at, kindBits) && vbase::EqualsIgnoringCase(NameForCompare(at), name)) return true;
    return false;
}

std::vector<std::string> StateTree::CollectNames(Node start, std::uint32_t kindBits) const {
    std::vector<std::string> names;
    for (Node at = start; at != kNoNode; at = NextPreorder(*this, at, start))
        if (Is(at, kindBits)) names.push_back(NameForCompare(at));
    return names;
}

// Works among the siblings of the selected node. All old marks go before the new one is set, so
// naming the present default does not double its suffix; if no sibling matches, none stays marked.
void StateTree::SetDefaultMark(std::string_view name) {
    Node parent = Parent(Selected());
    if (parent == kNoNode) return;
    for (Node child = FirstChild(parent); child != kNoNode; child = NextSibling(child)) {
        if (!Is(child, NF_STATE) || !Is(child, NF_DEFAULT)) continue;
        std::string label = Label(child);
        if (label.ends_with(kDefaultSuffix))
            label.resize(label.size() - kDefaultSuffix.size());
        else
            label = std::string(TrimBack(RemoveAll(label, kDefaultText)));
        SetLabel(child, label);
        // Label and flag are cleared together because StateName in the second pass strips the
        // default text only while the flag is set.
        SetFlags(child, Flags(child) & ~NF_DEFAULT);
    }
    for (Node child = FirstChild(parent); child != kNoNode; child = NextSibling(child)) {
        if (!Is(child, NF_STATE) || StateName(child) != name) continue;
        SetLabel(child, Label(child) + std::string(kDefaultSuffix));
        AddFlags(child, NF_DEFAULT);
        return;
    }
}

std::string StateTree::HandlerTarget(Node handler) const {
    // The first child is read as the transition, so a handler's transition has to be inserted
    // before its action.
    std::string label = Label(FirstChild(handler));
    if (label == kInternalTransitionLabel) return {};
    return std::string(Trim(RemoveAll(label, "Transit to:")));
}

// Returns the name of the state or application owning the first handler outside this state that
// targets it or a state nested in it. This state's own subtree is recognised by name and passed
// over, as its handlers would go with it.
std::optional<std::string> StateTree::FindIncomingTransition(Node state) const {
    std::vector<std::string> inside = CollectNames(state, NF_STATE);
    std::string ownName = StateName(state);
    Node app = ApplicationOf(state);
    for (Node at = FirstChild(app); at != kNoNode;) {
        if (Is(at, NF_STATE) && vbase::EqualsIgnoringCase(StateName(at), ownName)) {
            at = NextPreorder(*this, at, app, false);
            continue;
        }
        if (Is(at, NF_HANDLER)) {
            std::string target = HandlerTarget(at);
            if (!target.empty())
                for (const std::string &name : inside)
                    if (vbase::EqualsIgnoringCase(target, name)) return StateName(Parent(at));
            at = NextPreorder(*this, at, app, false);
            continue;
        }
        // Only states are entered, since handlers are found as children of the application or of
        // states.
        at = NextPreorder(*this, at, app, Is(at, NF_STATE));
    }
    return std::nullopt;
}

void StateTree::CollectForDeletion(Node node, std::vector<std::string> &states,
                                   std::vector<std::string> &functions) const {
    // Appends to both lists without clearing them; node itself is included.
    for (Node at = node; at != kNoNode; at = NextPreorder(*this, at, node)) {
        if (Is(at, NF_STATE)) states.push_back(StateName(at));
        if (Is(at, NF_ENTRY_EXIT | NF_ACTION))
            if (std::string function = FunctionNameOf(Label(at)); !function.empty())
                functions.push_back(function);
    }
}

Node StateTree::CopySubtree(Node node, Node newParent, InsertPlace place, Node after) {
    // Take the subtree first: the new parent may lie inside it.
    struct Item {
        int depth;
        std::string label;
        int image;
        std::uint32_t flags;
    };
    std::vector<Item> items;
    for (Node at = node; at != kNoNode; at = NextPreorder(*this, at, node)) {
        int depth = 0;
        for (Node up = at; up != node; up = Parent(up))
            ++depth;
        // Read from the view directly, because Label would shorten a long text in the copy.
        items.push_back({depth, view_.Label(at), Image(at), Flags(at)});
    }
    std::vector<Node> lastAtDepth; // the node made last at each depth
    Node copy = kNoNode;
    for (const Item &item : items) {
        Node made =
            item.depth == 0
                ? view_.Insert(newParent, place, after, item.label, item.image, item.flags)
                : Insert(lastAtDepth[item.depth - 1], InsertPlace::Last, item.label, item.image, item.flags);
        if (item.depth == 0) copy = made;
        // Dropping deeper entries leaves the current ancestors only. For depths 0, 1, 2, 3, 3 the
        // second 3 replaces the first, and its parent is still entry 2.
        lastAtDepth.resize(item.depth);
        lastAtDepth.push_back(made);
    }
    return copy;
}

void StateTree::Sweep(Node node) {
    for (Node at = node; at != kNoNode;) {
        if (Is(at, NF_SEEN | NF_APPLICATION)) {
            at = NextPreorder(*this, at, node);
            continue;
        }
        // The successor is taken before Delete, while at still has its links. Children are passed
        // over, so a seen node beneath an unseen one goes too.
        Node next = at == node ? kNoNode : NextPreorder(*this, at, node, false);
        Delete(at);
        at = next;
    }
}

void StateTree::ClearSeen(Node node) {
    for (Node at = node; at != kNoNode; at = NextPreorder(*this, at, node))
        if (Is(at, NF_SEEN)) SetFlags(at, Flags(at) & ~NF_SEEN);
}

// Marks the whole subtree, since Sweep tests each node it reaches and does not infer a mark from
// the parent.
void StateTree::MarkSeen(Node node) {
    for (Node at = node; at != kNoNode; at = NextPreorder(*this, at, node))
        AddFlags(at, NF_SEEN);
}

} // namespace velmora::ramulo
