// A full load of a generated solution (by default 20 projects, 400 applications of 50 states
// and 2,000 ordinary C files of 300 lines) beside universal-ctags indexing the same files, both
// measured in the same run. The load goes the whole way: project and file lists from the host,
// every line classified by the add-in's line classifier, the tree built in memory.
//
//   scanner_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "generated_solution.h"
#include "lumbrix/classifier/parse_comment_state.h"
#include "ramulo/loading/solution_loader.h"
#include "ramulo/scan/declaration_parser.h"
#include "vtesting/fake_host.h"
#include "vtesting/fake_timers.h"
#include "vui/memory_tree_view.h"

namespace {

// The host of the load: tables for the lists, the add-in's classifier for every line.
class ClassifyingHost : public velmora::ramulo::testing::FakeHost {
  public:
    int ParseCommentState(std::string_view line, std::uint16_t commentState, std::uint32_t *counters,
                          std::uint32_t *lineCounter) override {
        return velmora::lumbrix::classifier::AnswerParseCommentState(line, commentState, counters,
                                                                     lineCounter)
            .isOk;
    }
};

const GeneratedSolution &Solution() {
    static const GeneratedSolution generated = [] {
        auto root =
            std::filesystem::temp_directory_path() / ("velmora-scanner-bench-" + std::to_string(::getpid()));
        return GenerateSolution(root, SolutionShape{});
    }();
    return generated;
}

std::string FileListPath() {
    static const std::string path = [] {
        std::string list = (Solution().root / "files.txt").string();
        std::ofstream out(list);
        for (const auto &[project, files] : Solution().files)
            for (const std::string &file : files)
                out << file << "\n";
        return list;
    }();
    return path;
}

std::map<std::string, double> secondsPerRun;

void BM_FullLoad(benchmark::State &state) {
    ClassifyingHost host;
    host.projects = Solution().projects;
    for (const auto &[project, files] : Solution().files)
        host.projectFiles[project] = files;
    std::size_t nodes = 0;
    for (auto _ : state) {
        velmora::ui::MemoryTreeView view;
        velmora::ramulo::StateTree tree(view);
        velmora::ramulo::ModelRecords records;
        velmora::ramulo::testing::FakeTimers timers;
        velmora::ramulo::RefreshTimers refreshTimers(timers);
        velmora::ramulo::SolutionLoader loader(tree, records, host, host, refreshTimers);
        loader.BuildTree();
        nodes = view.size();
        benchmark::DoNotOptimize(nodes);
    }
    if (!host.pane.empty()) state.SkipWithError(("the load reported: " + host.pane.front()).c_str());
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["lines"] = static_cast<double>(Solution().lines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Solution().bytes));
}

void BM_Ctags(benchmark::State &state) {
    std::string tags = (Solution().root / "tags").string();
    std::string command = "ctags --fields=+n -f '" + tags + "' -L '" + FileListPath() + "' 2>/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("ctags failed (is universal-ctags installed?)");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Solution().bytes));
}

// Lines of `bytes` characters: a function body holding an embedded JSON text (braces inside a
// string literal), prototypes, and class heads. The time per byte should not grow with the
// length of the line.
void BM_LongLine(benchmark::State &state) {
    std::size_t bytes = static_cast<std::size_t>(state.range(0));
    std::string body = "void f(void) { const char *json = \"";
    while (body.size() < bytes)
        body += "{\\\"k\\\": [1, {\\\"v\\\": 2}]}, ";
    body += "\"; }";
    std::string prototypes;
    while (prototypes.size() < bytes)
        prototypes += "int g(int a); ";
    std::string classHeads; // each head takes in the rest of the line, which the next one forgets
    while (classHeads.size() < bytes)
        classHeads += "struct{";
    for (auto _ : state) {
        velmora::ramulo::DeclarationParser parser;
        std::deque<velmora::ramulo::FunctionTag> tags;
        parser.ParseDeclarationLine(body, 1, tags);
        parser.ParseDeclarationLine(prototypes, 2, tags);
        parser.ParseDeclarationLine(classHeads, 3, tags);
        benchmark::DoNotOptimize(tags);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() *
                                                      (body.size() + prototypes.size() + classHeads.size())));
}
BENCHMARK(BM_LongLine)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FullLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Ctags)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps each benchmark's real time per iteration for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                secondsPerRun[run.run_name.function_name] = run.GetAdjustedRealTime() / 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    std::printf(
        "solution: %zu projects, %zu files, %zu lines, %.1f MB\n", Solution().projects.size(),
        [] {
            std::size_t count = 0;
            for (const auto &[project, files] : Solution().files)
                count += files.size();
            return count;
        }(),
        Solution().lines, Solution().bytes / 1e6);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (secondsPerRun.count("BM_FullLoad") && secondsPerRun.count("BM_Ctags"))
        std::printf("full load / ctags: %.2f (goal: 2.00 or less)\n",
                    secondsPerRun["BM_FullLoad"] / secondsPerRun["BM_Ctags"]);
    std::filesystem::remove_all(Solution().root);
    benchmark::Shutdown();
    return 0;
}
