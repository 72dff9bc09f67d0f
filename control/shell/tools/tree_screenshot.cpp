// Renders the tree window as a user sees it into a PNG, for review and the docs (tests never
// compare it pixel by pixel), on the screenshot stage (screenshot_stage.h) over a solution made
// of the example device program's files and the control's demo fixture: one application shows
// its current states in red.
//   ramulo_tree_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <vector>

#include "screenshot_stage.h"

namespace {

using namespace velmora::ramulo;

// Opens the chains of the marked current states.
void ExpandCurrentStates(StateTree &tree) {
    std::vector<Node> stack{tree.Root()};
    while (!stack.empty()) {
        const Node at = stack.back();
        stack.pop_back();
        if (at == kNoNode) continue;
        if (tree.Image(at) == IMG_CURRENT_STATE && tree.FirstChild(at) != kNoNode) tree.Expand(at);
        stack.push_back(tree.NextSibling(at));
        stack.push_back(tree.FirstChild(at));
    }
}

} // namespace

int main(int argc, char **argv) {
    if (const int status = tools::CheckCommandLine(argc, argv, "usage: ramulo_tree_screenshot OUTPUT_FOLDER");
        status >= 0)
        return status;
    QTemporaryDir home;
    tools::UseHomeAndPlatform(home);
    QApplication app(argc, argv);

    tools::ScreenshotStage stage(
        "ramulo_tree_screenshot", home,
        {{"Crossing", VELMORA_EXAMPLE_FOLDER, {"Crossing.h", "Crossing.c", "Events.h", "main.c"}},
         {"Demo", RAMULO_DEMO_FOLDER, {"Light.h", "Light.cpp", "util.c"}}},
        460, 640);
    if (!stage.Ready()) return 1;

    // The marked chain, the demo's application and the files of the other project open.
    StateTree &tree = stage.Tree();
    ExpandCurrentStates(tree);
    tree.Expand(tools::FindByLabel(tree, "Light"));
    tree.Select(tools::FindByLabel(tree, "EV_RESET"));
    QTest::qWait(50);

    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    const QString file = QDir(QString::fromLocal8Bit(argv[1])).filePath("ramulo_tree.png");
    if (!stage.Window().grab().save(file)) {
        std::fprintf(stderr, "ramulo_tree_screenshot: cannot write %s\n", file.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s\n", file.toLocal8Bit().constData());
    return 0;
}
