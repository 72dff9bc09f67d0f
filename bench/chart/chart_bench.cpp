// The state chart's layout and hit tests on an application of about 1,000 states in four
// levels below it (3 x 3 x 10 x 10) with about 1,100 transitions, as one paint and one click
// need them. The layout is measured with fixed-width metrics (the floor: no font work) and with
// Qt's font metrics of the default font; and one full paint of the chart window as it is done
// on screen: the layout with the window's font metrics, then every box, name and transition
// drawn through the UI layer's painter onto a window-sized image (800 by 400). Goals: a layout,
// and a layout with its paint, under 20 ms; a hit test (transitions and state under a point, as
// a click does) under 0.1 ms.
//
//   chart_bench [benchmark options]      (QT_QPA_PLATFORM defaults to offscreen)
#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "../common/default_repetitions.h"
#include "big_chart.h"
#include "ramulo/chart/chart_layout.h"
#include "ramulo/chart/chart_model.h"
#include "ramulo/chart/mouse_editing.h"
#include "ramulo/chart/svg_export.h"
#include "ramulo/chart_view/chart_painter.h"
#include "ramulo/chart_view/qt_text_metrics.h"
#include "vui/canvas.h"

using namespace velmora::ramulo::chart;

namespace {

// Font metrics of a real font, measured as the window will.
class QtMetrics final : public TextMetrics {
  public:
    QtMetrics() : metrics_(QGuiApplication::font()) {}
    Size Measure(std::string_view text) const override {
        const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return {metrics_.horizontalAdvance(string), metrics_.height()};
    }
    int Ascent() const override { return metrics_.ascent(); }

  private:
    QFontMetrics metrics_;
};

const BigChart &Chart() {
    static const std::unique_ptr<BigChart> chart = [] {
        auto built = std::make_unique<BigChart>();
        BuildBigChart(*built, {3, 3, 10, 10});
        return built;
    }();
    return *chart;
}

const ChartModel &Model() {
    static const ChartModel model = ChartModel::Build(Chart().tree, Chart().app);
    return model;
}

void BM_BuildModel(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ChartModel::Build(Chart().tree, Chart().app));
    state.counters["states"] = Model().size();
}

void LayOut(benchmark::State &state, const TextMetrics &metrics) {
    ChartLayout layout;
    layout.Update(Model(), metrics); // the first paint sets the cells; later paints work as this one
    for (auto _ : state) {
        layout.Update(Model(), metrics);
        benchmark::DoNotOptimize(layout.Transitions().data());
    }
    state.counters["states"] = Model().size();
    state.counters["transitions"] = static_cast<double>(layout.Transitions().size());
}

void BM_LayoutFixedWidth(benchmark::State &state) {
    LayOut(state, MonospaceMetrics());
}

void BM_LayoutQtFont(benchmark::State &state) {
    static const QtMetrics metrics;
    LayOut(state, metrics);
}

// A click in the middle of the deepest state with the highest index: every box and every
// segment is looked at, as for any click.
void BM_HitTest(benchmark::State &state) {
    ChartLayout layout;
    layout.Update(Model(), MonospaceMetrics());
    const Box &last = layout.GetBox(Model().size() - 1);
    const Point point{last.x + last.width / 2, last.y + last.height / 2};
    for (auto _ : state) {
        benchmark::DoNotOptimize(layout.TransitionsAt(point));
        benchmark::DoNotOptimize(layout.StateAt(point));
    }
    if (layout.StateAt(point) != Model().size() - 1) state.SkipWithError("the click missed its state");
}

// What one paint event of the window does: lay out, then draw everything (Qt clips what lies
// outside the window), with the current states of a running program outlined.
void BM_LayoutAndPaint(benchmark::State &state) {
    const QtTextMetrics metrics(ChartFont());
    ChartLayout layout;
    layout.Update(Model(), metrics);
    QImage window(800, 400, QImage::Format_RGB32);
    const PaintStyle style{Model().size() - 1, {0, 1, 2}, false};
    for (auto _ : state) {
        QPainter painter(&window);
        painter.fillRect(window.rect(), Qt::white);
        layout.Update(Model(), metrics);
        painter.setFont(metrics.Font());
        velmora::ui::QtCanvas canvas(painter);
        PaintChart(canvas, Model(), layout, style);
    }
    state.counters["states"] = Model().size();
}

void BM_SvgExport(benchmark::State &state) {
    const MonospaceMetrics metrics;
    ChartLayout layout;
    layout.Update(Model(), metrics);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string svg = ChartSvg(Model(), layout, metrics);
        bytes = svg.size();
        benchmark::DoNotOptimize(svg.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_BuildModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutFixedWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutQtFont)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SvgExport)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's median real time to compare with its goal.
class GoalReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (!run.error_occurred && run.aggregate_name == "median")
                medianSeconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medianSeconds;
};

void PrintGoal(const GoalReporter &reporter, const std::string &name, double goalSeconds, const char *goal) {
    const auto found = reporter.medianSeconds.find(name);
    if (found == reporter.medianSeconds.end()) return;
    std::printf("%-22s median %10.4f ms  goal %s: %s\n", name.c_str(), found->second * 1e3, goal,
                found->second < goalSeconds ? "met" : "NOT met");
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::vector<char *> arguments = bench_common::ArgumentsWithDefaultRepetitions(argc, argv);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    std::printf("application: %d states, %d handlers with a target\n", Chart().states, Chart().transitions);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintGoal(reporter, "BM_LayoutFixedWidth", 20e-3, "under 20 ms");
    PrintGoal(reporter, "BM_LayoutQtFont", 20e-3, "under 20 ms");
    PrintGoal(reporter, "BM_LayoutAndPaint", 20e-3, "under 20 ms");
    PrintGoal(reporter, "BM_HitTest", 0.1e-3, "under 0.1 ms");
    return 0;
}
