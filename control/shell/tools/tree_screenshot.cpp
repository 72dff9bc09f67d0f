// Renders the tree window as a user sees it into a PNG, for review and the docs (tests never
// compare it pixel by pixel). Everything runs as in the product: a per-user folder of its own
// with the add-in and the control registered by their libraries, an IDE on a solution made of
// the example device program's files and the control's demo fixture, the add-in loaded by the
// IDE's add-in loader, its tool window's control activated in a real widget, and a tracking
// record sent while the debugger runs, so one application shows its current states in red.
//   ramulo_tree_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "com/class_registry.h"
#include "ide/addin_loader.h"
#include "ide/addin_registration.h"
#include "ide/ide.h"
#include "lumbrix/settings/lumbrix_addin.h"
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
        std::fprintf(stderr, "usage: ramulo_tree_screenshot OUTPUT_FOLDER\n");
        return 2;
    }
    QTemporaryDir home;
    setenv("VELMORA_HOME", home.path().toLocal8Bit().constData(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    com::ClassRegistry registry;
    if (!registry.Register(RAMULO_LIBRARY).IsOk() || !registry.Register(LUMBRIX_LIBRARY).IsOk() ||
        !ide::RegisterAddIn(lumbrix::LumbrixAddInRegistration(LUMBRIX_HELP_FOLDER)).IsOk()) {
        std::fprintf(stderr, "ramulo_tree_screenshot: cannot register the add-in and the control\n");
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
    AddProject(ide, folder, "Demo", RAMULO_DEMO_FOLDER, {"Light.h", "Light.cpp", "util.c"});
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
        std::fprintf(stderr, "ramulo_tree_screenshot: the add-in's tool window holds no tree control\n");
        return 1;
    }
    tool->InPlaceControl()->SetExtent(window.width(), window.height());
    if (!QTest::qWaitFor([&] { return access->Tree()->Root() != velmora::ramulo::kNoNode; }, 10000)) {
        std::fprintf(stderr, "ramulo_tree_screenshot: the tree was not built\n");
        return 1;
    }

    velmora::ramulo::StateTree &tree = *access->Tree();
    ide.GetDebugger().Go();
    SendRecord(access->TreeWindow(), 3, "Crossing"); // Green, inside Vehicles and Operating
    // Open the marked chain, the demo's application and the files of the other project.
    std::vector<velmora::ramulo::Node> stack{tree.Root()};
    while (!stack.empty()) {
        const velmora::ramulo::Node at = stack.back();
        stack.pop_back();
        if (at == velmora::ramulo::kNoNode) continue;
        if (tree.Image(at) == velmora::ramulo::IMG_CURRENT_STATE &&
            tree.FirstChild(at) != velmora::ramulo::kNoNode)
            tree.Expand(at);
        stack.push_back(tree.NextSibling(at));
        stack.push_back(tree.FirstChild(at));
    }
    tree.Expand(Find(tree, "Light"));
    tree.Select(Find(tree, "EV_RESET"));
    QTest::qWait(50);

    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    const QString file = QDir(QString::fromLocal8Bit(argv[1])).filePath("ramulo_tree.png");
    if (!window.grab().save(file)) {
        std::fprintf(stderr, "ramulo_tree_screenshot: cannot write %s\n", file.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s\n", file.toLocal8Bit().constData());
    ide.GetDebugger().Stop();
    loader.UnloadAll();
    return 0;
}
