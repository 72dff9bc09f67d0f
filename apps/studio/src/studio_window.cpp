// The Studio's main window: the IDE object, the prompts, the queue pump and the add-in loader, with
// the docks, menus and the start and shutdown order. A 200 ms timer (and every command) brings the
// window up to date with what happened behind it: documents the add-in opened get tabs, documents
// it closed lose theirs, windows and toolbars follow their IDE objects.
//
// - The solution closes before the add-ins are unloaded, as on any exit: the control hears it and
//   withdraws the tracking variable it published. (A control destroyed without a solution close
//   would leave the variable naming its dead window, and the next control of the process would keep
//   that stale name.)
// - A folder argument opens <folder>/<name>.vmsln when the folder has it (a folder opened before),
//   else makes it with Solution::createFromSourceFolder.
// - The windows the add-in's commands open (the code line calculator, the settings dialog, the help
//   viewer, the about box) are the add-in's own: it makes them on first use because the Studio runs
//   a Qt widgets application and hands it none, so the Studio links no add-in library and
//   implements none of its dialogs.
#include "studio/studio_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>

#include "ide/addin_loader.h"
#include "ide/addin_registration.h"
#include "ide/file_error.h"
#include "ide/ide.h"
#include "studio/code_editor.h"
#include "studio/command_bar_view.h"
#include "studio/debug_session.h"
#include "studio/device_connection.h"
#include "studio/document_backups.h"
#include "studio/editor_tabs.h"
#include "studio/first_start.h"
#include "studio/output_dock.h"
#include "studio/solution_explorer.h"
#include "studio/studio_settings.h"
#include "studio/tool_window_docks.h"
#include "vui/qt_ui.h"
#include "vui/queue_pump.h"

namespace velmora::studio {
namespace {

constexpr const char *kGeneralPane = "General";
constexpr const char *kDebugPane = "Debug";
constexpr int kSyncIntervalMs = 200;

QDockWidget *makeDock(QMainWindow &window, const QString &name, const QString &title, QWidget *content,
                      Qt::DockWidgetArea area) {
    auto *dock = new QDockWidget(title, &window);
    dock->setObjectName(name);
    dock->setWidget(content);
    window.addDockWidget(area, dock);
    return dock;
}

} // namespace

StudioWindow::StudioWindow(StudioOptions options)
    : options_(std::move(options)),
      settings_(std::make_unique<StudioSettings>(options_.paths.settingsFile())),
      prompts_(std::make_unique<ui::QtUi>(this)), ide_(std::make_unique<ide::Ide>()) {
    setObjectName("studio");
    resize(1280, 800);
    QDir().mkpath(QString::fromStdString(options_.paths.studioFolder()));
    device_ =
        std::make_unique<DeviceConnection>(options_.paths.rapiSettingsFile(), options_.paths.libraryFolder());

    editors_ = new EditorTabs(*prompts_, this);
    editors_->onSaveFailed = [this](const std::string &reason) { report(reason); };
    setCentralWidget(editors_);

    explorer_ = new SolutionExplorer(*ide_, this);
    explorer_->onOpenFile = [this](const std::string &path) { openFile(path); };
    explorer_->onError = [this](const std::string &text) { report(text); };
    resizeDocks(
        {makeDock(*this, "solutionExplorer", "Solution Explorer", explorer_, Qt::RightDockWidgetArea)}, {280},
        Qt::Horizontal);

    output_ = new OutputDock(*ide_->windows().output().outputWindow(), this);
    resizeDocks({makeDock(*this, "outputWindow", "Output", output_, Qt::BottomDockWidgetArea)}, {200},
                Qt::Vertical);
    output_->pane(kGeneralPane);

    toolDocks_ = new ToolWindowDocks(ide_->windows(), *this);
    debug_ = new DebugSession(*ide_, output_->pane(kDebugPane), this);
    debug_->onModeChanged = [this] { refreshDebugActions(); };
    backups_ = new DocumentBackups(*ide_, options_.paths.backupFolder(), this);

    buildMenus();
    commandBars_ = new CommandBarView(*ide_, *this, *toolsMenu_);
    commandBars_->afterCommand = [this] { syncWithIde(); };

    ide::Events &events = ide_->events();
    cookies_[0] = events.solutionEvents().advise(*this);
    cookies_[1] = events.getObject("VCProjectEngineEventsObject")->advise(*this);
    cookies_[2] = events.documentEvents().advise(*this);
    cookies_[3] = events.dteEvents().advise(*this);

    syncTimer_ = new QTimer(this);
    connect(syncTimer_, &QTimer::timeout, this, [this] { syncWithIde(); });
    statusBar()->showMessage("Ready");
    refreshTitle();
    refreshDebugActions();
}

StudioWindow::~StudioWindow() {
    shutDown();
}

// Everything that refers to the IDE object goes before it: the add-ins first, then the views of
// its documents and panes.
void StudioWindow::shutDown() {
    if (shutDown_) return;
    shutDown_ = true;
    syncTimer_->stop();
    debug_->stop();
    device_->disconnect();
    // The solution closes while the add-ins still hear it, as on any exit: the control then
    // lets go of what it published for the solution (the tree window's tracking variable).
    ide_->documents().closeAll();
    ide_->solution().close();
    if (loader_) loader_->unloadAll();
    while (editors_->count() > 0) {
        QWidget *editor = editors_->widget(0);
        editors_->removeTab(0);
        delete editor;
    }
    ide::Events &events = ide_->events();
    events.solutionEvents().unadvise(cookies_[0]);
    events.getObject("VCProjectEngineEventsObject")->unadvise(cookies_[1]);
    events.documentEvents().unadvise(cookies_[2]);
    events.dteEvents().unadvise(cookies_[3]);
    delete output_;
    output_ = nullptr;
    delete debug_;
    debug_ = nullptr;
    loader_.reset();
    // The controls go with the IDE's windows, and their widgets with them (a control's tree
    // view owns its widget); then the docks that held those widgets.
    ide_.reset();
    for (QDockWidget *dock : findChildren<QDockWidget *>())
        delete dock;
    pump_.reset();
}

void StudioWindow::start() {
    const FirstStartResult firstStart = registerProductAddInOnFirstStart(options_.paths);
    if (!firstStart.message.empty()) note(firstStart.message);
    pump_ = std::make_unique<ui::QueuePump>(this);
    loadAddIns();
    if (const QByteArray geometry = settings_->geometry(); !geometry.isEmpty()) restoreGeometry(geometry);
    if (const QByteArray state = settings_->windowState(); !state.isEmpty()) restoreState(state);
    syncWithIde();
    openInitialSolution();
    offerBackups();
    backups_->start(options_.backupIntervalMs);
    syncTimer_->start(kSyncIntervalMs);
}

void StudioWindow::loadAddIns() {
    ide_->windows().setControlSite({this, prompts_.get()});
    loader_ = std::make_unique<ide::AddInLoader>(*ide_, com::ClassRegistry(), ide::addInRegistrationFile());
    for (const std::string &problem : loader_->loadStartupAddIns())
        note("Add-in not loaded: " + problem);
    output_->sync();
    toolDocks_->sync();
    commandBars_->sync();
    for (QDockWidget *dock : findChildren<QDockWidget *>()) {
        if (dock->objectName().startsWith("tool:")) viewMenu_->addAction(dock->toggleViewAction());
    }
}

void StudioWindow::openInitialSolution() {
    if (!options_.open.empty()) {
        openSolutionOrFolder(options_.open);
        return;
    }
    if (const std::string last = settings_->lastSolution(); !last.empty()) {
        try {
            ide_->solution().open(last);
            settings_->addRecentSolution(last);
        } catch (const ide::FileError &error) {
            note(std::string("The last solution could not be opened: ") + error.what());
        }
        refreshRecentMenu();
    }
}

void StudioWindow::offerBackups() {
    const std::vector<DocumentBackup> backups = backups_->abandoned();
    if (backups.empty()) return;
    std::string list;
    for (const DocumentBackup &backup : backups)
        list += "\n    " + backup.path;
    ui::MessageBoxRequest question;
    question.caption = "Velmora Studio";
    question.icon = ui::MessageIcon::Question;
    question.buttons = ui::MessageButtons::YesNo;
    question.text = "Velmora Studio did not end normally. It kept the unsaved changes of:" + list +
                    "\n\nTake these changes back? (They are not saved until you save them.)";
    if (prompts_->messageBox(question) == ui::Answer::Yes) {
        for (const DocumentBackup &backup : backups) {
            ide::Document *document = ide_->itemOperations().openFile(backup.path);
            if (!document) {
                note("The backup of " + backup.path +
                     " could not be taken back: " + ide_->itemOperations().lastError());
                continue;
            }
            QTextCursor all(&document->textDocument());
            all.select(QTextCursor::Document);
            all.insertText(QString::fromStdString(backup.text));
            editors_->show(*document);
            note("Took back the unsaved changes of " + backup.path);
        }
    }
    backups_->discardAbandoned();
    backups_->backUpNow();
}

QAction *StudioWindow::menuAction(const QString &name) const {
    return findChild<QAction *>(name);
}

void StudioWindow::note(const std::string &text) {
    if (output_) output_->pane(kGeneralPane).outputString(text + "\n");
}

void StudioWindow::report(const std::string &text) {
    note(text);
    ui::MessageBoxRequest box;
    box.caption = "Velmora Studio";
    box.text = text;
    box.icon = ui::MessageIcon::Error;
    prompts_->messageBox(box);
}

bool StudioWindow::openSolutionOrFolder(const std::string &path) {
    const QFileInfo info(QString::fromStdString(path));
    if (!mayCloseAllDocuments()) return false;
    // The user has answered for every unsaved document: the old solution's documents go.
    ide_->documents().closeAll();
    editors_->sync();
    std::string solutionFile = info.absoluteFilePath().toStdString();
    try {
        if (info.isDir()) {
            const QString name = info.fileName();
            const QString existing = info.absoluteFilePath() + "/" + name + ".vmsln";
            solutionFile = existing.toStdString();
            if (QFileInfo(existing).isFile()) {
                ide_->solution().open(solutionFile);
            } else {
                ide_->solution().createFromSourceFolder(info.absoluteFilePath().toStdString(),
                                                        name.toStdString());
                note("Made the solution " + solutionFile + " from the sources in the folder.");
            }
        } else {
            ide_->solution().open(solutionFile);
        }
        settings_->addRecentSolution(solutionFile);
    } catch (const ide::FileError &error) {
        report(std::string("The solution could not be opened:\n") + error.what());
        return false;
    }
    refreshRecentMenu();
    return true;
}

bool StudioWindow::newSolution(const std::string &path) {
    if (!mayCloseAllDocuments()) return false;
    try {
        ide_->documents().closeAll();
        ide_->solution().create(path);
        settings_->addRecentSolution(path);
    } catch (const ide::FileError &error) {
        report(std::string("The solution could not be made:\n") + error.what());
        return false;
    }
    editors_->sync();
    refreshRecentMenu();
    return true;
}

CodeEditor *StudioWindow::openFile(const std::string &path) {
    ide::Document *document = ide_->itemOperations().openFile(path);
    if (!document) {
        report("The file " + path + " could not be opened: " + ide_->itemOperations().lastError());
        return nullptr;
    }
    return &editors_->show(*document);
}

bool StudioWindow::saveActiveDocument() {
    CodeEditor *editor = editors_->currentEditor();
    if (!editor) return false;
    std::string reason;
    if (!editor->ideDocument().save({}, &reason)) {
        report("The document could not be saved:\n" + reason);
        return false;
    }
    editors_->refreshTitle(editor->ideDocument());
    return true;
}

bool StudioWindow::saveAll() {
    bool all = true;
    ide::Documents &documents = ide_->documents();
    std::string failures;
    for (int i = 1; i <= documents.count(); ++i) {
        ide::Document &document = *documents.item(i);
        if (document.saved()) continue;
        std::string reason;
        if (!document.save({}, &reason)) {
            all = false;
            failures += "\n" + reason;
        }
    }
    editors_->sync();
    if (!all) report("Not every document could be saved:" + failures);
    return all;
}

bool StudioWindow::mayCloseAllDocuments() {
    ide::Documents &documents = ide_->documents();
    std::vector<ide::Document *> unsaved;
    for (int i = 1; i <= documents.count(); ++i) {
        if (!documents.item(i)->saved()) unsaved.push_back(documents.item(i));
    }
    for (ide::Document *document : unsaved) {
        if (CodeEditor *editor = editors_->editorOf(*document)) editors_->setCurrentWidget(editor);
        if (!editors_->mayClose(*document)) return false;
    }
    return true;
}

bool StudioWindow::closeSolution() {
    if (!mayCloseAllDocuments()) return false;
    ide_->documents().closeAll();
    editors_->sync();
    ide_->solution().close();
    return true;
}

bool StudioWindow::startDebugging() {
    std::string error;
    if (!debug_->start(&error)) {
        report(error);
        return false;
    }
    output_->showPane(kDebugPane);
    return true;
}

void StudioWindow::stopDebugging() {
    debug_->stop();
}

bool StudioWindow::connectDevice(const std::string &host, int port) {
    DeviceAddress address;
    address.host = host;
    if (port < 1 || port > 65535) {
        report("The device's port must be a number from 1 to 65535.");
        return false;
    }
    address.port = static_cast<std::uint16_t>(port);
    std::string error;
    if (!device_->connect(address, &error)) {
        report(error);
        return false;
    }
    note("Tracking the device at " + host + " port " + std::to_string(port) + ".");
    statusBar()->showMessage(QString::fromStdString("Device: " + host + ":" + std::to_string(port)));
    refreshDebugActions();
    return true;
}

void StudioWindow::showHelp() {
    const std::optional<std::string> folder = ide::satelliteDllPath("Lumbrix.Connect");
    const std::string helpFolder = folder && !folder->empty() ? *folder : options_.paths.helpFolder();
    const std::string page = helpFolder + "/Lumbrix.chm/introduction.htm";
    if (helpFolder.empty() || !prompts_->showHelp(page))
        report("The help is not installed (no " + page + ").");
}

void StudioWindow::showAbout() {
    QMessageBox::about(this, "About Velmora Studio",
                       "<h3>Velmora Studio</h3>"
                       "<p>UML Velmora V7.2</p>"
                       "<p>The IDE for event-driven C and C++ programs designed as hierarchical state "
                       "machines: the Velmora add-in keeps the state tree and the source files in step, "
                       "and the tree follows a running device program's states.</p>");
}

void StudioWindow::syncWithIde() {
    if (shutDown_) return;
    ide::Documents &documents = ide_->documents();
    for (int i = 1; i <= documents.count(); ++i) {
        ide::Document &document = *documents.item(i);
        if (!editors_->editorOf(document)) {
            CodeEditor *current = editors_->currentEditor();
            editors_->show(document);
            if (current && &document != documents.activeDocument()) editors_->setCurrentWidget(current);
        }
    }
    editors_->sync();
    output_->sync();
    toolDocks_->sync();
    commandBars_->sync();
}

void StudioWindow::closeEvent(QCloseEvent *event) {
    if (!mayCloseAllDocuments()) {
        event->ignore();
        return;
    }
    settings_->saveLayout(saveGeometry(), saveState());
    backups_->endSession();
    event->accept();
}

void StudioWindow::refreshTitle() {
    const ide::Solution &solution = ide_->solution();
    QString title = "Velmora Studio";
    if (solution.isOpen())
        title = QFileInfo(QString::fromStdString(solution.fullName())).completeBaseName() + " - " + title;
    if (ide_->debugger().currentMode() == ide::DebugMode::Run) title += " (Running)";
    setWindowTitle(title);
}

void StudioWindow::opened() {
    explorer_->rebuild();
    refreshTitle();
}

void StudioWindow::afterClosing() {
    explorer_->rebuild();
    refreshTitle();
}

void StudioWindow::projectAdded(ide::Project &) {
    explorer_->rebuildSoon();
}
void StudioWindow::projectRemoved(ide::Project &) {
    explorer_->rebuildSoon();
}
void StudioWindow::projectRenamed(ide::Project &, std::string_view) {
    explorer_->rebuildSoon();
}
void StudioWindow::itemAdded(ide::VcItem &, ide::VcItem *) {
    explorer_->rebuildSoon();
}
void StudioWindow::itemRemoved(ide::VcItem &, ide::VcItem *) {
    explorer_->rebuildSoon();
}

void StudioWindow::documentSaved(ide::Document &document) {
    editors_->refreshTitle(document);
}

} // namespace velmora::studio
