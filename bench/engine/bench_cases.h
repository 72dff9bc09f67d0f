// The timed cases and the event arrays that drive every implementation alike.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace bench {

struct BenchCase {
    const char *name;
    std::array<int, 2> events; // each event of the case's array is one of these
    int callsPerEvent;         // entry, exit and action calls that one event causes
    bool posts;                // its entry functions post an event that must be drained
    bool runsHandler;          // a handler (internal or not) runs: every case but the unhandled one
};

std::span<const BenchCase> Cases();

// count events of the case, drawn with a fixed seed: the same array on every run and machine.
std::vector<int> MakeEvents(const BenchCase &benchCase, size_t count);

} // namespace bench
