/*
 * Flattens the tree of state items into a vector in pre-order, so that the chart can work with
 * plain indexes. Build walks the tree, has each state read together with its handlers and entry
 * and exit labels, links it to its parent, and fills the name index last. The order carries
 * meaning: a parent has a lower index than its children, and a state's descendants form one
 * unbroken range, which the layout and IsStrictlyInside rely on.
 */
#include "ramulo/chart/chart_model.h"

#include "ramulo/model/node_labels.h"
#include "vbase/case_compare.h"

namespace velmora::ramulo::chart {
namespace {

constexpr std::uint32_t kStateKinds = NF_STATE | NF_APPLICATION;
constexpr std::string_view kTransitText = "Transit to:";

// The handler's first child is taken as the transition and the sibling after it as the action. A
// transition text that is neither internal nor a "Transit to:" leaves both flags unset.
ChartHandler ReadHandler(const StateTree &tree, Node handler) {
    ChartHandler read;
    read.event = tree.Label(handler);
    const Node transition = tree.FirstChild(handler);
    const std::string transitionLabel = tree.Label(transition);
    if (transitionLabel == kInternalTransitionLabel) {
        read.internal = true;
    } else if (std::string_view(transitionLabel).substr(0, kTransitText.size()) == kTransitText) {
        // "Transit to: Idle" gives the target "Idle". It stays a name here and may match no state;
        // DrawableTransitions resolves it and drops unknown ones.
        read.hasTarget = true;
        read.target = std::string(Trim(std::string_view(transitionLabel).substr(kTransitText.size())));
    }
    if (transition != kNoNode) read.actionLabel = tree.Label(tree.NextSibling(transition));
    return read;
}

// The label of the n-th child (0 or 1) when it is an entry or exit item.
std::string EntryExitLabel(const StateTree &tree, Node state, int n) {
    // Entry and exit items share one kind, so position alone separates them. Another kind of item
    // at that position gives an empty label.
    Node child = tree.FirstChild(state);
    for (int i = 0; i < n && child != kNoNode; ++i)
        child = tree.NextSibling(child);
    return child != kNoNode && tree.Is(child, NF_ENTRY_EXIT) ? tree.Label(child) : std::string();
}

ChartState ReadState(const StateTree &tree, Node item, int depth, int parent) {
    ChartState state;
    state.item = item;
    state.name = tree.StateName(item);
    state.label = tree.Label(item);
    state.depth = depth;
    state.parent = parent;
    state.isDefault = tree.Is(item, NF_STATE) && (tree.Flags(item) & NF_DEFAULT) != 0;
    state.isCurrent = tree.Image(item) == IMG_CURRENT_STATE;
    state.entryLabel = EntryExitLabel(tree, item, 0);
    state.exitLabel = EntryExitLabel(tree, item, 1);
    for (Node child = tree.FirstChild(item); child != kNoNode; child = tree.NextSibling(child))
        if (tree.Is(child, NF_HANDLER)) state.handlers.push_back(ReadHandler(tree, child));
    return state;
}

} // namespace

ChartModel ChartModel::Build(const StateTree &tree, Node root) {
    ChartModel model;
    if (root == kNoNode || !tree.View().IsLive(root) || !tree.Is(root, kStateKinds)) return model;
    // A pre-order walk over state items with an explicit stack of the open states' indexes.
    struct Open {
        Node nextChild;
        int index;
    };
    model.states_.push_back(ReadState(tree, root, 0, -1));
    std::vector<Open> open{{tree.FirstChild(root), 0}};
    while (!open.empty()) {
        Open &top = open.back();
        Node child = top.nextChild;
        while (child != kNoNode && !tree.Is(child, kStateKinds))
            child = tree.NextSibling(child);
        if (child == kNoNode) {
            // All descendants have been appended by now, so the current size is one past the last
            // of them.
            model.states_[static_cast<std::size_t>(top.index)].subtreeEnd = model.size();
            open.pop_back();
            continue;
        }
        // All that is needed from top is taken before the push onto open below, which may
        // reallocate the vector and leave the reference dangling.
        top.nextChild = tree.NextSibling(child);
        const int parent = top.index;
        const int index = model.size();
        // The stack holds exactly the ancestors of the child, so its size is the child's depth: 1
        // directly under the root.
        model.states_.push_back(ReadState(tree, child, static_cast<int>(open.size()), parent));
        model.states_[static_cast<std::size_t>(parent)].children.push_back(index);
        open.push_back({tree.FirstChild(child), index});
    }
    // try_emplace keeps the first entry, so among names that differ only in ASCII case the lowest
    // index wins: with "Idle" at 2 and "IDLE" at 5, both spellings find 2.
    for (int i = 0; i < model.size(); ++i)
        model.indexByLowerName_.try_emplace(vbase::ToLowerAscii(model.State(i).name), i);
    return model;
}

int ChartModel::FindByName(std::string_view name) const {
    const auto found = indexByLowerName_.find(vbase::ToLowerAscii(name));
    return found == indexByLowerName_.end() ? -1 : found->second;
}

int ChartModel::IndexOf(Node item) const {
    for (int i = 0; i < size(); ++i)
        if (states_[static_cast<std::size_t>(i)].item == item) return i;
    return -1;
}

std::vector<int> ChartModel::CurrentStates() const {
    std::vector<int> current;
    for (int i = 0; i < size(); ++i)
        if (State(i).isCurrent) current.push_back(i);
    return current;
}

bool ChartModel::IsStrictlyInside(int index, int ancestor) const {
    if (ancestor < 0 || ancestor >= size()) return false;
    // With ancestor 3 and subtreeEnd 7, the indexes 4 to 6 are inside; 3 itself is not, nor is -1.
    return index > ancestor && index < State(ancestor).subtreeEnd;
}

} // namespace velmora::ramulo::chart
