#include "bench_cases.h"

#include <random>

#include "bench_events.h"

namespace bench {

namespace {

const std::vector<BenchCase> kCases = {
    // a leaf's own handler, no state change: the action alone
    {"internal", {EV_IntA, EV_IntB}, false, true},
    // exit the leaf, the action, enter a sibling leaf
    {"sibling", {EV_SibNext, EV_SibPrev}, false, true},
    // the handler sits in the top-level state, three ancestors above the leaf: the action alone
    {"three up", {EV_UpA, EV_UpB}, false, true},
    // four exits, the action, entry of another top-level state and default descent to its leaf
    {"across root", {EV_AcrossNext, EV_AcrossPrev}, false, true},
    // no handler in the leaf or any ancestor: nothing is called
    {"unhandled", {EV_NoneA, EV_NoneB}, false, false},
    // to a sibling leaf whose entry posts Posted, then Posted's action once it is drained
    {"posted", {EV_PostNext, EV_PostPrev}, true, true},
    // every kind above but posting, drawn from ten events: the walk visits 9 leaves (the first
    // three of each top-level state), so the events meet 90 (state, event) pairs in turn, as a
    // program's do, and no small memory of recent lookups holds them all
    {"mixed",
     {EV_IntA, EV_IntB, EV_SibNext, EV_SibPrev, EV_UpA, EV_UpB, EV_AcrossNext, EV_AcrossPrev, EV_NoneA,
      EV_NoneB},
     false,
     true},
};

constexpr uint32_t kSeed = 20261222;

// A seed of the case's own, the same on every platform (FNV-1a of the name).
uint32_t CaseSeed(const BenchCase &benchCase) {
    uint32_t hash = 2166136261u ^ kSeed;
    for (const char *c = benchCase.name; *c; ++c)
        hash = (hash ^ static_cast<uint8_t>(*c)) * 16777619u;
    return hash;
}

} // namespace

std::span<const BenchCase> Cases() {
    return kCases;
}

int CallsOnBenchMachine(int eventId) {
    switch (eventId) {
    case EV_IntA:
    case EV_IntB:
    case EV_UpA:
    case EV_UpB:
    case EV_Posted:
        return 1;
    case EV_SibNext:
    case EV_SibPrev:
        return 3;
    case EV_AcrossNext:
    case EV_AcrossPrev:
        return 9;
    case EV_PostNext:
    case EV_PostPrev:
        return 4;
    default:
        return 0;
    }
}

std::vector<int> MakeEvents(const BenchCase &benchCase, size_t count) {
    // mt19937's output is fixed by the standard; the distributions' are not, so scale by hand.
    std::mt19937 random(CaseSeed(benchCase));
    std::vector<int> events(count);
    const uint64_t choices = benchCase.events.size();
    for (int &event : events)
        event = benchCase.events[(static_cast<uint64_t>(random()) * choices) >> 32];
    return events;
}

} // namespace bench
