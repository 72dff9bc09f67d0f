// What one run of the engine benchmark works on and what it finds.
#pragma once

#include <memory>
#include <vector>

#include "bench_cases.h"
#include "machine.h"

namespace bench {

struct Suite {
    std::vector<std::unique_ptr<Machine>> machines; // the engine first, then its peers
    std::vector<std::vector<int>> events;           // one array per case, in Cases() order
};

// Per case, per machine: nanoseconds per event of every pass, and heap allocations per event.
struct Figures {
    std::vector<std::vector<std::vector<double>>> nsPerEvent;
    std::vector<std::vector<double>> allocationsPerEvent;
};

// Runs every case's array once on every machine, from the same starting configuration, and
// exits with a message when a machine's calls differ from the engine's or from what the case
// should call.
void CheckSameCalls(Suite &suite);

// Heap allocations per event of every case on every machine (one untimed run each).
std::vector<std::vector<double>> CountAllocations(Suite &suite);

// Times every case on every machine: `passes` rounds, each timing every case on every machine
// once, the machines' order rotating from round to round.
std::vector<std::vector<std::vector<double>>> TimeAll(Suite &suite, int passes, double minSeconds);

void PrintReport(const Suite &suite, const Figures &figures, int cpu, int passes);

} // namespace bench
