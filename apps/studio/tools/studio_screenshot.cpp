// Renders the Studio's main window on the example solution into PNG files: the whole window
// with the state tree docked and Crossing.c open in a tab, as a user sees it after the start.
//   studio_screenshot EXAMPLE_SOURCES PROGRAM OUTPUT_FOLDER
// Run with VELMORA_HOME set to a fresh folder (scripts/screenshot-studio does).
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QTreeView>
#include <cstdio>

#include "studio/code_editor.h"
#include "studio/studio_window.h"
#include "vtesting/example_solution.h"

namespace {

bool WaitFor(const std::function<bool()> &condition, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: studio_screenshot EXAMPLE_SOURCES PROGRAM OUTPUT_FOLDER\n");
        return 2;
    }
    QApplication application(argc, argv);
    const std::string output = argv[3];
    const auto example = velmora::testing::WriteExampleSolution(output + "/example", argv[1], argv[2]);
    velmora::studio::StudioOptions options;
    options.open = example.solutionFile;
    velmora::studio::StudioWindow window(options);
    window.resize(1400, 860);
    window.show();
    window.Start();
    QTreeView *tree = nullptr;
    const bool shown = WaitFor(
        [&] {
            QDockWidget *dock = window.findChild<QDockWidget *>("tool:" + QString());
            (void)dock;
            for (QTreeView *view : window.findChildren<QTreeView *>()) {
                if (view->objectName() != "solutionExplorer" && view->model() &&
                    view->model()->rowCount() > 0) {
                    tree = view;
                    return true;
                }
            }
            return false;
        },
        20000);
    if (!shown) std::fprintf(stderr, "studio_screenshot: the state tree did not fill\n");
    if (tree) tree->expandAll();
    if (velmora::studio::CodeEditor *editor = window.OpenFile(example.folder + "/Crossing.c"))
        editor->GoToLine(1);
    WaitFor([] { return false; }, 300);
    const QString file = QString::fromStdString(output + "/studio-main-window.png");
    if (!window.grab().save(file)) {
        std::fprintf(stderr, "studio_screenshot: cannot write %s\n", file.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s\n", file.toLocal8Bit().constData());
    window.close();
    return shown ? 0 : 1;
}
