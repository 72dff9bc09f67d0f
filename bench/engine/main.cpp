// The engine benchmark: the same event arrays through Kelvane (dispatched, fetched by its run
// loop, posted), the interface floor and the run-loop floor, the plain reading of the engine's
// rules, the direct hierarchical floor, Boost.MSM and Boost.Statechart, pinned to one CPU,
// checked call by call before anything is timed, then timed in interleaved passes; then the
// growth series (the engine and its floors by depth and by number of states).
//
//   engine_bench [--cpu=N] [--passes=N] [--events=N] [--min-time=SECONDS] [--no-growth]
//                [--instructions] [benchmark flags]
//
// --cpu: the CPU to pin to (default: the last one this process may run on); --passes: timing
// passes (default 9); --events: length of each case's array (default 1024); --min-time: the
// least time each implementation is timed per case and pass (default 0.1 s); --instructions:
// instead of timing, run each array once between callgrind counter dumps
// (bench/engine/instructions does this and prints instructions per event).
#include <sched.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "growth.h"
#include "runtime_machines.h"
#include "suite.h"
#include "tree_description.h"

using namespace bench;

namespace {

struct Options {
    int cpu = -1;
    int passes = 9;
    size_t events = 1024;
    double minSeconds = 0.1;
    bool growth = true;
    bool instructions = false;
};

constexpr const char *kUsage = "usage: engine_bench [--cpu=N] [--passes=N] [--events=N] [--min-time=SECONDS] "
                               "[--no-growth] [--instructions] [benchmark flags]\n";

[[noreturn]] void Usage(const char *problem) {
    std::fprintf(stderr, "engine_bench: %s\n%s", problem, kUsage);
    std::exit(2);
}

// A whole number (0 or more), or a usage error naming the option.
long WholeNumber(const char *text, const char *option) {
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0) Usage((std::string("bad value for ") + option).c_str());
    return value;
}

// Takes this program's own options out of argv, leaving Google Benchmark's.
Options TakeOptions(int &argc, char **argv) {
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        auto value = [arg](const char *prefix) -> const char * {
            return std::strncmp(arg, prefix, std::strlen(prefix)) == 0 ? arg + std::strlen(prefix) : nullptr;
        };
        if (const char *v = value("--cpu="))
            options.cpu = static_cast<int>(WholeNumber(v, "--cpu"));
        else if (const char *v = value("--passes="))
            options.passes = static_cast<int>(WholeNumber(v, "--passes"));
        else if (const char *v = value("--events="))
            options.events = static_cast<size_t>(WholeNumber(v, "--events"));
        else if (const char *v = value("--min-time="))
            options.minSeconds = std::atof(v);
        else if (std::strcmp(arg, "--no-growth") == 0)
            options.growth = false;
        else if (std::strcmp(arg, "--instructions") == 0)
            options.instructions = true;
        else {
            // Google Benchmark answers --help with its own flags; ours come first.
            if (std::strcmp(arg, "--help") == 0) std::fputs(kUsage, stdout);
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (options.passes < 1 || options.events < 1 || !(options.minSeconds > 0))
        Usage("values must be positive");
    return options;
}

// Pins the process to one CPU; returns it.
int PinToCpu(int wanted) {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) Usage("cannot read the CPU affinity");
    int cpu = wanted;
    if (cpu < 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &allowed)) cpu = c;
    if (cpu < 0 || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &allowed)) Usage("that CPU is not available");
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) Usage("cannot pin to that CPU");
    return cpu;
}

} // namespace

int main(int argc, char **argv) {
    const Options options = TakeOptions(argc, argv);
    const int cpu = PinToCpu(options.cpu);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

    Suite suite;
    suite.title = "bench";
    suite.machines.push_back(MakeEngineMachine(Delivery::kDispatch, "engine"));
    suite.machines.push_back(MakeEngineMachine(Delivery::kRun, "engine/SmeRun"));
    suite.machines.push_back(MakeEngineMachine(Delivery::kPost, "engine/SmePostEvent"));
    const TreeDescription benchTree = BenchTreeDescription();
    suite.machines.push_back(MakeInterfaceFloorMachine(Delivery::kDispatch, "interface floor", benchTree));
    suite.machines.push_back(MakeInterfaceFloorMachine(Delivery::kRun, "loop floor/run", benchTree));
    suite.machines.push_back(MakeInterfaceFloorMachine(Delivery::kPost, "loop floor/post", benchTree));
    suite.machines.push_back(MakePlainMachine("plain reading"));
    suite.machines.push_back(MakeFloorMachine());
    suite.machines.push_back(MakeMsmMachine());
    suite.machines.push_back(MakeStatechartMachine());
    suite.cases.assign(Cases().begin(), Cases().end());
    for (const BenchCase &benchCase : suite.cases)
        suite.events.push_back(MakeEvents(benchCase, options.events));
    suite.callsOf = CallsOnBenchMachine;

    std::vector<std::unique_ptr<GrowthSuite>> growth;
    if (options.growth) growth = MakeGrowthSuites(options.events);
    std::vector<Suite *> suites{&suite};
    for (auto &g : growth)
        suites.push_back(&g->suite);

    for (Suite *s : suites) {
        for (auto &machine : s->machines)
            machine->Start();
        CheckSameCalls(*s);
    }
    std::fprintf(stderr, "every implementation made the same calls in every case\n");
    if (options.instructions) {
        for (Suite *s : suites)
            if (!CountInstructions(*s)) return 1;
        return 0;
    }

    std::vector<Figures> figures(suites.size());
    for (size_t s = 0; s < suites.size(); ++s)
        figures[s].allocationsPerEvent = CountAllocations(*suites[s]);
    auto times = TimeAll(suites, options.passes, options.minSeconds);
    for (size_t s = 0; s < suites.size(); ++s)
        figures[s].nsPerEvent = std::move(times[s]);
    PrintReport(suite, figures[0], cpu, options.passes);
    if (!growth.empty())
        PrintGrowthReport(std::vector<Suite *>(suites.begin() + 1, suites.end()),
                          std::vector<Figures>(figures.begin() + 1, figures.end()));
    return 0;
}
