// The tree view's two backends side by side, in one run:
//   - loading a large tree (large_tree.h, 83,241 items) into the in-memory backend and
//     into the Qt tree view shown on screen (until the view has laid out what it shows);
//   - painting one full page of labels (a 400x800 viewport of the expanded tree, bold and red
//     labels among them) into an image.
// Prints the Qt load's ratio to the in-memory one (goal: 1.5 or less) and the page time
// (goal: under 8 ms, one frame at 120 Hz). Runs on Qt's offscreen platform unless told otherwise.
//
//   ui_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTreeView>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "common/default_repetitions.h"
#include "large_tree.h"
#include "vui/memory_tree_view.h"
#include "vui/qt_tree_view.h"

namespace {

using namespace velmora::ui;

std::map<std::string, double> secondsPerRun;

void BM_LoadMemory(benchmark::State &state) {
    std::size_t items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<MemoryTreeView>();
        state.ResumeTiming();
        items = BuildLargeTree(*view);
        benchmark::DoNotOptimize(view->Root());
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(items);
}

void BM_LoadQt(benchmark::State &state) {
    std::size_t items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<QtTreeView>();
        view->Widget()->resize(400, 800);
        view->Widget()->show();
        QApplication::processEvents();
        state.ResumeTiming();
        items = BuildLargeTree(*view);
        QApplication::processEvents(); // the view's layout of what it shows
        state.PauseTiming();
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(items);
}

// A page of the tree with every application and state expanded, so that the page is full of
// labels of every weight and colour.
void BM_PaintPage(benchmark::State &state) {
    QtTreeView view;
    view.Widget()->resize(400, 800);
    BuildLargeTree(view);
    TreeItem project = view.FirstChild(view.Root());
    TreeItem app = view.NextSibling(view.FirstChild(project));
    for (TreeItem at = view.FirstChild(app); at != kNoItem; at = view.NextSibling(at)) {
        view.Expand(at);
        view.SetLabelStyle(at, {true, std::nullopt});
    }
    view.Expand(app);
    TreeItem marked = view.FirstChild(app);
    for (int i = 0; i < 4; ++i)
        marked = view.NextSibling(marked);
    view.SetLabelStyle(marked, {true, 0xC80000});
    view.Select(view.FirstChild(app));
    view.Widget()->show();
    QApplication::processEvents();
    QWidget *viewport = view.Widget()->viewport();
    QImage page(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    int rows = viewport->height() / std::max(1, view.Widget()->sizeHintForRow(0));
    for (auto _ : state) {
        viewport->render(&page);
        benchmark::DoNotOptimize(page.constBits());
    }
    state.counters["rows"] = rows;
}

BENCHMARK(BM_LoadMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_LoadQt)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PaintPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Keeps each benchmark's median real time for the figures printed at the end.
class FigureReporter : public benchmark::ConsoleReporter {
  public:
    FigureReporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!run.error_occurred && (median || single))
                secondsPerRun[run.run_name.function_name] = run.GetAdjustedRealTime() / 1e3;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    std::vector<char *> arguments = bench_common::ArgumentsWithDefaultRepetitions(argc, argv);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (secondsPerRun.count("BM_LoadMemory") && secondsPerRun.count("BM_LoadQt"))
        std::printf("load: Qt tree view / in-memory: %.2f (goal: 1.50 or less)\n",
                    secondsPerRun["BM_LoadQt"] / secondsPerRun["BM_LoadMemory"]);
    if (secondsPerRun.count("BM_PaintPage"))
        std::printf("paint one page: %.2f ms (goal: under 8 ms)\n", secondsPerRun["BM_PaintPage"] * 1e3);
    return 0;
}
