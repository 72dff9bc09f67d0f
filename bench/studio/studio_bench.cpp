// The Studio's two felt speeds, on the real main window (offscreen):
//
//   start to first painted tree: a Studio started on the scanner benchmark's large generated
//     solution (20 projects, 400 applications of 50 states, 2,000 other files), from the
//     window's construction until the docked state tree has painted its first rows (goal: 2 s);
//   typing latency: one key pressed in an editor tab of a 28,000-line source and the editor's
//     page painted (goal: 16 ms, one frame), beside the floor of a bare QPlainTextEdit holding the
//     same text (no IDE document, line numbers or highlighting).
//
// The per-user folder is a fresh one of the run's own, registered once before timing (a first
// start), so the starts measured are a returning user's.
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>

#include "ide/document.h"
#include "scanner/generated_solution.h"
#include "studio/code_editor.h"
#include "studio/first_start.h"
#include "studio/studio_window.h"

namespace {

using velmora::studio::StudioWindow;

QTemporaryDir &WorkFolder() {
    static QTemporaryDir folder;
    return folder;
}

// The generated solution with its solution and project files, written once.
std::string LargeSolution() {
    static const std::string file = [] {
        const std::filesystem::path root = WorkFolder().path().toStdString() + "/large";
        const GeneratedSolution solution = GenerateSolution(root, SolutionShape{});
        std::ofstream sln(root / "large.vmsln");
        sln << "velmora solution 1\n";
        for (const std::string &project : solution.projects) {
            sln << "project " << project << "/" << project << ".vmproj\n";
            std::ofstream proj(root / project / (project + ".vmproj"));
            proj << "velmora project 1\nname " << project << "\n";
            for (const std::string &path : solution.files.at(project))
                proj << "file " << std::filesystem::path(path).filename().string() << "\n";
        }
        return (root / "large.vmsln").string();
    }();
    return file;
}

constexpr int kSourceLines = 28000;

// 28,000 lines of C: functions of thirteen lines with comments and strings.
std::string LargeSource() {
    static const std::string file = [] {
        const std::string path = WorkFolder().path().toStdString() + "/large_source.c";
        std::ofstream out(path);
        out << "/* a large source */\n#include <stdio.h>\n\n";
        int lines = 3;
        for (int f = 0; lines + 13 <= kSourceLines; ++f, lines += 13) {
            out << "/* Computes step " << f << ". */\nstatic int step_" << f
                << "(int value, const char *label)\n{\n"
                << "\tint total = 0; // running sum\n\tfor (int i = 0; i < value; ++i) {\n\t\ttotal += i % "
                   "9;\n\t}\n"
                << "\tif (label) {\n\t\tprintf(\"%s {%d}\\n\", label, total);\n\t}\n\treturn total;\n}\n\n";
        }
        for (; lines < kSourceLines; ++lines)
            out << "\n";
        return path;
    }();
    return file;
}

QTreeView *StateTree(StudioWindow &window) {
    for (QDockWidget *dock : window.findChildren<QDockWidget *>())
        if (dock->objectName().startsWith("tool:") && dock->windowTitle() == "Velmora")
            return dock->findChild<QTreeView *>();
    return nullptr;
}

// Says when a widget paints while a condition holds.
class PaintWatch final : public QObject {
  public:
    std::function<bool()> when;
    bool painted = false;

  protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && when && when()) painted = true;
        return false;
    }
};

void StartToFirstPaintedTree(benchmark::State &state) {
    const std::string solution = LargeSolution();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        velmora::studio::StudioOptions options;
        options.open = solution;
        auto window = std::make_unique<StudioWindow>(options);
        window->resize(1400, 900);
        window->show();
        window->Start();
        QTreeView *tree = nullptr;
        PaintWatch watch;
        watch.when = [&] { return tree && tree->model() && tree->model()->rowCount() > 0; };
        const bool shown = QTest::qWaitFor(
            [&] {
                if (!tree && (tree = StateTree(*window))) tree->viewport()->installEventFilter(&watch);
                return watch.painted;
            },
            60000);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!shown) state.SkipWithError("the tree never painted");
        if (tree) tree->viewport()->removeEventFilter(&watch);
        window->close();
        window.reset();
    }
    state.counters["goal_s"] = 2.0;
}

// Presses keys in the widget, each followed by a paint of the whole visible page (rendered into
// an image: more than the key's own repaint, which covers its line only), timing each pair;
// every other key takes the previous one back, so the text stays the same size.
void TypeAndPaint(benchmark::State &state, QPlainTextEdit &editor) {
    editor.setFocus();
    editor.moveCursor(QTextCursor::End);
    bool typeLetter = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(&editor, typeLetter ? Qt::Key_A : Qt::Key_Backspace);
        benchmark::DoNotOptimize(editor.viewport()->grab());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        typeLetter = !typeLetter;
    }
}

void TypingInAStudioEditorTab(benchmark::State &state) {
    velmora::studio::StudioOptions options;
    StudioWindow window(options);
    window.resize(1400, 900);
    window.show();
    window.Start();
    velmora::studio::CodeEditor *editor = window.OpenFile(LargeSource());
    if (!editor) {
        state.SkipWithError("the source did not open");
        return;
    }
    TypeAndPaint(state, *editor);
    state.counters["lines"] = editor->blockCount();
    state.counters["goal_ms"] = 16.0;
    editor->IdeDocument().Undo();
    while (!editor->IdeDocument().Saved() && editor->IdeDocument().Undo()) {
    }
}

void TypingInABarePlainTextEdit(benchmark::State &state) {
    std::ifstream in(LargeSource());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QPlainTextEdit editor;
    editor.setPlainText(QString::fromStdString(text));
    editor.resize(1000, 700);
    editor.show();
    TypeAndPaint(state, editor);
    state.counters["lines"] = editor.blockCount();
}

BENCHMARK(StartToFirstPaintedTree)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);
BENCHMARK(TypingInAStudioEditorTab)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(400)
    ->Repetitions(3);
BENCHMARK(TypingInABarePlainTextEdit)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(400)
    ->Repetitions(3);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    QApplication application(argc, argv);
    velmora::studio::RegisterProductAddInOnFirstStart(velmora::studio::StudioPaths::Current());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
