// Runs the benchmarks, then prints each figure beside its plain peer with the ratio and the
// goal (within 2x of the peer; a send round trip across processes within 1.25x of the echo),
// and the CPU time per item of both. The paced round trips (one every 200 us, the gap not
// timed) show what the waits cost when what they wait for does not come while they look: their
// goal is on the CPU time, within 1.5x of the plain peer's, which blocks at once.
//
//   threads_bench [--cpus=N] [benchmark flags]
//
// --cpus pins the process, its threads and the peer processes it starts to N CPUs (the last N
// it may use): the figures on one and two cores, where waits that spin cost most.
#include <benchmark/benchmark.h>

#include "../common/default_repetitions.h"
#include "vtesting/temp_folder.h"
#include "pacer.h"
#include "pinning.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Nanoseconds per item and CPU nanoseconds per item of every benchmark run, by name.
class Collector : public benchmark::ConsoleReporter {
  public:
    struct Figure {
        double ns = 0, cpuNs = 0;
    };
    void ReportRuns(const std::vector<Run> &runs) override {
        // With repetitions, the median stands for the benchmark.
        for (const Run &run : runs) {
            auto it = run.counters.find("items_per_second");
            const bool usable = !run.error_occurred && it != run.counters.end() && it->second.value > 0;
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (usable && (single || run.aggregate_name == "median")) {
                Figure &figure = figures[run.run_name.str()];
                figure.ns = 1e9 / it->second.value;
                auto cpu = run.counters.find("cpu_ns_per_item");
                if (cpu != run.counters.end()) figure.cpuNs = cpu->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Figure> figures;
};

struct Pair {
    std::string what, ours, peer;
    double goal;
    bool byCpu = false; // the goal is on the CPU time per item, not the latency
};

constexpr double kPacedCpuGoal = 1.5;

std::vector<Pair> Pairs() {
    std::vector<Pair> pairs;
    for (int n : {1, 2, 4, 8}) {
        const std::string threads = "/real_time/threads:" + std::to_string(n);
        pairs.push_back(
            {"external events, " + std::to_string(n) + " pair" + (n > 1 ? "s" : "") + " into SmeRun",
             "ExtEventsEngine" + threads, "ExtEventsPlainQueue" + threads, 2.0});
    }
    pairs.push_back({"SendMessage round trip, cross-thread", "SendMessageCrossThread/real_time",
                     "SendMessagePlainCondVar/real_time", 2.0});
    pairs.push_back({"SendMessage round trip, cross-process", "SendMessageCrossProcess/real_time",
                     "SendMessagePlainSocketEcho/real_time", 1.25});
    const std::string paced = "/iterations:" + std::to_string(kPacedRoundTrips) + "/manual_time";
    pairs.push_back({"paced round trip, cross-thread (CPU)", "SendMessageCrossThreadPaced" + paced,
                     "SendMessagePlainCondVarPaced" + paced, kPacedCpuGoal, true});
    pairs.push_back({"paced round trip, cross-process (CPU)", "SendMessageCrossProcessPaced" + paced,
                     "SendMessagePlainSocketEchoPaced" + paced, kPacedCpuGoal, true});
    return pairs;
}

} // namespace

int main(int argc, char **argv) {
    // The window layer's sockets go to a folder of this run, not the user's own.
    const int cpus = TakeCpusOption(argc, argv);
    const char *pinning = cpus > 0 ? PinToCpus(cpus) : "unpinned";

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

    std::printf(
        "\nPinning: %s. Latency is wall-clock ns per item; CPU is the CPU time of every thread (and of\n"
        "the peer process) per item. Ratios are of the latencies, of the CPU times for (CPU) figures.\n",
        pinning);
    std::printf("\n%-46s %10s %10s %10s %10s %8s  %s\n", "figure", "ns/item", "CPU ns", "peer ns", "peer CPU",
                "ratio", "goal");
    int missed = 0;
    for (const Pair &pair : Pairs()) {
        auto ours = collector.figures.find(pair.ours), peer = collector.figures.find(pair.peer);
        if (ours == collector.figures.end() || peer == collector.figures.end()) continue;
        const double ratio =
            pair.byCpu ? ours->second.cpuNs / peer->second.cpuNs : ours->second.ns / peer->second.ns;
        missed += ratio > pair.goal;
        std::printf("%-46s %10.1f %10.1f %10.1f %10.1f %7.2fx  within %.2fx: %s\n", pair.what.c_str(),
                    ours->second.ns, ours->second.cpuNs, peer->second.ns, peer->second.cpuNs, ratio,
                    pair.goal, ratio <= pair.goal ? "met" : "MISSED");
    }
    return missed == 0 ? 0 : 1;
}
