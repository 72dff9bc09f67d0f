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
//   else makes it with Solution::CreateFromSourceFolder.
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

// Panes are looked up by these names, so the constructor, Note and StartDebugging have to use the
// same ones.
constexpr const char *kGeneralPane = "General";
constexpr const char *kDebugPane = "Debug";
constexpr int kSyncIntervalMs = 200;

QDockWidget *MakeDock(QMainWindow &window, const QString &name, const QString &title, QWidget *content,
                      Qt::DockWidgetArea area) {
    auto *dock = new QDockWidget(title, &window);
    // saveState and restoreState recognise a dock by its object name; changing a name makes Qt
    // ignore the position saved for that dock.
    dock->setObjectName(name);
    dock->setWidget(content);
    window.addDockWidget(area, dock);
    return dock;
}

} // namespace

// The settings are built from options_, not from the parameter, which has been moved from by then.
// Members are initialised in the order the class declares them, so options_ has to be declared
// before settings_. The constructor builds the window and hooks up the events; add-ins, the saved
// layout and the first solution wait for Start.
StudioWindow::StudioWindow(StudioOptions options)
    : options_(std::move(options)),
      settings_(std::make_unique<StudioSettings>(options_.paths.SettingsFile())),
      prompts_(std::make_unique<ui::QtUi>(this)), ide_(std::make_unique<ide::Ide>()) {
    setObjectName("studio");
    resize(1280, 800);
    QDir().mkpath(QString::fromStdString(options_.paths.StudioFolder()));
    device_ =
        std::make_unique<DeviceConnection>(options_.paths.RapiSettingsFile(), options_.paths.LibraryFolder());

    editors_ = new EditorTabs(*prompts_, this);
    // The editors and the explorer know nothing of message boxes: they hand their failures to
    // these callbacks, and Report shows them and writes them to the General pane.
    editors_->onSaveFailed = [this](const std::string &reason) { Report(reason); };
    setCentralWidget(editors_);

    explorer_ = new SolutionExplorer(*ide_, this);
    explorer_->onOpenFile = [this](const std::string &path) { OpenFile(path); };
    explorer_->onError = [this](const std::string &text) { Report(text); };
    resizeDocks(
        {MakeDock(*this, "solutionExplorer", "Solution Explorer", explorer_, Qt::RightDockWidgetArea)}, {280},
        Qt::Horizontal);

    output_ = new OutputDock(*ide_->GetWindows().Output().GetOutputWindow(), this);
    resizeDocks({MakeDock(*this, "outputWindow", "Output", output_, Qt::BottomDockWidgetArea)}, {200},
                Qt::Vertical);
    // Asks for the General pane ahead of the Debug pane, before there is anything to write to it.
    output_->Pane(kGeneralPane);

    toolDocks_ = new ToolWindowDocks(ide_->GetWindows(), *this);
    debug_ = new DebugSession(*ide_, output_->Pane(kDebugPane), this);
    debug_->onModeChanged = [this] { RefreshDebugActions(); };
    backups_ = new DocumentBackups(*ide_, options_.paths.BackupFolder(), this);

    // The menus come first because the command bar view is given *toolsMenu_, which must point to
    // a menu by then.
    BuildMenus();
    commandBars_ = new CommandBarView(*ide_, *this, *toolsMenu_);
    // A command may open or close documents and windows, so the window catches up at once instead
    // of waiting up to 200 ms for the timer.
    commandBars_->afterCommand = [this] { SyncWithIde(); };

    ide::Events &events = ide_->GetEvents();
    // ShutDown hands each cookie back to the source that issued it, so the index used here for a
    // source must be the one used there.
    cookies_[0] = events.GetSolutionEvents().Advise(*this);
    cookies_[1] = events.GetObject("VCProjectEngineEventsObject")->Advise(*this);
    cookies_[2] = events.GetDocumentEvents().Advise(*this);
    cookies_[3] = events.GetDteEvents().Advise(*this);

    // Created here but started at the end of Start, so no tick falls into the loading of add-ins
    // or the first solution.
    syncTimer_ = new QTimer(this);
    connect(syncTimer_, &QTimer::timeout, this, [this] { SyncWithIde(); });
    statusBar()->showMessage("Ready");
    RefreshTitle();
    RefreshDebugActions();
}

StudioWindow::~StudioWindow() {
    ShutDown();
}

// Everything that refers to the IDE object goes before it: the add-ins first, then the views of
// its documents and panes.
void StudioWindow::ShutDown() {
    // The destructor calls this too, so a second run must do nothing. The flag also makes
    // SyncWithIde return early, which matters because ide_ is null once this method has finished.
    if (shutDown_) return;
    shutDown_ = true;
    // The timer, the debug session and the device stop first, so that none of them is still at
    // work on documents and windows while these are taken down.
    syncTimer_->stop();
    debug_->Stop();
    device_->Disconnect();
    // The solution closes while the add-ins still hear it, as on any exit: the control then
    // lets go of what it published for the solution (the tree window's tracking variable).
    ide_->GetDocuments().CloseAll();
    ide_->GetSolution().Close();
    // The loader exists only after LoadAddIns, and a window may be destroyed without having been
    // started.
    if (loader_) loader_->UnloadAll();
    while (editors_->count() > 0) {
        QWidget *editor = editors_->widget(0);
        editors_->removeTab(0);
        // removeTab takes the page out of the tab widget but does not delete it. The editors are
        // deleted here, while the IDE object that owns their documents still exists.
        delete editor;
    }
    ide::Events &events = ide_->GetEvents();
    // The subscriptions end before the IDE object goes, since ide_.reset() destroys the event
    // sources. They end after the solution has closed, so AfterClosing still reaches the explorer
    // and the title.
    events.GetSolutionEvents().Unadvise(cookies_[0]);
    events.GetObject("VCProjectEngineEventsObject")->Unadvise(cookies_[1]);
    events.GetDocumentEvents().Unadvise(cookies_[2]);
    events.GetDteEvents().Unadvise(cookies_[3]);
    // The output view and the debug session were built on the IDE's output window and the IDE
    // object, so they are deleted before it. With output_ null, a later Note does nothing.
    delete output_;
    output_ = nullptr;
    delete debug_;
    debug_ = nullptr;
    loader_.reset();
    // The controls go with the IDE's windows, and their widgets with them (a control's tree
    // view owns its widget); then the docks that held those widgets.
    ide_.reset();
    // findChildren returns a list of its own, so deleting the docks does not disturb the loop.
    for (QDockWidget *dock : findChildren<QDockWidget *>())
        delete dock;
    // Goes last, so the pump is still there while the IDE object and its controls are torn down.
    pump_.reset();
}

void StudioWindow::Start() {
    // The product's add-in is registered before LoadAddIns reads the registration file, so it can
    // load in the very first session.
    const FirstStartResult firstStart = RegisterProductAddInOnFirstStart(options_.paths);
    if (!firstStart.message.empty()) Note(firstStart.message);
    pump_ = std::make_unique<ui::QueuePump>(this);
    LoadAddIns();
    // The layout is restored after the add-ins have loaded: restoreState can place only docks that
    // already exist, and the tool window docks are made in LoadAddIns. An empty array means
    // nothing was saved, and the default sizes stay.
    if (const QByteArray geometry = settings_->Geometry(); !geometry.isEmpty()) restoreGeometry(geometry);
    if (const QByteArray state = settings_->WindowState(); !state.isEmpty()) restoreState(state);
    SyncWithIde();
    OpenInitialSolution();
    // Backups of an earlier session are offered after the solution is open and before this
    // session's own backups start, so the two do not mix.
    OfferBackups();
    backups_->Start(options_.backupIntervalMs);
    syncTimer_->start(kSyncIntervalMs);
}

void StudioWindow::LoadAddIns() {
    // Set before the loader runs, so that a control made during an add-in's start already has its
    // parent window and prompts.
    ide_->GetWindows().SetControlSite({this, prompts_.get()});
    loader_ = std::make_unique<ide::AddInLoader>(*ide_, com::ClassRegistry(), ide::AddInRegistrationFile());
    // A problem with one add-in is written to the General pane and does not keep the Studio from
    // starting.
    for (const std::string &problem : loader_->LoadStartupAddIns())
        Note("Add-in not loaded: " + problem);
    output_->Sync();
    toolDocks_->Sync();
    commandBars_->Sync();
    for (QDockWidget *dock : findChildren<QDockWidget *>()) {
        // The "tool:" prefix is given by ToolWindowDocks::MakeDock. It singles out the add-ins'
        // tool windows from the Solution Explorer and Output docks, whose object names lack it.
        if (dock->objectName().startsWith("tool:")) viewMenu_->addAction(dock->toggleViewAction());
    }
}

void StudioWindow::OpenInitialSolution() {
    // A path given at the start wins over the last solution. If it cannot be opened, the last
    // solution is not tried in its place.
    if (!options_.open.empty()) {
        OpenSolutionOrFolder(options_.open);
        return;
    }
    if (const std::string last = settings_->LastSolution(); !last.empty()) {
        try {
            // Opened directly rather than through OpenSolutionOrFolder, because a failure here was
            // not asked for by the user: it becomes a note, not a message box. Recording the
            // solution again moves it to the front of the recent list.
            ide_->GetSolution().Open(last);
            settings_->AddRecentSolution(last);
        } catch (const ide::FileError &error) {
            Note(std::string("The last solution could not be opened: ") + error.what());
        }
        RefreshRecentMenu();
    }
}

void StudioWindow::OfferBackups() {
    const std::vector<DocumentBackup> backups = backups_->Abandoned();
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
    // The backups are texts of documents that were open when a session broke off. Yes puts them
    // into the documents as unsaved edits; the files on disk are not written here.
    if (prompts_->MessageBox(question) == ui::Answer::Yes) {
        for (const DocumentBackup &backup : backups) {
            ide::Document *document = ide_->GetItemOperations().OpenFile(backup.path);
            if (!document) {
                Note("The backup of " + backup.path +
                     " could not be taken back: " + ide_->GetItemOperations().LastError());
                // One file that cannot be opened does not stop the others from being taken back.
                continue;
            }
            QTextCursor all(&document->TextDocument());
            // Replacing the whole selection through a cursor is an ordinary edit: it can be
            // undone, whereas setting the document's plain text would clear the undo history.
            all.select(QTextCursor::Document);
            all.insertText(QString::fromStdString(backup.text));
            editors_->show(*document);
            Note("Took back the unsaved changes of " + backup.path);
        }
    }
    // Runs for either answer, so the same question does not return at the next start. BackUpNow
    // then covers the changes just taken back without waiting for the first interval.
    backups_->DiscardAbandoned();
    backups_->BackUpNow();
}

QAction *StudioWindow::MenuAction(const QString &name) const {
    return findChild<QAction *>(name);
}

void StudioWindow::Note(const std::string &text) {
    // output_ is null once ShutDown has deleted it; the text is then dropped.
    if (output_) output_->Pane(kGeneralPane).OutputString(text + "\n");
}

// For failures of something the user asked for: the text goes to the General pane, where it stays
// readable, and to a message box that has to be answered. Note alone is for events that should not
// interrupt.
void StudioWindow::Report(const std::string &text) {
    Note(text);
    ui::MessageBoxRequest box;
    box.caption = "Velmora Studio";
    box.text = text;
    box.icon = ui::MessageIcon::Error;
    prompts_->MessageBox(box);
}

// Takes a solution file or a folder of sources. For the folder /work/Pump the solution is
// /work/Pump/Pump.vmsln: opened if that file exists, made from the sources otherwise. A path that
// is not a folder is treated as a solution file. Returns false if the user keeps a document open
// or the IDE throws a FileError.
bool StudioWindow::OpenSolutionOrFolder(const std::string &path) {
    const QFileInfo info(QString::fromStdString(path));
    if (!MayCloseAllDocuments()) return false;
    // The user has answered for every unsaved document: the old solution's documents go.
    ide_->GetDocuments().CloseAll();
    // Removes the closed documents' tabs now rather than at the next timer tick, before the new
    // solution opens documents of its own.
    editors_->Sync();
    std::string solutionFile = info.absoluteFilePath().toStdString();
    try {
        if (info.isDir()) {
            const QString name = info.fileName();
            const QString existing = info.absoluteFilePath() + "/" + name + ".vmsln";
            solutionFile = existing.toStdString();
            if (QFileInfo(existing).isFile()) {
                ide_->GetSolution().Open(solutionFile);
            } else {
                ide_->GetSolution().CreateFromSourceFolder(info.absoluteFilePath().toStdString(),
                                                           name.toStdString());
                Note("Made the solution " + solutionFile + " from the sources in the folder.");
            }
        } else {
            ide_->GetSolution().Open(solutionFile);
        }
        // Reached only when nothing was thrown, so a solution that failed to open does not enter
        // the recent list.
        settings_->AddRecentSolution(solutionFile);
    } catch (const ide::FileError &error) {
        Report(std::string("The solution could not be opened:\n") + error.what());
        return false;
    }
    RefreshRecentMenu();
    return true;
}

bool StudioWindow::NewSolution(const std::string &path) {
    // The question comes before anything is closed: a cancel leaves the documents and the present
    // solution as they were.
    if (!MayCloseAllDocuments()) return false;
    try {
        ide_->GetDocuments().CloseAll();
        ide_->GetSolution().Create(path);
        settings_->AddRecentSolution(path);
    } catch (const ide::FileError &error) {
        Report(std::string("The solution could not be made:\n") + error.what());
        return false;
    }
    editors_->Sync();
    RefreshRecentMenu();
    return true;
}

// Returns null after reporting the reason. The IDE opens the document first and the tab follows
// from it, the same order SyncWithIde uses for documents an add-in opened.
CodeEditor *StudioWindow::OpenFile(const std::string &path) {
    ide::Document *document = ide_->GetItemOperations().OpenFile(path);
    if (!document) {
        Report("The file " + path + " could not be opened: " + ide_->GetItemOperations().LastError());
        return nullptr;
    }
    return &editors_->show(*document);
}

bool StudioWindow::SaveActiveDocument() {
    CodeEditor *editor = editors_->CurrentEditor();
    // Having no editor in front is not an error worth a message; the caller just learns that
    // nothing was saved.
    if (!editor) return false;
    std::string reason;
    if (!editor->IdeDocument().Save({}, &reason)) {
        Report("The document could not be saved:\n" + reason);
        return false;
    }
    editors_->RefreshTitle(editor->IdeDocument());
    return true;
}

bool StudioWindow::SaveAll() {
    bool all = true;
    ide::Documents &documents = ide_->GetDocuments();
    std::string failures;
    // The IDE's collections count from 1. A failed save does not end the loop; the reasons are
    // gathered and shown in one message after the remaining documents have had their turn.
    for (int i = 1; i <= documents.Count(); ++i) {
        ide::Document &document = *documents.Item(i);
        if (document.Saved()) continue;
        std::string reason;
        if (!document.Save({}, &reason)) {
            all = false;
            failures += "\n" + reason;
        }
    }
    editors_->Sync();
    if (!all) Report("Not every document could be saved:" + failures);
    return all;
}

// Settles the unsaved documents one by one and stops at the first the user wants to keep open. It
// closes nothing itself: callers go on to CloseAll only after true. The unsaved ones are collected
// beforehand because answering a question can change a document's saved state.
bool StudioWindow::MayCloseAllDocuments() {
    ide::Documents &documents = ide_->GetDocuments();
    std::vector<ide::Document *> unsaved;
    for (int i = 1; i <= documents.Count(); ++i) {
        if (!documents.Item(i)->Saved()) unsaved.push_back(documents.Item(i));
    }
    for (ide::Document *document : unsaved) {
        // Brings the document to the front so the user sees which text the question is about. A
        // document without a tab is asked about all the same.
        if (CodeEditor *editor = editors_->EditorOf(*document)) editors_->setCurrentWidget(editor);
        if (!editors_->MayClose(*document)) return false;
    }
    return true;
}

bool StudioWindow::CloseSolution() {
    if (!MayCloseAllDocuments()) return false;
    // Documents go before their solution, as in ShutDown, and Sync drops their tabs in between.
    ide_->GetDocuments().CloseAll();
    editors_->Sync();
    ide_->GetSolution().Close();
    return true;
}

bool StudioWindow::StartDebugging() {
    std::string error;
    if (!debug_->Start(&error)) {
        Report(error);
        return false;
    }
    // Shown after a successful start only, so a failure leaves the pane the user was reading in
    // front.
    output_->ShowPane(kDebugPane);
    return true;
}

void StudioWindow::StopDebugging() {
    debug_->Stop();
}

bool StudioWindow::ConnectDevice(const std::string &host, int port) {
    DeviceAddress address;
    address.host = host;
    // Checked before the cast to 16 bits, which would otherwise wrap: 65536 would turn into port 0
    // and 70000 into 4464.
    if (port < 1 || port > 65535) {
        Report("The device's port must be a number from 1 to 65535.");
        return false;
    }
    address.port = static_cast<std::uint16_t>(port);
    std::string error;
    if (!device_->Connect(address, &error)) {
        Report(error);
        return false;
    }
    Note("Tracking the device at " + host + " port " + std::to_string(port) + ".");
    statusBar()->showMessage(QString::fromStdString("Device: " + host + ":" + std::to_string(port)));
    RefreshDebugActions();
    return true;
}

void StudioWindow::ShowHelp() {
    const std::optional<std::string> folder = ide::SatelliteDllPath("Lumbrix.Connect");
    // The folder registered for the add-in comes first; without one, or with an empty one, the
    // Studio looks beside its own program.
    const std::string helpFolder = folder && !folder->empty() ? *folder : options_.paths.HelpFolder();
    const std::string page = helpFolder + "/Lumbrix.chm/introduction.htm";
    // The empty folder is tested first, so the viewer is not asked for a page that would start at
    // the file system's root.
    if (helpFolder.empty() || !prompts_->ShowHelp(page))
        Report("The help is not installed (no " + page + ").");
}

void StudioWindow::ShowAbout() {
    QMessageBox::about(this, "About Velmora Studio",
                       "<h3>Velmora Studio</h3>"
                       "<p>UML Velmora V7.2</p>"
                       "<p>The IDE for event-driven C and C++ programs designed as hierarchical state "
                       "machines: the Velmora add-in keeps the state tree and the source files in step, "
                       "and the tree follows a running device program's states.</p>");
}

// Compares the window with the IDE's collections and makes up the difference, so it can run at any
// time and as often as needed. Documents without a tab get one first; then the views drop or
// update what no longer matches.
void StudioWindow::SyncWithIde() {
    if (shutDown_) return;
    ide::Documents &documents = ide_->GetDocuments();
    for (int i = 1; i <= documents.Count(); ++i) {
        ide::Document &document = *documents.Item(i);
        if (!editors_->EditorOf(document)) {
            CodeEditor *current = editors_->CurrentEditor();
            editors_->show(document);
            // Showing a document puts its tab in front, so the user's tab is brought back unless
            // the new document is the active one. With A in front, an add-in opening B and then
            // activating C leaves C in front; if A stays active, A does.
            if (current && &document != documents.ActiveDocument()) editors_->setCurrentWidget(current);
        }
    }
    editors_->Sync();
    output_->Sync();
    toolDocks_->Sync();
    commandBars_->Sync();
}

void StudioWindow::closeEvent(QCloseEvent *event) {
    // A refusal keeps the window open and leaves the layout file and the backup session untouched.
    // EndSession comes only once the close is certain, so a session that breaks off earlier keeps
    // its backups for OfferBackups.
    if (!MayCloseAllDocuments()) {
        event->ignore();
        return;
    }
    settings_->SaveLayout(saveGeometry(), saveState());
    backups_->EndSession();
    event->accept();
}

// With /work/Pump.vmsln open and the debugger running, the title reads "Pump - Velmora Studio
// (Running)"; without a solution the first part is left out.
void StudioWindow::RefreshTitle() {
    const ide::Solution &solution = ide_->GetSolution();
    QString title = "Velmora Studio";
    if (solution.IsOpen())
        title = QFileInfo(QString::fromStdString(solution.FullName())).completeBaseName() + " - " + title;
    if (ide_->GetDebugger().CurrentMode() == ide::DebugMode::Run) title += " (Running)";
    setWindowTitle(title);
}

void StudioWindow::Opened() {
    // A whole solution coming or going rebuilds the tree directly, while the handlers for single
    // projects and items below use RebuildSoon.
    explorer_->Rebuild();
    RefreshTitle();
}

void StudioWindow::AfterClosing() {
    explorer_->Rebuild();
    RefreshTitle();
}

void StudioWindow::ProjectAdded(ide::Project &) {
    explorer_->RebuildSoon();
}
void StudioWindow::ProjectRemoved(ide::Project &) {
    explorer_->RebuildSoon();
}
void StudioWindow::ProjectRenamed(ide::Project &, std::string_view) {
    explorer_->RebuildSoon();
}
void StudioWindow::ItemAdded(ide::VcItem &, ide::VcItem *) {
    explorer_->RebuildSoon();
}
void StudioWindow::ItemRemoved(ide::VcItem &, ide::VcItem *) {
    explorer_->RebuildSoon();
}

void StudioWindow::DocumentSaved(ide::Document &document) {
    // Hangs on the event rather than on the save command, so a save made by an add-in updates the
    // tab as well.
    editors_->RefreshTitle(document);
}

} // namespace velmora::studio
