// Renders the state chart of the example device program as a user sees it into PNGs, for
// review and the docs (tests never compare them pixel by pixel). Everything runs as in the
// product: a per-user folder of its own with the add-in and the control registered by their
// libraries, an IDE on a solution of the example's files, the add-in loaded by the IDE's
// add-in loader and its tree control activated in a real widget; a tracking record sent while
// the debugger runs marks the program's current states. The chart window of the example's
// application is then opened on that tree and grabbed (ramulo_chart.png, the window; and
// ramulo_chart_whole.png, the whole chart in colour as "Save as PNG file" writes it).
//   ramulo_chart_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "com/class_registry.h"
#include "ide/addin_loader.h"
#include "ide/addin_registration.h"
#include "ide/ide.h"
#include "lumbrix/settings/lumbrix_addin.h"
#include "ramulo/chart_view/chart_window.h"
#include "ramulo/shell/tree_access.h"
#include "ramulo/tracking/window_layer.h"
#include "vui/qt_tree_view.h"
#include "vui/qt_ui.h"
#include "vui/queue_pump.h"

namespace {

using namespace velmora;

// Copies the files into a new project of the solution.
ide::Project &AddProject(ide::Ide &ide, const QDir &solutionFolder, const QString &name, const QString &from,
                         const QStringList &files) {
    solutionFolder.mkpath(name);
    ide::Project &project = ide.GetSolution().AddNewProject(
        name.toStdString(), solutionFolder.filePath(name + "/" + name + ".vmproj").toStdString());
    for (const QString &file : files) {
        const QString target = solutionFolder.filePath(name + "/" + file);
        QFile::copy(from + "/" + file, target);
        project.Object()->AddFile(target.toStdString());
    }
    return project;
}

velmora::ramulo::Node Find(velmora::ramulo::StateTree &tree, std::string_view label) {
    std::vector<velmora::ramulo::Node> stack{tree.Root()};
    while (!stack.empty()) {
        velmora::ramulo::Node at = stack.back();
        stack.pop_back();
        if (at == velmora::ramulo::kNoNode) continue;
        if (tree.Label(at) == label) return at;
        stack.push_back(tree.NextSibling(at));
        stack.push_back(tree.FirstChild(at));
    }
    return velmora::ramulo::kNoNode;
}

void SendRecord(HWND treeWindow, std::int32_t state, const char *application) {
    char record[72] = {};
    std::memcpy(record, &state, sizeof state);
    std::strncpy(record + 4, application, 67);
    COPYDATASTRUCT copy{1100, sizeof record, record};
    vwin::SendMessage(treeWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ramulo_chart_screenshot OUTPUT_FOLDER\n");
        return 2;
    }
    QTemporaryDir home;
    setenv("VELMORA_HOME", home.path().toLocal8Bit().constData(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    com::ClassRegistry registry;
    if (!registry.Register(RAMULO_LIBRARY).IsOk() || !registry.Register(LUMBRIX_LIBRARY).IsOk() ||
        !ide::RegisterAddIn(lumbrix::LumbrixAddInRegistration(LUMBRIX_HELP_FOLDER)).IsOk()) {
        std::fprintf(stderr, "ramulo_chart_screenshot: cannot register the add-in and the control\n");
        return 1;
    }

    QWidget window;
    window.setWindowTitle("Velmora");
    window.resize(460, 640);
    window.show();
    ui::QtUi prompts(&window);
    ui::QueuePump pump;

    ide::Ide ide;
    QDir folder(home.filePath("solution"));
    folder.mkpath(".");
    ide.GetSolution().Create(folder.filePath("Crossing.vmsln").toStdString());
    ide::Project &crossing = AddProject(ide, folder, "Crossing", VELMORA_EXAMPLE_FOLDER,
                                        {"Crossing.h", "Crossing.c", "Events.h", "main.c"});
    ide.SelectProjects({&crossing});
    ide.GetWindows().SetControlSite({&window, &prompts});

    ide::AddInLoader loader(ide, registry, ide::AddInRegistrationFile());
    for (const std::string &line : loader.LoadStartupAddIns())
        std::fprintf(stderr, "%s\n", line.c_str());
    ide::Window *tool = ide.GetWindows().Item("Velmora");
    com::ComPtr<velmora::ramulo::shell::IRamuloTreeAccess> access;
    if (!tool || !tool->InPlaceControl() || !tool->Object() ||
        com::Failed(tool->Object()->QueryInterface(velmora::ramulo::shell::IRamuloTreeAccess::kIid,
                                                   access.PutVoid()))) {
        std::fprintf(stderr, "ramulo_chart_screenshot: the add-in's tool window holds no tree control\n");
        return 1;
    }
    tool->InPlaceControl()->SetExtent(window.width(), window.height());
    if (!QTest::qWaitFor([&] { return access->Tree()->Root() != velmora::ramulo::kNoNode; }, 10000)) {
        std::fprintf(stderr, "ramulo_chart_screenshot: the tree was not built\n");
        return 1;
    }

    velmora::ramulo::StateTree &tree = *access->Tree();
    ide.GetDebugger().Go();
    SendRecord(access->TreeWindow(), 3, "Crossing"); // Green, inside Vehicles and Operating
    tree.Select(Find(tree, "Crossing"));
    velmora::ramulo::chart::ChartWindow chart({tree, access->TreeWindow(), prompts, {}, 4});
    chart.show();
    QTest::qWait(50);
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const velmora::ramulo::chart::Size extent = chart.layout().Extent();
    chart.resize(std::min(extent.width + 24, 1400), std::min(extent.height + 24, 900));
    QTest::qWait(50);
    const QString shown = out.filePath("ramulo_chart.png");
    const QString whole = out.filePath("ramulo_chart_whole.png");
    if (!chart.grab().save(shown) || !chart.SavePng(whole.toStdString()).empty()) {
        std::fprintf(stderr, "ramulo_chart_screenshot: cannot write into %s\n", argv[1]);
        return 1;
    }
    std::printf("%s\n%s\n", shown.toLocal8Bit().constData(), whole.toLocal8Bit().constData());
    ide.GetDebugger().Stop();
    loader.UnloadAll();
    return 0;
}
