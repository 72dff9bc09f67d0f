// The trees of the growth series. Every leaf handles AcrossNext and AcrossPrev with a
// transition to another top-level state (entered down its default chain to its leaf): one
// `step` round the root, or about half way round, so that the walk meets every top-level state
// in turn and no small memory of recent lookups holds the states it visits. NoneA and NoneB are
// handled nowhere: their search climbs from the leaf to the root.
#include "growth.h"

#include <algorithm>
#include <string>

#include "bench_events.h"
#include "runtime_machines.h"

namespace bench {

namespace {

// A root with `chains` top-level states, each the top of a chain `length` states long.
TreeDescription ChainsTree(int chains, int length) {
    TreeDescription description;
    description.parent = {-1};
    description.defaultChild = {1};
    description.handlers.emplace_back();
    std::vector<int16_t> tops, leaves;
    for (int c = 0; c < chains; ++c) {
        for (int l = 0; l < length; ++l) {
            const int16_t self = static_cast<int16_t>(description.Size());
            if (l == 0) tops.push_back(self);
            description.parent.push_back(l == 0 ? 0 : static_cast<int16_t>(self - 1));
            description.defaultChild.push_back(l + 1 < length ? static_cast<int16_t>(self + 1) : -1);
            description.handlers.emplace_back();
            if (l + 1 == length) leaves.push_back(self);
        }
    }
    const int far = chains < 4 ? chains - 1 : chains / 2;
    for (int c = 0; c < chains; ++c) {
        description.handlers[leaves[c]] = {{EV_AcrossNext, tops[(c + 1) % chains]},
                                           {EV_AcrossPrev, tops[(c + far) % chains]}};
    }
    return description;
}

const std::vector<BenchCase> &GrowthCases() {
    static const std::vector<BenchCase> cases = {
        {"across root", {EV_AcrossNext, EV_AcrossPrev}, false, true},
        {"unhandled", {EV_NoneA, EV_NoneB}, false, false},
    };
    return cases;
}

std::unique_ptr<GrowthSuite> MakeGrowthSuite(GrowthKind kind, int chains, int length, size_t eventsPerArray) {
    auto growth = std::make_unique<GrowthSuite>();
    const TreeDescription description = ChainsTree(chains, length);
    growth->kind = kind;
    growth->levels = length + 1;
    growth->states = description.Size();
    static const char *const kKindNames[] = {"depth", "flat", "nested"};
    growth->suite.title = std::string(kKindNames[static_cast<int>(kind)]) + " " +
                          std::to_string(growth->levels) + " levels " + std::to_string(growth->states) +
                          " states";
    const SME_STATE_TREE_ENTRY_T *tables = MakeEngineTables(description);
    growth->suite.machines.push_back(MakeEngineMachine(Delivery::kDispatch, "engine", tables));
    growth->suite.machines.push_back(
        MakeInterfaceFloorMachine(Delivery::kDispatch, "interface floor", description));
    growth->suite.machines.push_back(MakePlainMachine("plain reading", tables));
    growth->suite.cases = GrowthCases();
    for (const BenchCase &benchCase : growth->suite.cases)
        growth->suite.events.push_back(MakeEvents(benchCase, eventsPerArray));
    // leave every state of the leaf's chain, the action, enter the target's chain
    const int across = 2 * length + 1;
    growth->suite.callsOf = [across](int eventId) {
        return eventId == EV_AcrossNext || eventId == EV_AcrossPrev ? across : 0;
    };
    return growth;
}

} // namespace

std::vector<std::unique_ptr<GrowthSuite>> MakeGrowthSuites(size_t eventsPerArray) {
    std::vector<std::unique_ptr<GrowthSuite>> suites;
    for (int levels : {2, 4, 8, 16})
        suites.push_back(MakeGrowthSuite(GrowthKind::kDepth, 3, levels - 1, eventsPerArray));
    for (int states : {10, 100, 1000, 10000})
        suites.push_back(MakeGrowthSuite(GrowthKind::kFlat, states - 1, 1, eventsPerArray));
    for (int chains : {2, 25, 250, 2500})
        suites.push_back(MakeGrowthSuite(GrowthKind::kNested, chains, 4, eventsPerArray));
    return suites;
}

} // namespace bench
