// The figures: per case the median of every machine's passes (each pass's fastest round), with
// its ratio to the floors and the peers, the allocations per event, and whether the engine meets
// its goals; then the growth series.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "growth.h"
#include "suite.h"
#include "tree_shape.h"

namespace bench {

namespace {

// The goals are upper bounds on a time ratio, so 1.25 lets the engine take a quarter longer than
// the floor, while 0.85 asks it to take at least 15% less time.
constexpr double kInterfaceFloorGoal = 1.25; // every case against the interface floor
constexpr double kRunLoopFloorGoal = 1.5;    // the posted case against the run-loop floor
constexpr double kMsmGoal = 0.85;            // clearly ahead of Boost.MSM where a handler runs
constexpr double kFlatGoal = 1.25;           // the largest tree's cost over the smallest's
constexpr double kLinearGoal = 0.15;         // the farthest point from the straight line, relative

// Returns the number of machines when the name is absent, so a caller must compare the result with
// that size before using it as an index.
size_t FindMachine(const Suite &suite, const std::string &name) {
    for (size_t m = 0; m < suite.machines.size(); ++m)
        if (suite.machines[m]->Name() == name) return m;
    return suite.machines.size();
}

void PrintGoal(bool met, const std::string &subject, const std::string &what) {
    std::printf("  %-4s %-14s %s\n", met ? "met" : "MISS", subject.c_str(), what.c_str());
}

// Rounds for display only. The goals compare the unrounded value, so 1.254 prints as 1.25x and
// still misses a goal of 1.25.
std::string Ratio(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", value);
    return text;
}

// Collapses the pass dimension: the result is indexed [case][machine], in the suite's own order,
// and the figures must hold an entry for each such pair.
std::vector<std::vector<double>> Medians(const Suite &suite, const Figures &figures) {
    std::vector<std::vector<double>> medians(suite.cases.size());
    for (size_t c = 0; c < suite.cases.size(); ++c)
        for (size_t m = 0; m < suite.machines.size(); ++m)
            medians[c].push_back(Median(figures.nsPerEvent[c][m]));
    return medians;
}

// Machine m's time over machine p's on case c: the median of the passes' ratios, each pass's
// two figures having been taken in the same rounds, so that the machine's drift from one pass
// to the next cancels out.
double PassRatio(const Figures &figures, size_t c, size_t m, size_t p) {
    // With passes of 10, 30, 12 against 10, 20, 6 the ratios are 1, 1.5 and 2, giving 1.5, whereas
    // the two medians, 12 and 10, would give 1.2. A printed ratio therefore need not equal the
    // quotient of two printed times.
    const std::vector<double> &ours = figures.nsPerEvent[c][m], &theirs = figures.nsPerEvent[c][p];
    std::vector<double> ratios;
    for (size_t pass = 0; pass < ours.size() && pass < theirs.size(); ++pass)
        ratios.push_back(ours[pass] / theirs[pass]);
    return Median(std::move(ratios));
}

// The machines every row is compared with, by name and by column heading.
struct Column {
    // The machine string must equal that machine's Name() exactly, or the column shows only
    // dashes.
    const char *machine, *heading;
};
constexpr Column kColumns[] = {
    {"interface floor", "vs iface"},
    {"loop floor/run", "vs loop/run"},
    {"loop floor/post", "vs loop/post"},
    {"plain reading", "vs plain"},
    {"floor", "vs floor"},
    {"Boost.MSM", "vs MSM"},
    {"Boost.Statechart", "vs Chart"},
};

} // namespace

// Takes a copy because sorting would destroy the pass order, which PassRatio needs to pair its
// figures. An even count averages the middle two: 1, 2, 4, 9 gives 3. No samples give 0.
double Median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

// The full range as a share of the median, so a single slow pass widens it: 9, 10, 12 gives 100 *
// 3 / 10 = 30%. The early return also keeps the end iterators of an empty vector from being
// dereferenced.
double SpreadPercent(const std::vector<double> &samples) {
    if (samples.empty()) return 0;
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    return 100 * (*high - *low) / Median(samples);
}

// The figures must be indexed by the suite's cases and machines in the same order, and the suite
// needs at least one event array, since the heading reads the first one's length.
void PrintReport(const Suite &suite, const Figures &figures, int cpu, int passes) {
    const size_t machines = suite.machines.size();
    const std::vector<std::vector<double>> medians = Medians(suite, figures);

    std::printf("\nKelvane against its floors and peers: %d levels below the root, %d children per composite "
                "(%d states), %zu events per array, CPU %d, %d passes.\n",
                kLevels, kFanout, kStateCount, suite.events.front().size(), cpu, passes);
    std::printf("Nanoseconds per event: the median over the passes of each pass's fastest round; a ratio is "
                "the median over the passes of the row's time over the column's.\n\n");
    std::printf("%-12s %-20s %9s %7s %7s", "case", "implementation", "ns/event", "spread", "allocs");
    // Each column's machine is looked up once, here. One that is absent keeps the index
    // `machines`, which the rows below turn into a dash.
    std::vector<size_t> columns;
    for (const Column &column : kColumns) {
        columns.push_back(FindMachine(suite, column.machine));
        std::printf(" %12s", column.heading);
    }
    std::printf("\n");
    for (size_t c = 0; c < suite.cases.size(); ++c) {
        for (size_t m = 0; m < machines; ++m) {
            std::printf("%-12s %-20s %9.2f %6.0f%% %7.2f", m == 0 ? suite.cases[c].name : "",
                        suite.machines[m]->Name(), medians[c][m], SpreadPercent(figures.nsPerEvent[c][m]),
                        figures.allocationsPerEvent[c][m]);
            // A machine is not compared with itself. The temporary string from Ratio lives until
            // the whole printf call ends, so its c_str() stays valid while it is printed.
            for (size_t p : columns)
                std::printf(" %12s",
                            p >= machines || p == m ? "-" : Ratio(PassRatio(figures, c, m, p)).c_str());
            std::printf("\n");
        }
    }

    // The engine is taken by position, so it must be the first machine in the suite; the others
    // are found by name and may be absent.
    const size_t engine = 0, iface = FindMachine(suite, "interface floor"),
                 plain = FindMachine(suite, "plain reading"), msm = FindMachine(suite, "Boost.MSM"),
                 statechart = FindMachine(suite, "Boost.Statechart"),
                 engineRun = FindMachine(suite, "engine/SmeRun"),
                 enginePost = FindMachine(suite, "engine/SmePostEvent"),
                 loopRun = FindMachine(suite, "loop floor/run"),
                 loopPost = FindMachine(suite, "loop floor/post");
    std::printf("\nGoals (the machine is shared: differences under 10%% are noise):\n");
    for (size_t c = 0; c < suite.cases.size(); ++c) {
        const BenchCase &benchCase = suite.cases[c];
        auto ratio = [&](size_t ours, size_t theirs) { return PassRatio(figures, c, ours, theirs); };
        // Prints nothing when either machine is absent from the suite, so a smaller set of
        // machines yields fewer goals, not misses.
        auto within = [&](size_t ours, size_t floor, double goal, const char *what) {
            if (ours >= machines || floor >= machines) return;
            const double r = ratio(ours, floor);
            PrintGoal(r <= goal, benchCase.name,
                      std::string(suite.machines[ours]->Name()) + " within " + Ratio(goal) + " of the " +
                          what + ": " + Ratio(r));
        };
        within(engine, iface, kInterfaceFloorGoal, "interface floor");
        // Here the directly dispatched engine is held to the run-loop floor only in cases that
        // post; the two loop deliveries below are held to theirs in every case.
        if (benchCase.posts) within(engine, loopRun, kRunLoopFloorGoal, "run-loop floor");
        within(engineRun, loopRun, kRunLoopFloorGoal, "run-loop floor");
        within(enginePost, loopPost, kRunLoopFloorGoal, "run-loop floor");
        // A tie meets this goal, whereas the Statechart goal below needs a ratio strictly under 1.
        within(engine, plain, 1.0, "plain reading (not slower)");
        if (msm < machines && benchCase.transitions) {
            const double r = ratio(engine, msm);
            // The 0.85x in the text is written out by hand and must change together with kMsmGoal.
            PrintGoal(r <= kMsmGoal, benchCase.name, "engine at 0.85x of Boost.MSM or better: " + Ratio(r));
        }
        if (statechart < machines) {
            const double r = ratio(engine, statechart);
            PrintGoal(r < 1, benchCase.name, "engine faster than Boost.Statechart: " + Ratio(r));
        }
        // Keeps the worst of the three deliveries, so one that allocates is enough to miss the
        // goal.
        double engineAllocations = 0;
        for (size_t m : {engine, engineRun, enginePost})
            if (m < machines)
                engineAllocations = std::max(engineAllocations, figures.allocationsPerEvent[c][m]);
        char allocations[80];
        std::snprintf(allocations, sizeof allocations,
                      "no heap allocation in any engine delivery: %.2f per event", engineAllocations);
        // The test is for exactly zero: 0.001 allocations per event would print as 0.00 and still
        // miss.
        PrintGoal(engineAllocations == 0, benchCase.name, allocations);
    }
}

// Entry s of both vectors describes the same tree. There must be at least one suite, and all must
// share the first one's cases and machines in the same order, with the engine at index 0, because
// the heading and the goals use the first suite's names.
void PrintGrowthReport(const std::vector<Suite *> &suites, const std::vector<Figures> &figures) {
    std::printf("\nGrowth: nanoseconds per event (as above) by the tree's depth and number of states.\n\n");
    const Suite &first = *suites.front();
    std::printf("%-36s", "tree");
    for (const BenchCase &benchCase : first.cases)
        for (const auto &machine : first.machines)
            std::printf(
                " %16s",
                (std::string(benchCase.name).substr(0, 6) + " " + machine->Name()).substr(0, 16).c_str());
    std::printf("\n");
    for (size_t s = 0; s < suites.size(); ++s) {
        std::printf("%-36s", suites[s]->title.c_str());
        const std::vector<std::vector<double>> medians = Medians(*suites[s], figures[s]);
        for (size_t c = 0; c < medians.size(); ++c)
            for (size_t m = 0; m < medians[c].size(); ++m) {
                if (m == 0) {
                    std::printf(" %16.2f", medians[c][m]);
                } else {
                    char cell[40];
                    std::snprintf(cell, sizeof cell, "%.2f (%.2fx)", medians[c][m],
                                  PassRatio(figures[s], c, 0, m));
                    std::printf(" %16s", cell);
                }
            }
        std::printf("\n");
    }
    std::printf("(in brackets: the engine's time over that machine's)\n");

    // Flat in the number of states: the largest tree against the smallest of each kind.
    std::printf("\nGrowth goals (the engine):\n");
    // rfind with position 0 can match only at the start, so this selects titles beginning with the
    // prefix. It keeps the suites' order, and the goals below rely on that order running from the
    // smallest tree to the largest.
    auto seriesOf = [&](const std::string &prefix) {
        std::vector<size_t> series;
        for (size_t s = 0; s < suites.size(); ++s)
            if (suites[s]->title.rfind(prefix, 0) == 0) series.push_back(s);
        return series;
    };
    for (const char *prefix : {"flat", "nested"}) {
        const std::vector<size_t> series = seriesOf(prefix);
        if (series.size() < 2) continue;
        for (size_t c = 0; c < first.cases.size(); ++c) {
            for (size_t m = 0; m < first.machines.size(); ++m) {
                // The two sizes are separate suites, so this divides medians; PassRatio pairs two
                // machines within one suite's figures.
                const double smallest = Median(figures[series.front()].nsPerEvent[c][m]);
                const double largest = Median(figures[series.back()].nsPerEvent[c][m]);
                // Cuts the kind and the space after it from the title: "flat 2 levels 10000
                // states" becomes "2 levels 10000 states".
                const std::string what = std::string(first.machines[m]->Name()) + ", " + prefix + " trees: " +
                                         suites[series.back()]->title.substr(std::string(prefix).size() + 1) +
                                         " over the smallest: " + Ratio(largest / smallest);
                // Only the engine is judged; the other machines' growth is printed beside it for
                // comparison.
                if (m == 0)
                    PrintGoal(largest <= kFlatGoal * smallest, first.cases[c].name,
                              "flat in the states, " + what);
                else
                    std::printf("       %-14s (%s)\n", first.cases[c].name, what.c_str());
            }
        }
    }
    // Linear in the depth: a least-squares line through (levels, ns) and the farthest point.
    const std::vector<size_t> depth = seriesOf("depth");
    // Two points always lie on a line, so a fit says something about linearity only from three on.
    if (depth.size() >= 3) {
        for (size_t c = 0; c < first.cases.size(); ++c) {
            std::vector<double> x, y;
            for (size_t s : depth) {
                // Skips the six characters of "depth " and lets stod stop at the next space, so
                // "depth 16 levels 46 states" yields 16. A change to the title's format breaks
                // this.
                x.push_back(std::stod(suites[s]->title.substr(6)));
                y.push_back(Median(figures[s].nsPerEvent[c][0]));
            }
            const double n = static_cast<double>(x.size());
            double sx = 0, sy = 0, sxx = 0, sxy = 0;
            for (size_t i = 0; i < x.size(); ++i)
                sx += x[i], sy += y[i], sxx += x[i] * x[i], sxy += x[i] * y[i];
            // For levels 2, 4, 8, 16 and times 10, 14, 22, 38 the sums are 30, 84, 340 and 860, so
            // the slope is 920 / 460 = 2 and the base (84 - 60) / 4 = 6. The depths must differ,
            // or the divisor is zero.
            const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), base = (sy - slope * sx) / n;
            // Each gap is divided by the measured time, so small and large trees weigh alike: 10
            // ns measured where the line says 9 is 0.1, within the goal of 0.15.
            double farthest = 0;
            for (size_t i = 0; i < x.size(); ++i)
                farthest = std::max(farthest, std::fabs(y[i] - (base + slope * x[i])) / y[i]);
            char what[160];
            std::snprintf(
                what, sizeof what,
                "linear in the depth: %.2f ns + %.2f ns per level, farthest point %.0f%% off the line", base,
                slope, 100 * farthest);
            PrintGoal(farthest <= kLinearGoal, first.cases[c].name, what);
        }
    }
}

} // namespace bench
