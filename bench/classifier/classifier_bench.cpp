// The line classifier against Debian's cloc on real trees of C and C++ sources: first the
// figures of both side by side, with the kinds of line on which they part, then the speed of
// both on the same files.
//
//   classifier_bench [benchmark options] [folder ...]
// Without folders it reads the trees named at build time (the engine's sources, the example
// device programs with their generated state machine files, and the system's Linux headers).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "cloc_peer.h"
#include "line_kinds.h"
#include "source_tree.h"

namespace {

// One source tree held in memory for the whole run. The name, the last component of the root's
// path, goes into the benchmark names and is the key by which PrintRatios finds the times again.
struct Tree {
    std::string name;
    std::filesystem::path root;
    std::vector<SourceFile> files;
    std::uint64_t lines = 0;
};

// Splits at each '|' and drops empty parts, so "a||b" gives a and b, and an empty text gives no
// parts. After the last part start becomes text.size() + 1, which ends the loop.
std::vector<std::string> SplitList(const std::string &text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

Tree LoadTree(const std::filesystem::path &root) {
    Tree tree{root.filename().string(), root, LoadSourceTree(root), 0};
    for (const SourceFile &file : tree.files)
        tree.lines += file.lines.size();
    return tree;
}

// Both counts are converted before subtracting, because unsigned subtraction would wrap: 3 and 5
// give -2 here, not a huge number.
long long Diff(std::uint64_t a, std::uint64_t b) {
    return static_cast<long long>(a) - static_cast<long long>(b);
}

// What cloc would report if the only differences were the kinds of line sorted out here.
ClocFigures ClocExpectedFrom(const LineKinds &k) {
    // The values stand in the order of ClocFigures: blank, comment, code. A continued "//" comment
    // goes to code as well, so 5 code-only lines, 1 mixed line and 2 such continuations predict 8
    // lines of code.
    return {k.blank, k.commentOnly,
            k.codeOnly + k.mixed + k.commentThenCode + k.codeContinuation + k.lineCommentContinuation};
}

// How far cloc's figures for one file lie from the prediction of ClocExpectedFrom; a positive
// value means that cloc counted more.
struct FileResidual {
    std::filesystem::path path;
    long long code = 0;
    long long comment = 0;
    long long blank = 0;
    // Absolute values keep opposite shifts from cancelling: 3 more lines of code and 3 fewer of
    // comment give 6, not 0.
    long long size() const { return std::llabs(code) + std::llabs(comment) + std::llabs(blank); }
};

void PrintComparison(const Tree &tree) {
    std::printf("\n== %s: %zu files, %llu lines\n", tree.root.string().c_str(), tree.files.size(),
                static_cast<unsigned long long>(tree.lines));
    const auto cloc = RunCloc(tree.files);
    if (!cloc) {
        std::printf("cloc could not be run; no comparison\n");
        return;
    }
    velmora::lumbrix::classifier::LineCounts ours;
    LineKinds kinds;
    ClocFigures theirs;
    std::vector<FileResidual> residuals;
    std::size_t missing = 0;
    for (const SourceFile &file : tree.files) {
        // The classifier's counts and kinds are added before the lookup, so they cover every file,
        // while cloc's totals and the residuals cover only the files in its report.
        const FileFigures figures = ClassifyFile(file);
        ours.code += figures.counts.code;
        ours.comment += figures.counts.comment;
        ours.mixed += figures.counts.mixed;
        ours.blank += figures.counts.blank;
        kinds += figures.kinds;
        const auto found = cloc->find(file.path);
        if (found == cloc->end()) {
            ++missing;
            continue;
        }
        const ClocFigures &c = found->second;
        theirs.code += c.code;
        theirs.comment += c.comment;
        theirs.blank += c.blank;
        // Predicting file by file lets a leftover be traced to the file it comes from.
        const ClocFigures expected = ClocExpectedFrom(figures.kinds);
        residuals.push_back({file.path, Diff(c.code, expected.code), Diff(c.comment, expected.comment),
                             Diff(c.blank, expected.blank)});
    }
    std::printf("%-10s %12s %12s %12s\n", "", "classifier", "cloc", "difference");
    std::printf("%-10s %12u %12llu %12lld\n", "code", ours.code, (unsigned long long)theirs.code,
                Diff(ours.code, theirs.code));
    std::printf("%-10s %12u %12llu %12lld\n", "comment", ours.comment, (unsigned long long)theirs.comment,
                Diff(ours.comment, theirs.comment));
    std::printf("%-10s %12u %12llu %12lld\n", "blank", ours.blank, (unsigned long long)theirs.blank,
                Diff(ours.blank, theirs.blank));
    std::printf("%-10s %12u %12s\n", "mixed", ours.mixed, "-");
    if (missing) std::printf("(%zu files were not in cloc's report; left out of its column)\n", missing);

    std::printf("Lines on which the two part ways:\n");
    std::printf("  %8llu code, then a comment: code, comment and mixed here; code for cloc\n",
                (unsigned long long)kinds.mixed);
    std::printf("  %8llu a block comment, then code: code and comment here; code for cloc\n",
                (unsigned long long)kinds.commentThenCode);
    std::printf(
        "  %8llu continue code after a backslash: counted with their first line here; code for cloc\n",
        (unsigned long long)kinds.codeContinuation);
    std::printf("  %8llu continue a \"//\" comment after a backslash: comment here; code for cloc\n",
                (unsigned long long)kinds.lineCommentContinuation);
    std::printf("  %8llu have a comment marker after a quote: a marker inside a string is a comment here, "
                "not for cloc\n",
                (unsigned long long)kinds.markerAfterQuote);

    // These signed sums can cancel between files: +2 in one and -2 in another leave 0 here, though
    // both files can still be named below.
    FileResidual left{};
    for (const FileResidual &r : residuals) {
        left.code += r.code;
        left.comment += r.comment;
        left.blank += r.blank;
    }
    std::printf(
        "Left over after those kinds (cloc minus what they predict): code %lld, comment %lld, blank %lld\n",
        left.code, left.comment, left.blank);
    std::sort(residuals.begin(), residuals.end(),
              [](const FileResidual &a, const FileResidual &b) { return a.size() > b.size(); });
    // The residuals are sorted largest first, so the first one of size 0 means that the rest are 0
    // too and the list can stop.
    for (std::size_t i = 0; i < residuals.size() && i < 3 && residuals[i].size() > 0; ++i) {
        const FileResidual &r = residuals[i];
        std::printf("  most in %s: code %lld, comment %lld, blank %lld\n",
                    r.path.lexically_relative(tree.root).string().c_str(), r.code, r.comment, r.blank);
    }
}

void CountTree(benchmark::State &state, const Tree *tree, bool strip) {
    std::uint64_t total = 0;
    for (auto _ : state) {
        for (const SourceFile &file : tree->files) {
            // The state lives outside the line loop, because a block comment runs on over lines,
            // but inside the file loop, so that a comment left open in one file can't change the
            // next.
            velmora::lumbrix::classifier::CommentState comment =
                velmora::lumbrix::classifier::CommentState::Normal;
            velmora::lumbrix::classifier::LineCounts counts;
            std::uint32_t lineCounter = 0;
            for (const std::string &line : file.lines) {
                // Both modes work on a copy: the loaded lines must stay intact for the next
                // iteration, and the cost of copying is then the same in both figures.
                std::string text = line;
                if (strip) {
                    velmora::lumbrix::classifier::StripLine(text, comment, lineCounter);
                } else {
                    velmora::lumbrix::classifier::CountLine(std::move(text), comment, counts);
                }
            }
            // Only one of the two counters moves in a given mode. Their sum gives DoNotOptimize a
            // result that depends on the work, so the compiler can't drop the loop.
            total += counts.code + lineCounter;
        }
    }
    benchmark::DoNotOptimize(total);
    // An item is a line, so the table's items per second are lines per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tree->lines));
}

void ClocTree(benchmark::State &state, const Tree *tree) {
    for (auto _ : state) {
        if (!RunClocQuietly(tree->files)) {
            // After SkipWithError the loop has to be left by hand. The run is then marked as
            // failed, RatioReporter stores no time for it, and the tree gets no ratio.
            state.SkipWithError("cloc could not be run");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tree->lines));
}

// Keeps each run's time per iteration so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            // The function name is the bare registered name, such as "cloc/src", without the
            // suffixes that the table adds for fixed iterations or real time. PrintRatios builds
            // the same keys.
            if (!run.error_occurred) seconds_[run.run_name.function_name] = SecondsPerIteration(run);
        }
        // The base class prints the table, so without this call no results would be shown.
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios(const std::vector<Tree> &trees) const {
        std::printf("\nSpeed on the same files (cloc also reads them from disk and starts a process):\n");
        for (const Tree &tree : trees) {
            const auto ours = seconds_.find("count/" + tree.name);
            const auto theirs = seconds_.find("cloc/" + tree.name);
            // A time is absent when its benchmark failed or was filtered out on the command line.
            // The test for 0 guards the division below: 0.002 s against 1.5 s prints 750 times as
            // fast.
            if (ours == seconds_.end() || theirs == seconds_.end() || ours->second <= 0) continue;
            std::printf("  %-12s classifier %.3f ms, cloc %.1f ms: the classifier is %.0f times as fast\n",
                        tree.name.c_str(), ours->second * 1e3, theirs->second * 1e3,
                        theirs->second / ours->second);
        }
    }

  private:
    static double SecondsPerIteration(const Run &run) {
        // The adjusted time is per iteration but in the run's own unit. Dividing by the units per
        // second brings it back to seconds: 2.5 ms / 1000 = 0.0025 s.
        return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char **argv) {
    // Initialize takes the benchmark options it knows out of argv and lowers argc, so it has to
    // run before the remaining arguments are read as folders.
    benchmark::Initialize(&argc, argv);
    std::vector<std::string> roots(argv + 1, argv + argc);
    if (roots.empty()) roots = SplitList(VELMORA_CLASSIFIER_BENCH_TREES);

    std::vector<Tree> trees;
    for (const std::string &root : roots) {
        Tree tree = LoadTree(root);
        if (tree.files.empty()) {
            std::printf("%s: no C or C++ sources, skipped\n", root.c_str());
            continue;
        }
        trees.push_back(std::move(tree));
    }
    for (const Tree &tree : trees)
        PrintComparison(tree);
    std::printf("\n");

    // The benchmarks keep pointers into trees, so registration waits until the vector is complete;
    // a later push_back could move the elements and leave the pointers dangling.
    for (const Tree &tree : trees) {
        benchmark::RegisterBenchmark(("count/" + tree.name).c_str(), CountTree, &tree, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("strip/" + tree.name).c_str(), CountTree, &tree, true)
            ->Unit(benchmark::kMillisecond);
        // Real time is needed because cloc works in a child process, whose CPU time isn't counted
        // for this one. The iteration count is fixed at two, since every iteration starts cloc on
        // the whole tree.
        benchmark::RegisterBenchmark(("cloc/" + tree.name).c_str(), ClocTree, &tree)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(2);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios come from times gathered during the run, so this has to follow
    // RunSpecifiedBenchmarks.
    reporter.PrintRatios(trees);
    benchmark::Shutdown();
    return 0;
}
