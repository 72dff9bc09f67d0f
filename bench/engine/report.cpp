// The figures: per case the median of every machine's passes, each with its ratio to every
// other machine, the allocations per event, and whether the engine meets its goals.
#include <algorithm>
#include <cstdio>
#include <string>

#include "suite.h"
#include "tree_shape.h"

namespace bench {

namespace {

constexpr double kFloorGoal = 1.25; // the engine within this factor of the hierarchical floor

double Median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

// (max - min) / median of the passes, in percent: how noisy the figure was.
double SpreadPercent(const std::vector<double> &samples) {
    if (samples.empty()) return 0;
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    return 100 * (*high - *low) / Median(samples);
}

size_t FindMachine(const Suite &suite, const std::string &name) {
    for (size_t m = 0; m < suite.machines.size(); ++m)
        if (suite.machines[m]->Name() == name) return m;
    return suite.machines.size();
}

void PrintGoal(bool met, const char *caseName, const std::string &what) {
    std::printf("  %-4s %-12s %s\n", met ? "met" : "MISS", caseName, what.c_str());
}

std::string Ratio(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", value);
    return text;
}

} // namespace

void PrintReport(const Suite &suite, const Figures &figures, int cpu, int passes) {
    const size_t machines = suite.machines.size();
    std::vector<std::vector<double>> medians(Cases().size());
    for (size_t c = 0; c < Cases().size(); ++c)
        for (size_t m = 0; m < machines; ++m) medians[c].push_back(Median(figures.nsPerEvent[c][m]));

    std::printf("\nKelvane dispatch against its peers: %d levels below the root, %d children per composite "
                "(%d states), %zu events per array, CPU %d, %d passes.\n",
                kLevels, kFanout, kStateCount, suite.events.front().size(), cpu, passes);
    std::printf("Median CPU nanoseconds per event over the passes; a ratio is the row's time over the "
                "column's.\n\n");
    std::printf("%-12s %-17s %9s %7s %12s", "case", "implementation", "ns/event", "spread", "allocs/event");
    for (const auto &peer : suite.machines) std::printf("  %18s", ("vs " + std::string(peer->Name())).c_str());
    std::printf("\n");
    for (size_t c = 0; c < Cases().size(); ++c) {
        for (size_t m = 0; m < machines; ++m) {
            std::printf("%-12s %-17s %9.2f %6.0f%% %12.2f", m == 0 ? Cases()[c].name : "", suite.machines[m]->Name(),
                        medians[c][m], SpreadPercent(figures.nsPerEvent[c][m]), figures.allocationsPerEvent[c][m]);
            for (size_t p = 0; p < machines; ++p)
                std::printf("  %18s", p == m ? "-" : Ratio(medians[c][m] / medians[c][p]).c_str());
            std::printf("\n");
        }
    }

    const size_t engine = 0, floor = FindMachine(suite, "floor"), msm = FindMachine(suite, "Boost.MSM"),
                 statechart = FindMachine(suite, "Boost.Statechart");
    std::printf("\nGoals (the machine is noisy: differences under 15%% are noise):\n");
    for (size_t c = 0; c < Cases().size(); ++c) {
        const BenchCase &benchCase = Cases()[c];
        const std::vector<double> &ns = medians[c];
        if (floor < machines)
            PrintGoal(ns[engine] <= kFloorGoal * ns[floor], benchCase.name,
                      "within 1.25x of the floor: " + Ratio(ns[engine] / ns[floor]));
        // Every case that runs a handler involves a transition, internal ones included.
        if (msm < machines && benchCase.runsHandler)
            PrintGoal(ns[engine] < ns[msm], benchCase.name, "faster than Boost.MSM: " + Ratio(ns[engine] / ns[msm]));
        if (statechart < machines)
            PrintGoal(ns[engine] < ns[statechart], benchCase.name,
                      "faster than Boost.Statechart: " + Ratio(ns[engine] / ns[statechart]));
        char allocations[64];
        std::snprintf(allocations, sizeof allocations, "no heap allocation in the engine: %.2f per event",
                      figures.allocationsPerEvent[c][engine]);
        PrintGoal(figures.allocationsPerEvent[c][engine] == 0, benchCase.name, allocations);
    }
}

} // namespace bench
