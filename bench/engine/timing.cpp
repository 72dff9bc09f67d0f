// Timing with Google Benchmark. The machine is shared, and its speed drifts by half and more
// over seconds, so a figure taken from one implementation's long run cannot be set beside
// another's taken a second later. Each benchmark therefore is one case of one series, and each
// of its iterations a round that runs the case's array once on every implementation in turn,
// timing each run by itself: the implementations meet the same moments of the machine. A pass's
// figure for an implementation is its fastest round (a run can be slowed by the machine, never
// sped up), and each pass registers every case afresh with the implementations' order rotated.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <string>

#include "suite.h"
#include "vtesting/allocation_counter.h"

namespace bench {

namespace {

// Prints nothing but errors: the figures are collected by the rounds themselves.
class ErrorsOnly final : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (run.error_occurred)
                std::fprintf(stderr, "%s failed: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
    }
};

// Nanoseconds per event of one run of the array on the machine.
double TimeOneRun(Machine &machine, const BenchCase &benchCase, const std::vector<int> &events) {
    machine.Prepare(benchCase);
    const auto start = std::chrono::steady_clock::now();
    machine.Run(events.data(), events.size());
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / static_cast<double>(events.size());
}

} // namespace

std::vector<std::vector<double>> CountAllocations(Suite &suite) {
    std::vector<std::vector<double>> perEvent(suite.cases.size());
    for (size_t c = 0; c < suite.cases.size(); ++c) {
        const std::vector<int> &events = suite.events[c];
        for (auto &machine : suite.machines) {
            machine->Prepare(suite.cases[c]);
            const uint64_t before = vtesting::AllocationCount();
            machine->Run(events.data(), events.size());
            perEvent[c].push_back(static_cast<double>(vtesting::AllocationCount() - before) /
                                  static_cast<double>(events.size()));
        }
    }
    return perEvent;
}

std::vector<std::vector<std::vector<std::vector<double>>>> TimeAll(std::vector<Suite *> suites, int passes,
                                                                   double minSeconds) {
    constexpr double kNotTimed = std::numeric_limits<double>::infinity();
    std::vector<std::vector<std::vector<std::vector<double>>>> figures;
    for (Suite *suite : suites)
        figures.emplace_back(suite->cases.size(), std::vector<std::vector<double>>(suite->machines.size()));
    for (int pass = 0; pass < passes; ++pass) {
        std::fprintf(stderr, "pass %d of %d\n", pass + 1, passes);
        // [suite][case][machine]: the fastest round of this pass. Google Benchmark may call a
        // benchmark several times while it finds how many rounds fill the time.
        // The benchmarks keep references into it, so it is never reallocated.
        std::vector<std::vector<std::vector<double>>> fastest;
        fastest.reserve(suites.size());
        benchmark::ClearRegisteredBenchmarks();
        for (Suite *suite : suites) {
            const size_t machines = suite->machines.size();
            std::vector<std::vector<double>> &ofSuite =
                fastest.emplace_back(suite->cases.size(), std::vector<double>(machines, kNotTimed));
            for (size_t c = 0; c < suite->cases.size(); ++c) {
                const std::string name = suite->title + "/" + suite->cases[c].name;
                std::vector<double> &best = ofSuite[c];
                benchmark::RegisterBenchmark(name.c_str(), [suite, c, pass, &best](benchmark::State &state) {
                    const size_t count = suite->machines.size();
                    for (auto _ : state)
                        for (size_t k = 0; k < count; ++k) {
                            const size_t m = (k + static_cast<size_t>(pass)) % count;
                            best[m] = std::min(
                                best[m], TimeOneRun(*suite->machines[m], suite->cases[c], suite->events[c]));
                        }
                })->MinTime(minSeconds * static_cast<double>(machines));
            }
        }
        ErrorsOnly reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (size_t s = 0; s < suites.size(); ++s)
            for (size_t c = 0; c < fastest[s].size(); ++c)
                for (size_t m = 0; m < fastest[s][c].size(); ++m)
                    if (fastest[s][c][m] != kNotTimed) figures[s][c][m].push_back(fastest[s][c][m]);
    }
    return figures;
}

} // namespace bench
