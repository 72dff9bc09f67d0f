// A generated application for the chart's benchmark: a tree of states of a given shape under
// one application, every state with its entry and exit items, and transitions as handlers.
#pragma once

#include <vector>

#include "vui/memory_tree_view.h"
#include "ramulo/model/state_tree.h"

struct BigChart {
    velmora::ui::MemoryTreeView view;
    velmora::ramulo::StateTree tree{view};
    velmora::ramulo::Node app = velmora::ramulo::kNoNode;
    int states = 0;      // the application included
    int transitions = 0; // handlers that name a target
};

// children[k]: the number of child states of every state at depth k. Each state gets a handler
// to its next sibling (the last one to its parent), and every state one level above the
// leaves one to the same state in the next branch of the application.
void BuildBigChart(BigChart &chart, const std::vector<int> &children);
