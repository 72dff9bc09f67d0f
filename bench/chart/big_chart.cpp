/*
 * Fills a chart with a regular tree of states whose names spell out their place, such as S_0_2 for
 * the third child of the first state. The recursion keeps one shared path of child indexes, from
 * which it takes the depth, each state's name and the names its transitions aim at. Targets are
 * only label text, so a handler may name a state that is inserted later.
 */
#include "big_chart.h"

#include <string>

#include "ramulo/model/node_labels.h"

using namespace velmora::ramulo;

namespace {

std::string NameOf(const std::vector<int> &path) {
    std::string name = "S";
    for (int step : path)
        name += "_" + std::to_string(step);
    return name;
}

Node AddState(BigChart &chart, Node parent, const std::string &name, bool isDefault) {
    const Node state = chart.tree.Insert(parent, InsertPlace::Last, StateLabel(name, isDefault), IMG_STATE,
                                         NF_STATE | (isDefault ? NF_DEFAULT : 0));
    chart.tree.Insert(state, InsertPlace::Last, FunctionNodeLabel(kEntryPrefix, name + "Entry"), IMG_FUNCTION,
                      NF_ENTRY_EXIT);
    chart.tree.Insert(state, InsertPlace::Last, FunctionNodeLabel(kExitPrefix, ""), IMG_FUNCTION,
                      NF_ENTRY_EXIT);
    ++chart.states;
    return state;
}

void AddHandler(BigChart &chart, Node state, const std::string &event, const std::string &target) {
    const Node handler = chart.tree.Insert(state, InsertPlace::Last, event, IMG_HANDLER, NF_HANDLER);
    chart.tree.Insert(handler, InsertPlace::Last, TransitionLabel(target), IMG_TRANSITION, NF_TRANSITION);
    chart.tree.Insert(handler, InsertPlace::Last, FunctionNodeLabel(kActionPrefix, "On" + event),
                      IMG_FUNCTION, NF_ACTION);
    ++chart.transitions;
}

void AddChildren(BigChart &chart, Node parent, std::vector<int> &path, const std::vector<int> &children) {
    const std::size_t depth = path.size();
    if (depth == children.size()) return;
    const int count = children[depth];
    chart.tree.AddFlags(parent, NF_HAS_DEFAULT);
    for (int k = 0; k < count; ++k) {
        path.push_back(k);
        const Node state = AddState(chart, parent, NameOf(path), k == 0);
        std::vector<int> next = path;
        next.back() = k + 1 < count ? k + 1 : k;
        // With three top states, S_0 aims at S_1 and the last, S_2, at the application; deeper
        // down, a last child such as S_0_2 aims at its parent S_0.
        AddHandler(chart, state, "EV_NEXT",
                   k + 1 < count ? NameOf(next)
                   : depth == 0  ? "App"
                                 : NameOf({path.begin(), path.end() - 1}));
        // True for the parents of the leaves. For {3, 3, 10, 10}, S_2_1_4 aims at S_0_1_4, as the
        // first index wraps round. With a single top branch the target would be the state itself,
        // so the handler is left out.
        if (depth + 2 == children.size() && children[0] > 1) {
            std::vector<int> across = path;
            across.front() = (across.front() + 1) % children[0];
            AddHandler(chart, state, "EV_ACROSS", NameOf(across));
        }
        AddChildren(chart, state, path, children);
        path.pop_back();
    }
}

} // namespace

// Expects a fresh chart, since items are appended and `transitions` is counted on. {3, 3, 10, 10}
// gives 1 + 3 + 9 + 90 + 900 = 1003 states and 1002 + 90 = 1092 transitions.
void BuildBigChart(BigChart &chart, const std::vector<int> &children) {
    const Node solution =
        chart.tree.Insert(kNoNode, InsertPlace::Last, SolutionLabel("Bench", 1), IMG_SOLUTION, NF_SOLUTION);
    const Node project =
        chart.tree.Insert(solution, InsertPlace::Last, ProjectLabel("Bench"), IMG_PROJECT, NF_PROJECT);
    // The label must stay the same as the "App" that AddChildren uses as a target.
    chart.app = chart.tree.Insert(project, InsertPlace::Last, "App", IMG_APPLICATION, NF_APPLICATION);
    chart.states = 1;
    std::vector<int> path;
    AddChildren(chart, chart.app, path, children);
    chart.tree.Select(chart.app);
}
