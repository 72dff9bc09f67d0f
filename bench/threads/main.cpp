// Runs the benchmarks, then prints each figure beside its plain peer with the ratio and the
// goal (within 2x of the peer).
#include <benchmark/benchmark.h>

#include "../common/default_repetitions.h"
#include "vtesting/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Nanoseconds per item of every benchmark run, by name.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        // With repetitions, the median stands for the benchmark.
        for (const Run &run : runs) {
            auto it = run.counters.find("items_per_second");
            const bool usable = !run.error_occurred && it != run.counters.end() && it->second.value > 0;
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (usable && (single || run.aggregate_name == "median")) {
                nsPerItem[run.run_name.str()] = 1e9 / it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nsPerItem;
};

struct Pair {
    const char *what, *ours, *peer;
};
constexpr Pair kPairs[] = {
    {"external events, thread to thread's SmeRun", "ExtEventsEngine/real_time", "ExtEventsPlainQueue/real_time"},
    {"SendMessage round trip, cross-thread", "SendMessageCrossThread/real_time", "SendMessagePlainCondVar/real_time"},
    {"SendMessage round trip, cross-process", "SendMessageCrossProcess/real_time",
     "SendMessagePlainSocketEcho/real_time"},
};
constexpr double kGoal = 2.0;

} // namespace

int main(int argc, char **argv) {
    // The window layer's sockets go to a folder of this run, not the user's own.
    std::optional<vtesting::TempHome> home;
    if (std::getenv("VELMORA_HOME") == nullptr) home.emplace();

    // Thread hand-overs vary from run to run.
    std::vector<char *> arguments = bench_common::ArgumentsWithDefaultRepetitions(argc, argv);
    argc = static_cast<int>(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    std::printf("\n%-46s %14s %14s %8s  %s\n", "figure", "ns/item", "peer ns/item", "ratio", "goal: within 2x");
    int missed = 0;
    for (const Pair &pair : kPairs) {
        auto ours = collector.nsPerItem.find(pair.ours), peer = collector.nsPerItem.find(pair.peer);
        if (ours == collector.nsPerItem.end() || peer == collector.nsPerItem.end()) continue;
        const double ratio = ours->second / peer->second;
        missed += ratio > kGoal;
        std::printf("%-46s %14.1f %14.1f %7.2fx  %s\n", pair.what, ours->second, peer->second, ratio,
                    ratio <= kGoal ? "met" : "MISSED");
    }
    return missed == 0 ? 0 : 1;
}
