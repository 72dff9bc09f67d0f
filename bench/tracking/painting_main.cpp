// The tree window painting while records come: the tree control's Qt tree view shown in a host
// widget (offscreen), the window layer's queue pumped by Qt's loop, and a program started as the
// IDE starts programs flooding its tree window with state changes (WM_COPYDATA 1100). A process
// of its own, so a Qt application and its painting stay out of the other tracking figures.
// Prints records per second, the latency to the mark, how many paints the view made and whether
// every record sent was marked. With --hidden the same view stays hidden and paints nothing: the
// figures beside it show what the painting costs under the same load.
#include <benchmark/benchmark.h>

#include "../common/default_repetitions.h"

#include <QApplication>
#include <QEvent>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tracking_benchmarks.h"
#include "vtesting/temp_folder.h"

namespace {

// Counts the paint events the tree's viewport gets.
class PaintCounter final : public QObject {
  public:
    uint64_t paints = 0;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The records-per-second median, by benchmark name.
class Collector : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (run.error_occurred) failed = true;
            if (run.error_occurred || !(single || run.aggregate_name == "median")) continue;
            auto items = run.counters.find("items_per_second");
            if (items != run.counters.end()) itemsPerSecond[run.run_name.function_name] = items->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> itemsPerSecond;
    bool failed = false;
};

// Takes --hidden out of the arguments; true when it was there.
bool TakeHidden(int &argc, char **argv) {
    bool hidden = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--hidden")
            hidden = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return hidden;
}

double Percentile(std::vector<double> sorted, double fraction) {
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1))];
}

} // namespace

int main(int argc, char **argv) {
    vtesting::TempHome home; // the window layer's sockets of this run stay out of the user's folder
    const bool hidden = TakeHidden(argc, argv);
    QApplication app(argc, argv);
    QWidget host;
    host.resize(420, 700);
    host.show();
    TreeRig tree(&host);
    if (!tree.Failure().empty()) {
        std::fprintf(stderr, "tracking_paint_bench: %s\n", tree.Failure().c_str());
        return 1;
    }
    if (hidden) host.hide();
    auto *view = host.findChild<QTreeView *>();
    if (view == nullptr || view->isVisible() == hidden) {
        std::fprintf(stderr, "tracking_paint_bench: the tree view is not %s\n", hidden ? "hidden" : "shown");
        return 1;
    }
    PaintCounter counter;
    view->viewport()->installEventFilter(&counter);

    Latencies latencies;
    RegisterTreeBenchmarks(tree, latencies);
    std::vector<char *> arguments = bench_common::ArgumentsWithDefaultRepetitions(argc, argv);
    argc = static_cast<int>(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    const uint64_t appliedBefore = tree.Applied();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const uint64_t applied = tree.Applied() - appliedBefore;
    std::printf("\n%s\n", hidden ? "the same tree window, hidden (no painting)"
                                 : "the shown tree window, painting as marks change (WM_COPYDATA 1100)");
    auto records = collector.itemsPerSecond.find(kTreeRecordsBenchmark);
    if (records != collector.itemsPerSecond.end())
        std::printf("  %-46s %12.0f/s\n", "records per second, to the mark", records->second);
    if (!latencies.tree.empty()) {
        for (auto [name, fraction] : {std::pair{"p50", 0.5}, std::pair{"p99", 0.99}, std::pair{"max", 1.0}})
            std::printf("  latency to the mark, %-25s %10.1f us\n", name,
                        Percentile(latencies.tree, fraction) / 1e3);
        std::printf("  (%zu reports timed)\n", latencies.tree.size());
    }
    std::printf("  %-46s %12llu\n", "records marked", static_cast<unsigned long long>(applied));
    std::printf("  %-46s %12llu\n", "paints of the tree's viewport",
                static_cast<unsigned long long>(counter.paints));
    std::printf("  %-46s %12s\n", "records lost", collector.failed ? "some" : "none");
    return collector.failed ? 1 : 0;
}
