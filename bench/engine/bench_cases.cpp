#include "bench_cases.h"

#include <random>

#include "bench_events.h"

namespace bench {

namespace {

constexpr BenchCase kCases[] = {
    // a leaf's own handler, no state change: the action alone
    {"internal", {EV_IntA, EV_IntB}, 1, false, true},
    // exit the leaf, the action, enter a sibling leaf
    {"sibling", {EV_SibNext, EV_SibPrev}, 3, false, true},
    // the handler sits in the top-level state, three ancestors above the leaf: the action alone
    {"three up", {EV_UpA, EV_UpB}, 1, false, true},
    // four exits, the action, entry of another top-level state and default descent to its leaf
    {"across root", {EV_AcrossNext, EV_AcrossPrev}, 9, false, true},
    // no handler in the leaf or any ancestor: nothing is called
    {"unhandled", {EV_NoneA, EV_NoneB}, 0, false, false},
    // to a sibling leaf whose entry posts Posted, then Posted's action once it is drained
    {"posted", {EV_PostNext, EV_PostPrev}, 4, true, true},
};

constexpr uint32_t kSeed = 20261222;

// A seed of the case's own, the same on every platform (FNV-1a of the name).
uint32_t CaseSeed(const BenchCase &benchCase) {
    uint32_t hash = 2166136261u ^ kSeed;
    for (const char *c = benchCase.name; *c; ++c) hash = (hash ^ static_cast<uint8_t>(*c)) * 16777619u;
    return hash;
}

} // namespace

std::span<const BenchCase> Cases() { return kCases; }

std::vector<int> MakeEvents(const BenchCase &benchCase, size_t count) {
    // mt19937's output is fixed by the standard; the distributions' are not, so pick by bit.
    std::mt19937 random(CaseSeed(benchCase));
    std::vector<int> events(count);
    for (int &event : events) event = benchCase.events[random() >> 31];
    return events;
}

} // namespace bench
