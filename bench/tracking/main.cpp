// Starts the tracking rig, runs the benchmarks against it, then prints the tracking figures
// beside the raw socket round trip measured in the same run, with their ratios.
#include <benchmark/benchmark.h>

#include "../common/default_repetitions.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tracking_benchmarks.h"

namespace {

// An errored run adds no entry, so a failed benchmark is missing from the map instead of showing
// zeros.
struct Figure {
    double nsPerIteration = 0;
    double itemsPerSecond = 0;
};

// The figures of every benchmark, by name; with repetitions, the median stands for it.
class Collector : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            // With repetitions, the individual runs report repetitions above 1 and are passed
            // over; the "median" aggregate is taken in their place.
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (run.error_occurred || !(single || run.aggregate_name == "median")) continue;
            // function_name leaves out suffixes such as "/real_time" and "/manual_time", so the
            // key equals the name given at registration and PrintFigures can find it.
            Figure &figure = figures[run.run_name.function_name];
            // The adjusted time is per iteration in the run's own unit. Dividing by the multiplier
            // gives seconds: 12.5 us is 12.5 / 1e6 * 1e9 = 12500 ns.
            figure.nsPerIteration =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            auto items = run.counters.find("items_per_second");
            if (items != run.counters.end()) figure.itemsPerSecond = items->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Figure> figures;
};

// Takes the list by value, so sorting leaves the caller's samples in arrival order. The list must
// not be empty, since size() - 1 would wrap around; PrintFigures checks this before it calls
// PrintWay.
double Percentile(std::vector<double> sorted, double fraction) {
    std::sort(sorted.begin(), sorted.end());
    // Rounds down to an existing sample without interpolating: for 1000 samples, 0.99 * 999 =
    // 989.01 picks index 989, and fraction 1.0 picks the last.
    const size_t at = static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return sorted[at];
}

// One way's figures: its records per second and its latencies.
void PrintWay(const char *way, const Figure &records, const Figure &latency,
              const std::vector<double> &latencies, double rawNs) {
    // Derived from the rate because an iteration of the flood covers a whole batch, so its
    // nsPerIteration is not the time of one record. At 200000 records per second this is 5000 ns,
    // or 0.50x beside a raw round trip of 10000 ns.
    const double recordNs = 1e9 / records.itemsPerSecond;
    std::printf("%s\n", way);
    std::printf("%-52s %12.0f/s %12s\n", "  records per second, one program to the receiver",
                records.itemsPerSecond, "");
    std::printf("%-52s %10.1f us %11.2fx\n", "  time per record in the flood", recordNs / 1e3,
                recordNs / rawNs);
    std::printf("%-52s %10.1f us %11.2fx\n", "  latency per report, mean (median of repetitions)",
                latency.nsPerIteration / 1e3, latency.nsPerIteration / rawNs);
    // These come from the individual samples, while the mean above comes from the library's
    // figures. The samples include the trial runs the library makes to settle the iteration count,
    // so more reports can be listed than the console table shows.
    for (auto [name, fraction] :
         {std::pair{"p50", 0.5}, std::pair{"p90", 0.9}, std::pair{"p99", 0.99}, std::pair{"max", 1.0}}) {
        const double ns = Percentile(latencies, fraction);
        std::printf("  latency per report, %-31s %10.1f us %11.2fx\n", name, ns / 1e3, ns / rawNs);
    }
    std::printf("  (%zu reports timed)\n", latencies.size());
}

void PrintFigures(const std::map<std::string, Figure> &figures, const Latencies &latencies) {
    auto records = figures.find(kRecordsBenchmark), latency = figures.find(kLatencyBenchmark),
         localRecords = figures.find(kLocalRecordsBenchmark),
         localLatency = figures.find(kLocalLatencyBenchmark), raw = figures.find(kRawRoundTripBenchmark);
    // A benchmark filter on the command line or a failed run can leave any of these out. Stopping
    // here keeps end() from being dereferenced and empty lists from reaching Percentile.
    if (records == figures.end() || latency == figures.end() || localRecords == figures.end() ||
        localLatency == figures.end() || raw == figures.end() || latencies.device.empty() ||
        latencies.local.empty()) {
        std::printf("\nnot every figure was measured: no ratios\n");
        return;
    }
    const double rawNs = raw->second.nsPerIteration;
    std::printf("\n%-52s %14s %12s\n", "figure", "value", "x raw RTT");
    std::printf("%-52s %10.1f us %12s\n", "raw Unix-socket round trip, 72 bytes", rawNs / 1e3, "1.00x");
    std::printf("%-52s %12.0f/s %12s\n", "  raw round trips per second", 1e9 / rawNs, "");
    PrintWay("through velmora-rapid and the bridge (message 1231)", records->second, latency->second,
             latencies.device, rawNs);
    PrintWay("straight to the window of the tracking variable (WM_COPYDATA 1100)", localRecords->second,
             localLatency->second, latencies.local, rawNs);
    // The tree figures are optional: without them the two ways above are still printed.
    auto treeRecords = figures.find(kTreeRecordsBenchmark), treeLatency = figures.find(kTreeLatencyBenchmark);
    if (treeRecords != figures.end() && treeLatency != figures.end() && !latencies.tree.empty())
        PrintWay("the same, to the mark in the tree control's window", treeRecords->second,
                 treeLatency->second, latencies.tree, rawNs);
}

} // namespace

int main(int argc, char **argv) {
    // Declared before the TreeRig, so the folder is set before that one is built, and destroyed
    // after it.
    TrackingRig rig; // sets VELMORA_HOME to a folder of this run
    if (!rig.Failure().empty()) {
        std::fprintf(stderr, "tracking_bench: %s\n", rig.Failure().c_str());
        return 1;
    }
    TreeRig tree; // the control on this thread, its program sending straight to it
    if (!tree.Failure().empty()) {
        std::fprintf(stderr, "tracking_bench: %s\n", tree.Failure().c_str());
        return 1;
    }
    // The registered benchmarks hold references to this and to the rigs, so all of them must
    // outlive RunSpecifiedBenchmarks.
    Latencies latencies;
    RegisterTrackingBenchmarks(rig, latencies);
    RegisterTreeBenchmarks(tree, latencies);

    // Process hand-overs vary from run to run.
    std::vector<char *> arguments = bench_common::ArgumentsWithDefaultRepetitions(argc, argv);
    // From here argv points into the vector, which has to stay alive while Initialize reads the
    // options and removes those it recognises.
    argc = static_cast<int>(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    PrintFigures(collector.figures, latencies);
    return 0;
}
