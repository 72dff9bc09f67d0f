// Timing with Google Benchmark: each pass registers every case of every series on every machine
// afresh, in an order that rotates the machines, and collects the CPU time per event of each run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "suite.h"
#include "vtesting/allocation_counter.h"

namespace bench {

namespace {

// Keeps each run's nanoseconds per event; prints nothing but errors.
class Collector final : public benchmark::BenchmarkReporter {
  public:
    struct Slot {
        size_t suiteIndex, caseIndex, machineIndex, eventsPerIteration;
    };
    Collector(std::map<std::string, Slot> slots,
              std::vector<std::vector<std::vector<std::vector<double>>>> &figures)
        : slots_(std::move(slots)), figures_(figures) {}

    bool ReportContext(const Context &) override { return true; }

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            const Slot &slot = slots_.at(run.run_name.function_name);
            if (run.error_occurred) {
                std::fprintf(stderr, "%s failed: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
                continue;
            }
            const double events =
                static_cast<double>(run.iterations) * static_cast<double>(slot.eventsPerIteration);
            figures_[slot.suiteIndex][slot.caseIndex][slot.machineIndex].push_back(run.cpu_accumulated_time *
                                                                                   1e9 / events);
        }
    }

  private:
    std::map<std::string, Slot> slots_;
    std::vector<std::vector<std::vector<std::vector<double>>>> &figures_;
};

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
    std::vector<std::vector<std::vector<std::vector<double>>>> figures;
    for (Suite *suite : suites)
        figures.emplace_back(suite->cases.size(), std::vector<std::vector<double>>(suite->machines.size()));
    for (int pass = 0; pass < passes; ++pass) {
        std::fprintf(stderr, "pass %d of %d\n", pass + 1, passes);
        benchmark::ClearRegisteredBenchmarks();
        std::map<std::string, Collector::Slot> slots;
        for (size_t s = 0; s < suites.size(); ++s) {
            Suite &suite = *suites[s];
            const size_t machines = suite.machines.size();
            for (size_t c = 0; c < suite.cases.size(); ++c) {
                for (size_t k = 0; k < machines; ++k) {
                    const size_t m = (k + static_cast<size_t>(pass)) % machines;
                    Machine &machine = *suite.machines[m];
                    const BenchCase &benchCase = suite.cases[c];
                    const std::vector<int> &events = suite.events[c];
                    const std::string name = suite.title + "/" + benchCase.name + "/" + machine.Name();
                    slots[name] = {s, c, m, events.size()};
                    benchmark::RegisterBenchmark(name.c_str(), [&machine, &benchCase,
                                                                &events](benchmark::State &state) {
                        machine.Prepare(benchCase);
                        for (auto _ : state)
                            machine.Run(events.data(), events.size());
                    })->MinTime(minSeconds);
                }
            }
        }
        Collector collector(std::move(slots), figures);
        benchmark::RunSpecifiedBenchmarks(&collector);
    }
    return figures;
}

} // namespace bench
