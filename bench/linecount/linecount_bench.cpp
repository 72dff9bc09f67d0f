// The code line calculator on the scanner benchmark's generated solution (20 projects, 400
// applications of 50 states and 2,000 ordinary C files, about 900,000 lines), beside cloc
// counting the same files, both measured in the same run:
//
//   count       the calculator from a plan: every file read and classified on the worker
//               thread, the rows, the report written and renamed into place
//   ide+count   the same, with the plan taken from the IDE's open solution first
//   cloc        cloc on the same files (it starts a process and reads them from disk as well)
//   dialog      the Code Line Calculator dialog on screen (Qt, offscreen unless the platform is
//               chosen): from the start of the count until every row is in its list; the
//               counter "longest turn ms" is the longest time the dialog's event loop took for
//               one turn meanwhile, which is how long the dialog could not answer the user
//
// Before timing, the calculator's totals are printed beside cloc's. The two part ways by
// design: a line of code with a comment is code, comment and mixed here, code for cloc; a line
// of code after a block comment that ends on it is code and comment here; a continued line's
// second half counts with its first here, as code for cloc.
//
//   linecount_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>

#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <map>

#include "cloc_totals.h"
#include "common/default_repetitions.h"
#include "generated_solution.h"
#include "ide/ide.h"
#include "ide_solution.h"
#include "lumbrix/linecount_view/calculator_dialog.h"
#include "lumbrix/linecount/code_line_calculator.h"
#include "lumbrix/services/ide_services.h"
#include "vui/qt_ui.h"

namespace {

using velmora::lumbrix::linecount::CodeLineCalculator;
using velmora::lumbrix::linecount::CountPlan;
using velmora::lumbrix::linecount::CountState;

class NoMessages : public velmora::lumbrix::UserMessages {
  public:
    void ShowError(std::string_view, std::string_view) override {}
};

const GeneratedSolution &Solution() {
    static const GeneratedSolution generated = [] {
        auto root = std::filesystem::temp_directory_path() /
                    ("velmora-linecount-bench-" + std::to_string(::getpid()));
        return GenerateSolution(root, SolutionShape{});
    }();
    return generated;
}

std::vector<std::string> AllFiles() {
    std::vector<std::string> files;
    for (const std::string &project : Solution().projects) {
        const auto &list = Solution().files.at(project);
        files.insert(files.end(), list.begin(), list.end());
    }
    return files;
}

CountPlan DirectPlan() {
    CountPlan plan;
    plan.solutionName = "bench";
    plan.reportPath =
        velmora::lumbrix::linecount::ReportPathIn((Solution().root / Solution().projects.front()).string());
    for (const std::string &project : Solution().projects)
        plan.projects.push_back({project, Solution().files.at(project)});
    return plan;
}

// Counts to the end and closes the dialog (which deletes the report); false when it did not
// count every file.
bool CountOnce(CountPlan plan, velmora::lumbrix::linecount::LineFigures *totals = nullptr) {
    CodeLineCalculator calculator(std::move(plan));
    calculator.Start();
    calculator.WaitUntilFinished();
    const auto progress = calculator.Progress();
    if (totals) {
        const auto rows = calculator.Rows();
        const auto &last = rows.back().cells;
        *totals = {
            static_cast<std::uint32_t>(std::stoul(last[1])), static_cast<std::uint32_t>(std::stoul(last[2])),
            static_cast<std::uint32_t>(std::stoul(last[3])), static_cast<std::uint32_t>(std::stoul(last[4])),
            static_cast<std::uint32_t>(std::stoul(last[5]))};
    }
    const bool complete =
        progress.state == CountState::Done && progress.filesNotCounted == 0 && calculator.CanSave();
    calculator.Cancel();
    return complete;
}

void SetCounters(benchmark::State &state) {
    state.counters["lines"] = static_cast<double>(Solution().lines);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(Solution().lines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Solution().bytes));
}

void BM_Count(benchmark::State &state) {
    const CountPlan plan = DirectPlan();
    for (auto _ : state) {
        if (!CountOnce(plan)) state.SkipWithError("the count did not cover every file");
    }
    SetCounters(state);
}

void BM_IdeAndCount(benchmark::State &state) {
    velmora::ide::Ide ide;
    ide.GetSolution().Open(WriteSolutionFiles(Solution()));
    NoMessages messages;
    velmora::lumbrix::IdeServices services(ide, messages);
    for (auto _ : state) {
        if (!CountOnce(velmora::lumbrix::linecount::PlanFromIde(services)))
            state.SkipWithError("the count did not cover every file");
    }
    SetCounters(state);
}

void BM_Cloc(benchmark::State &state) {
    const ClocRun cloc(AllFiles());
    for (auto _ : state) {
        if (!cloc.RunQuietly()) state.SkipWithError("cloc could not be run (is cloc installed?)");
    }
    SetCounters(state);
}

// One dialog shown, counted and closed; the longest event-loop turn during the count.
double ShowDialogOnce() {
    velmora::ui::QtUi prompts(nullptr, [](const std::string &) { return false; });
    velmora::lumbrix::linecount::CalculatorDialog dialog(DirectPlan(), prompts);
    double longestTurn = 0;
    QElapsedTimer sinceTurn;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longestTurn = std::max(longestTurn, static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6);
        sinceTurn.restart();
    });
    dialog.show();
    QApplication::processEvents();
    sinceTurn.start();
    turns.start();
    dialog.Model().Dialog().Start();
    const CodeLineCalculator &calculator = dialog.Model().Calculator();
    auto listed = [&] {
        const auto progress = calculator.Progress();
        return progress.state != CountState::Counting &&
               static_cast<std::size_t>(dialog.List()->topLevelItemCount()) == progress.rows;
    };
    while (!listed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    turns.stop();
    dialog.close();
    return calculator.CanSave() || calculator.IsClosed() ? longestTurn : -1;
}

void BM_Dialog(benchmark::State &state) {
    double longestTurn = 0;
    for (auto _ : state) {
        const double turn = ShowDialogOnce();
        if (turn < 0) state.SkipWithError("the dialog's count did not end with a report");
        longestTurn = std::max(longestTurn, turn);
    }
    SetCounters(state);
    state.counters["longest turn ms"] = longestTurn;
}

BENCHMARK(BM_Count)->Name("count")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_IdeAndCount)->Name("ide+count")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Cloc)->Name("cloc")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Dialog)->Name("dialog")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Keeps the median real time of each benchmark for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single =
                run.run_type == Run::RT_Iteration && !seconds.count(run.run_name.function_name);
            if (!run.error_occurred && (median || single))
                seconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

void PrintFigures() {
    velmora::lumbrix::linecount::LineFigures ours;
    if (!CountOnce(DirectPlan(), &ours)) {
        std::printf("the calculator did not count every file\n");
        return;
    }
    const std::optional<ClocTotals> theirs = ClocRun(AllFiles()).Totals();
    std::printf("%-8s %12s %12s\n", "", "calculator", "cloc");
    std::printf("%-8s %12u %12s\n", "CDN", ours.code, theirs ? std::to_string(theirs->code).c_str() : "-");
    std::printf("%-8s %12u %12s\n", "CML", ours.comment,
                theirs ? std::to_string(theirs->comment).c_str() : "-");
    std::printf("%-8s %12u %12s\n", "MXL", ours.mixed, "-");
    std::printf("%-8s %12u %12s\n", "BKL", ours.blank, theirs ? std::to_string(theirs->blank).c_str() : "-");
    std::printf("%-8s %12u %12s\n", "TTL", ours.total,
                theirs ? std::to_string(theirs->code + theirs->comment).c_str() : "-");
    std::printf("%-8s %12llu %12s\n\n", "lines", static_cast<unsigned long long>(ours.total) + ours.blank,
                theirs ? std::to_string(theirs->code + theirs->comment + theirs->blank).c_str() : "-");
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    std::vector<char *> arguments = bench_common::ArgumentsWithDefaultRepetitions(argc, argv);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    std::size_t files = 0;
    for (const auto &[project, list] : Solution().files)
        files += list.size();
    std::printf("solution: %zu projects, %zu files, %zu lines, %.1f MB\n\n", Solution().projects.size(),
                files, Solution().lines, static_cast<double>(Solution().bytes) / 1e6);
    PrintFigures();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto &s = reporter.seconds;
    if (s.count("count") && s.count("cloc") && s.at("count") > 0) {
        std::printf("\ncount %.0f ms, cloc %.0f ms: cloc takes %.1f times as long\n", s.at("count") * 1e3,
                    s.at("cloc") * 1e3, s.at("cloc") / s.at("count"));
        if (s.count("ide+count"))
            std::printf("ide+count %.0f ms: cloc takes %.1f times as long\n", s.at("ide+count") * 1e3,
                        s.at("cloc") / s.at("ide+count"));
        if (s.count("dialog"))
            std::printf("dialog %.0f ms: %.1f times the count without a view\n", s.at("dialog") * 1e3,
                        s.at("dialog") / s.at("count"));
    }
    std::filesystem::remove_all(Solution().root);
    benchmark::Shutdown();
    return 0;
}
