// What one series of the engine benchmark works on and what it finds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_cases.h"
#include "machine.h"

namespace bench {

struct Suite {
    std::string title;
    std::vector<std::unique_ptr<Machine>> machines; // the reference (the engine) first
    std::vector<BenchCase> cases;
    std::vector<std::vector<int>> events;    // one array per case
    std::function<int(int eventId)> callsOf; // entry, exit and action calls of one event
};

// Per case, per machine: nanoseconds per event of every pass, and heap allocations per event.
struct Figures {
    std::vector<std::vector<std::vector<double>>> nsPerEvent;
    std::vector<std::vector<double>> allocationsPerEvent;
};

// Runs every case's array once on every machine, from the same starting configuration, and
// exits with a message when a machine's calls differ from the first machine's or from what the
// case should call.
void CheckSameCalls(Suite &suite);

// Heap allocations per event of every case on every machine (one untimed run each).
std::vector<std::vector<double>> CountAllocations(Suite &suite);

// Runs every case once on every machine between a reset and a dump of callgrind's counters,
// each dump named "<suite>/<case>/<machine>/<events>". False (with a message) when the
// program does not run under callgrind or was built without its header.
bool CountInstructions(Suite &suite);

// Times every case of every suite on every machine: `passes` passes, each giving every machine
// its fastest run of each case over rounds that run the case on every machine in turn (the
// order rotating from pass to pass), for at least minSeconds per machine. One entry per suite.
std::vector<std::vector<std::vector<std::vector<double>>>> TimeAll(std::vector<Suite *> suites, int passes,
                                                                   double minSeconds);

double Median(std::vector<double> samples);
double SpreadPercent(const std::vector<double> &samples);

// The main table: every case against the floors and the peers, and the goals.
void PrintReport(const Suite &suite, const Figures &figures, int cpu, int passes);

// Growth: the engine and its floors by depth and by number of states.
void PrintGrowthReport(const std::vector<Suite *> &suites, const std::vector<Figures> &figures);

} // namespace bench
