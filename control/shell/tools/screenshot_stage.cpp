/*
 * Builds a running IDE with the tree control in a real window, for tools that take pictures of it.
 * A tool first checks its command line, then sets the environment, and only then makes the
 * QApplication and the stage. The constructor does all the work through SetUp, where each step
 * relies on the ones before it: registration, solution, add-in, built tree, debugger, record. A
 * step that fails prints its reason and leaves the stage not ready, and the tree must not be asked
 * for then. FindByLabel lets the tools pick nodes once the stage is ready.
 */
#include "screenshot_stage.h"

#include <QFile>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ide/addin_registration.h"
#include "lumbrix/settings/lumbrix_addin.h"
#include "ramulo/tracking/window_layer.h"

namespace velmora::ramulo::tools {
namespace {

// Copies the files into a new project of the solution.
ide::Project &AddProject(ide::Ide &ide, const QDir &solutionFolder, const StagedProject &staged) {
    solutionFolder.mkpath(staged.name);
    ide::Project &project = ide.GetSolution().AddNewProject(
        staged.name.toStdString(),
        solutionFolder.filePath(staged.name + "/" + staged.name + ".vmproj").toStdString());
    for (const QString &file : staged.files) {
        const QString target = solutionFolder.filePath(staged.name + "/" + file);
        // QFile::copy does not overwrite, so the solution folder has to be a fresh one.
        QFile::copy(staged.from + "/" + file, target);
        project.Object()->AddFile(target.toStdString());
    }
    return project;
}

// The tracking record a device program's engine sends when `application` enters `state`.
void SendRecord(HWND treeWindow, std::int32_t state, const char *application) {
    // Four bytes of state, then 68 of name. Copying at most 67 characters leaves the last zero
    // byte as terminator; "Crossing" fills bytes 4 to 11.
    char record[72] = {};
    std::memcpy(record, &state, sizeof state);
    std::strncpy(record + 4, application, 67);
    COPYDATASTRUCT copy{1100, sizeof record, record};
    vwin::SendMessage(treeWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
}

} // namespace

int CheckCommandLine(int argc, char **argv, const char *usage) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("%s\n", usage);
        return 0;
    }
    // -1 cannot be mistaken for an exit status, so callers leave only on a result of 0 or more.
    if (argc == 2 && argv[1][0] != '-') return -1;
    std::fprintf(stderr, "%s\n", usage);
    return 2;
}

void UseHomeAndPlatform(const QTemporaryDir &home) {
    // Replaces a value already set, so the registrations go to the temporary folder instead of the
    // user's own.
    setenv("VELMORA_HOME", home.path().toLocal8Bit().constData(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

ScreenshotStage::ScreenshotStage(const char *tool, const QTemporaryDir &home,
                                 const std::vector<StagedProject> &projects, int width, int height)
    : tool_(tool) {
    window_.setWindowTitle("Velmora");
    window_.resize(width, height);
    window_.show();
    // The window is sized and shown first, because the control is activated in it and takes its
    // width and height.
    ready_ = SetUp(home, projects);
}

ScreenshotStage::~ScreenshotStage() {
    // Add-ins are unloaded while the IDE, registry and window they use still exist, as members are
    // destroyed only after this body. The loader is null when SetUp failed early.
    ide_.GetDebugger().Stop();
    if (loader_) loader_->UnloadAll();
}

bool ScreenshotStage::Fail(const char *what) {
    std::fprintf(stderr, "%s: %s\n", tool_, what);
    return false;
}

bool ScreenshotStage::SetUp(const QTemporaryDir &home, const std::vector<StagedProject> &projects) {
    if (!registry_.Register(RAMULO_LIBRARY).IsOk() || !registry_.Register(LUMBRIX_LIBRARY).IsOk() ||
        !ide::RegisterAddIn(lumbrix::LumbrixAddInRegistration(LUMBRIX_HELP_FOLDER)).IsOk())
        return Fail("cannot register the add-in and the control");

    const QDir folder(home.filePath("solution"));
    folder.mkpath(".");
    // Named after the first project, so the list must not be empty: Crossing gives
    // solution/Crossing.vmsln.
    ide_.GetSolution().Create(folder.filePath(projects.front().name + ".vmsln").toStdString());
    ide::Project *active = nullptr;
    for (const StagedProject &staged : projects) {
        ide::Project &project = AddProject(ide_, folder, staged);
        if (!active) active = &project;
    }
    ide_.SelectProjects({active});
    // Has to precede loading the add-ins, since the tool window's control needs a parent widget
    // and prompts when it is activated.
    ide_.GetWindows().SetControlSite({&window_, &prompts_});

    loader_ = std::make_unique<ide::AddInLoader>(ide_, registry_, ide::AddInRegistrationFile());
    for (const std::string &line : loader_->LoadStartupAddIns())
        std::fprintf(stderr, "%s\n", line.c_str());
    ide::Window *toolWindow = ide_.GetWindows().Item("Velmora");
    // Each test guards the next, and the last fills access_, which the tree and window accessors
    // go through.
    if (!toolWindow || !toolWindow->InPlaceControl() || !toolWindow->Object() ||
        com::Failed(toolWindow->Object()->QueryInterface(shell::IRamuloTreeAccess::kIid, access_.PutVoid())))
        return Fail("the add-in's tool window holds no tree control");
    toolWindow->InPlaceControl()->SetExtent(window_.width(), window_.height());
    // The tree is built from a posted message, so Qt's loop must run before there is a root.
    if (!QTest::qWaitFor([&] { return access_->Tree()->Root() != kNoNode; }, 10000))
        return Fail("the tree was not built");

    // Records are ignored while the debugger is not active, so it starts first. State 3 counts
    // from the application as 0, through Operating and Vehicles to Green.
    ide_.GetDebugger().Go();
    SendRecord(access_->TreeWindow(), 3, "Crossing"); // Green, inside Vehicles and Operating
    return true;
}

Node FindByLabel(StateTree &tree, std::string_view label) {
    std::vector<Node> stack{tree.Root()};
    while (!stack.empty()) {
        const Node at = stack.back();
        stack.pop_back();
        if (at == kNoNode) continue;
        if (tree.Label(at) == label) return at;
        // The sibling goes on the stack before the child, so the child comes off first and the
        // walk is in pre-order: for A holding B and D, with C in B, it visits A, B, C, D. Missing
        // links are pushed as kNoNode and skipped above.
        stack.push_back(tree.NextSibling(at));
        stack.push_back(tree.FirstChild(at));
    }
    return kNoNode;
}

} // namespace velmora::ramulo::tools
