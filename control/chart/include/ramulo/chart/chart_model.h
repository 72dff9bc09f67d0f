// What the chart reads from the tree: one record per state of the chart root's subtree, in
// the order of the state index (a pre-order walk that counts application and state items
// only; the chart root is index 0). The chart changes nothing in the tree; after a command that
// changes it the view builds a new model. The walk is a loop, so any depth a file holds is safe.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "ramulo/model/state_tree.h"

namespace velmora::ramulo::chart {

struct ChartHandler {
    std::string event;       // the handler's label: its event identifier
    bool internal = false;   // "Internal Transition"
    bool hasTarget = false;  // a "Transit to:" transition item
    std::string target;      // the name after "Transit to:", trimmed
    std::string actionLabel; // the label of the action item (the second child), as the tree shows it
};

struct ChartState {
    Node item = kNoNode;
    std::string name;   // the model's state name (application: its label)
    std::string label;  // the label as the tree shows it
    int depth = 0;      // parent steps up to the chart root
    int parent = -1;    // state index of the parent, -1 for the chart root
    int subtreeEnd = 0; // one past the last state index of this state's subtree
    bool isDefault = false;
    bool isCurrent = false;    // marked by the tracking display as a current state of a running program
    std::vector<int> children; // state indexes of the child states, in child order
    std::string entryLabel;    // the entry and exit items' labels; empty when there is no such item
    std::string exitLabel;
    std::vector<ChartHandler> handlers; // in child order
};

class ChartModel {
  public:
    ChartModel() = default;
    // The subtree of root (an application or state item); an empty model for any other item.
    static ChartModel Build(const StateTree &tree, Node root);

    bool empty() const { return states_.empty(); }
    int size() const { return static_cast<int>(states_.size()); }
    const ChartState &State(int index) const { return states_[static_cast<std::size_t>(index)]; }
    const std::vector<ChartState> &States() const { return states_; }

    // The first state (in index order) whose name equals name without regard to case; -1 for none.
    int FindByName(std::string_view name) const;
    // The state index of a tree item; -1 when it is no state of this model.
    int IndexOf(Node item) const;
    // The states the tracking display marks as current.
    std::vector<int> CurrentStates() const;
    // Whether index lies in the subtree of ancestor, ancestor itself excluded.
    bool IsStrictlyInside(int index, int ancestor) const;

  private:
    std::vector<ChartState> states_;
    std::unordered_map<std::string, int> indexByLowerName_; // the first state of each name
};

} // namespace velmora::ramulo::chart
