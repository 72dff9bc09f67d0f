// The timed cases and the event arrays that drive every implementation alike.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace bench {

struct BenchCase {
    const char *name;
    std::vector<int> events; // each event of the case's array is one of these
    bool posts;              // its entry functions post an event that must be drained
    bool transitions;        // a handler runs for some of its events (internal ones included)
};

// The cases on the benchmark machine of tree_shape.h.
std::span<const BenchCase> Cases();

// Entry, exit and action calls that one event makes on the benchmark machine, wherever its
// leaf is.
int CallsOnBenchMachine(int eventId);

// count events of the case, drawn with a fixed seed: the same array on every run and machine.
std::vector<int> MakeEvents(const BenchCase &benchCase, size_t count);

} // namespace bench
