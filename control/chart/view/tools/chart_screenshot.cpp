// Renders the state chart of the example device program as a user sees it into PNGs, for
// review and the docs (tests never compare them pixel by pixel), on the screenshot stage
// (control/shell/tools/screenshot_stage.h) over a solution of the example's files, whose
// current states are marked. The chart window of the example's application is opened on that
// tree and grabbed (ramulo_chart.png, the window; and ramulo_chart_whole.png, the whole chart
// in colour as "Save as PNG file" writes it).
//   ramulo_chart_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

// The stage first: it brings the automation layer's names before the window layer's status macros.
#include "screenshot_stage.h"
#include "ramulo/chart_view/chart_window.h"

int main(int argc, char **argv) {
    using namespace velmora::ramulo;
    if (const int status =
            tools::CheckCommandLine(argc, argv, "usage: ramulo_chart_screenshot OUTPUT_FOLDER");
        status >= 0)
        return status;
    QTemporaryDir home;
    tools::UseHomeAndPlatform(home);
    QApplication app(argc, argv);

    tools::ScreenshotStage stage(
        "ramulo_chart_screenshot", home,
        {{"Crossing", VELMORA_EXAMPLE_FOLDER, {"Crossing.h", "Crossing.c", "Events.h", "main.c"}}}, 460, 640);
    if (!stage.Ready()) return 1;

    StateTree &tree = stage.Tree();
    tree.Select(tools::FindByLabel(tree, "Crossing"));
    chart::ChartWindow chart({tree, stage.TreeWindow(), stage.Prompts(), {}, 4});
    chart.show();
    QTest::qWait(50);
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const chart::Size extent = chart.layout().Extent();
    chart.resize(std::min(extent.width + 24, 1400), std::min(extent.height + 24, 900));
    QTest::qWait(50);
    const QString shown = out.filePath("ramulo_chart.png");
    const QString whole = out.filePath("ramulo_chart_whole.png");
    if (!chart.grab().save(shown) || !chart.SavePng(whole.toStdString()).empty()) {
        std::fprintf(stderr, "ramulo_chart_screenshot: cannot write into %s\n", argv[1]);
        return 1;
    }
    std::printf("%s\n%s\n", shown.toLocal8Bit().constData(), whole.toLocal8Bit().constData());
    return 0;
}
