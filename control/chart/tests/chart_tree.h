// A solution with one application, built state by state through the model's own label forms,
// for the chart's tests.
#pragma once

#include <string_view>

#include "vui/memory_tree_view.h"
#include "ramulo/model/node_labels.h"
#include "ramulo/model/state_tree.h"

namespace velmora::ramulo::chart::testing {

class ChartTree {
  public:
    explicit ChartTree(std::string_view appName = "App") {
        const Node solution = Add(kNoNode, SolutionLabel("Sln", 1), NF_SOLUTION, IMG_SOLUTION);
        const Node project = Add(solution, ProjectLabel("P"), NF_PROJECT, IMG_PROJECT);
        app = Add(project, appName, NF_APPLICATION, IMG_APPLICATION);
        AddEntryExit(app, "", "");
        tree.Select(app);
    }

    // A state under parent; the first child state of a parent is its default.
    Node State(Node parent, std::string_view name) {
        const bool isDefault = !(tree.Flags(parent) & NF_HAS_DEFAULT);
        tree.AddFlags(parent, NF_HAS_DEFAULT);
        const Node added =
            Add(parent, StateLabel(name, isDefault), NF_STATE | (isDefault ? NF_DEFAULT : 0), IMG_STATE);
        AddEntryExit(added, "", "");
        return added;
    }

    // A handler of event on state: "Transit to:" target, or an internal transition for an
    // empty target; action "" gives the label of no action.
    Node Handler(Node state, std::string_view event, std::string_view target,
                 std::string_view action = "OnIt") {
        const Node added = Add(state, event, NF_HANDLER, IMG_HANDLER);
        Add(added, TransitionLabel(target.empty() ? "SME_INTERNAL_TRAN" : target), NF_TRANSITION,
            IMG_TRANSITION);
        Add(added, FunctionNodeLabel(kActionPrefix, action), NF_ACTION, IMG_FUNCTION);
        return added;
    }

    void SetEntryExit(Node state, std::string_view entry, std::string_view exit) {
        const Node entryItem = tree.FirstChild(state);
        tree.SetLabel(entryItem, FunctionNodeLabel(kEntryPrefix, entry));
        tree.SetLabel(tree.NextSibling(entryItem), FunctionNodeLabel(kExitPrefix, exit));
    }

    velmora::ui::MemoryTreeView view;
    StateTree tree{view};
    Node app = kNoNode;

  private:
    Node Add(Node parent, std::string_view label, std::uint32_t flags, int image) {
        return tree.Insert(parent, InsertPlace::Last, label, image, flags);
    }
    void AddEntryExit(Node state, std::string_view entry, std::string_view exit) {
        Add(state, FunctionNodeLabel(kEntryPrefix, entry), NF_ENTRY_EXIT, IMG_FUNCTION);
        Add(state, FunctionNodeLabel(kExitPrefix, exit), NF_ENTRY_EXIT, IMG_FUNCTION);
    }
};

} // namespace velmora::ramulo::chart::testing
