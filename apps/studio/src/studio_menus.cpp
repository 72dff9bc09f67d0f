// The Studio's own menus: File, Edit, View, Debug, Tools (the add-ins' commands) and Help.
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QSpinBox>

#include "ide/ide.h"
#include "studio/code_editor.h"
#include "studio/debug_session.h"
#include "studio/device_connection.h"
#include "studio/editor_tabs.h"
#include "studio/studio_settings.h"
#include "studio/studio_window.h"

namespace velmora::studio {
namespace {

const QString kSolutionFilter = "Velmora solutions (*.vmsln)";

} // namespace

// The name becomes the object name, by which MenuAction calls elsewhere in the window's code ask
// for the action; changing one means changing both. Without keys the action gets no shortcut.
QAction *StudioWindow::AddMenuAction(QMenu &menu, const QString &name, const QString &text,
                                     const QKeySequence &keys) {
    QAction *action = menu.addAction(text);
    action->setObjectName(name);
    if (!keys.isEmpty()) action->setShortcut(keys);
    return action;
}

// Menus appear in the bar in the order they are built here. The docks must exist by now, because
// the View menu takes its entries from those found at this moment. toolsMenu_ is left without
// entries.
void StudioWindow::BuildMenus() {
    BuildFileMenu();
    BuildEditMenu();
    viewMenu_ = menuBar()->addMenu("&View");
    for (QDockWidget *dock : findChildren<QDockWidget *>())
        viewMenu_->addAction(dock->toggleViewAction());
    BuildDebugMenu();
    toolsMenu_ = menuBar()->addMenu("&Tools");
    QMenu *help = menuBar()->addMenu("&Help");
    connect(AddMenuAction(*help, "help.contents", "Velmora &Help", QKeySequence::HelpContents),
            &QAction::triggered, this, [this] { ShowHelp(); });
    connect(AddMenuAction(*help, "help.about", "&About Velmora Studio"), &QAction::triggered, this,
            [this] { ShowAbout(); });
}

void StudioWindow::BuildFileMenu() {
    QMenu *file = menuBar()->addMenu("&File");
    connect(AddMenuAction(*file, "file.newSolution", "&New Solution..."), &QAction::triggered, this, [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, "New Solution", QDir::homePath(), kSolutionFilter, nullptr,
                                         QFileDialog::DontUseNativeDialog);
        // An empty path means the dialog was cancelled. The ending is added when it is missing, so
        // "demo" becomes "demo.vmsln" and "demo.vmsln" stays as typed.
        if (!path.isEmpty())
            NewSolution(path.endsWith(".vmsln") ? path.toStdString() : (path + ".vmsln").toStdString());
    });
    connect(AddMenuAction(*file, "file.openSolution", "&Open Solution...", QKeySequence::Open),
            &QAction::triggered, this, [this] {
                const QString path =
                    QFileDialog::getOpenFileName(this, "Open Solution", QDir::homePath(), kSolutionFilter,
                                                 nullptr, QFileDialog::DontUseNativeDialog);
                // Takes the same way as a folder or a recent entry, so the three behave alike once
                // a path is known.
                if (!path.isEmpty()) OpenSolutionOrFolder(path.toStdString());
            });
    connect(AddMenuAction(*file, "file.openFolder", "Open &Folder..."), &QAction::triggered, this, [this] {
        const QString path =
            QFileDialog::getExistingDirectory(this, "Open Folder of Sources", QDir::homePath(),
                                              QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
        if (!path.isEmpty()) OpenSolutionOrFolder(path.toStdString());
    });
    recentMenu_ = file->addMenu("Recent &Solutions");
    // Needs recentMenu_, set just above, and settings_, which must therefore exist before the
    // menus are built.
    RefreshRecentMenu();
    file->addSeparator();
    connect(AddMenuAction(*file, "file.save", "&Save", QKeySequence::Save), &QAction::triggered, this,
            [this] { SaveActiveDocument(); });
    connect(AddMenuAction(*file, "file.saveAll", "Save A&ll", QKeySequence("Ctrl+Shift+S")),
            &QAction::triggered, this, [this] { SaveAll(); });
    connect(AddMenuAction(*file, "file.close", "&Close", QKeySequence::Close), &QAction::triggered, this,
            [this] {
                // The index is -1 while no tab is open. CloseTab asks about unsaved changes, and
                // Cancel there keeps the tab.
                if (editors_->currentIndex() >= 0) editors_->CloseTab(editors_->currentIndex());
            });
    connect(AddMenuAction(*file, "file.closeSolution", "Close Solu&tion"), &QAction::triggered, this,
            [this] { CloseSolution(); });
    file->addSeparator();
    // Goes through the window's normal close handling, just like its close button, instead of
    // ending the application directly.
    connect(AddMenuAction(*file, "file.exit", "E&xit", QKeySequence::Quit), &QAction::triggered, this,
            [this] { close(); });
}

// Fills the menu anew from the settings, so it has to be called again whenever the list of recent
// solutions changes.
void StudioWindow::RefreshRecentMenu() {
    recentMenu_->clear();
    const std::vector<std::string> recent = settings_->RecentSolutions();
    for (const std::string &path : recent) {
        QAction *action = recentMenu_->addAction(QString::fromStdString(path));
        // The path is captured by value because the list it comes from ends with this method, long
        // before the entry is chosen.
        connect(action, &QAction::triggered, this, [this, path] { OpenSolutionOrFolder(path); });
    }
    // With no recent solutions the submenu is greyed out, so it cannot open empty.
    recentMenu_->setEnabled(!recent.empty());
}

void StudioWindow::BuildEditMenu() {
    QMenu *edit = menuBar()->addMenu("&Edit");
    connect(AddMenuAction(*edit, "edit.undo", "&Undo", QKeySequence::Undo), &QAction::triggered, this,
            [this] {
                // Calls the document, not the editor widget, and does nothing when no tab is open.
                // The action itself stays enabled in that case.
                if (CodeEditor *editor = editors_->CurrentEditor()) editor->IdeDocument().Undo();
            });
    connect(AddMenuAction(*edit, "edit.redo", "&Redo", QKeySequence::Redo), &QAction::triggered, this,
            [this] {
                if (CodeEditor *editor = editors_->CurrentEditor()) editor->IdeDocument().Redo();
            });
    edit->addSeparator();
    connect(AddMenuAction(*edit, "edit.goToLine", "&Go To Line...", QKeySequence("Ctrl+G")),
            &QAction::triggered, this, [this] { GoToLineAsked(); });
    // The editor handles these keys itself, through the same document calls.
    for (QAction *action : edit->actions())
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The loop above took in Go To Line as well. Its key is set back to the whole window, so
    // Ctrl+G also works while a dock has the focus.
    MenuAction("edit.goToLine")->setShortcutContext(Qt::WindowShortcut);
}

// Offers the current line as the start value and limits the input to 1 up to the number of lines,
// so GoToLine gets a line that exists: in a text of 40 lines, 41 cannot be entered.
void StudioWindow::GoToLineAsked() {
    CodeEditor *editor = editors_->CurrentEditor();
    if (!editor) return;
    bool ok = false;
    const int lines = editor->blockCount();
    const int line = QInputDialog::getInt(this, "Go To Line", QString("Line number (1 - %1):").arg(lines),
                                          editor->CurrentLine(), 1, lines, 1, &ok);
    if (ok) editor->GoToLine(line);
}

void StudioWindow::BuildDebugMenu() {
    QMenu *debug = menuBar()->addMenu("&Debug");
    connect(AddMenuAction(*debug, "debug.start", "&Start", QKeySequence("F5")), &QAction::triggered, this,
            [this] { StartDebugging(); });
    connect(AddMenuAction(*debug, "debug.stop", "Stop &Debugging", QKeySequence("Shift+F5")),
            &QAction::triggered, this, [this] { StopDebugging(); });
    debug->addSeparator();
    connect(AddMenuAction(*debug, "debug.connectDevice", "&Connect to Device..."), &QAction::triggered, this,
            [this] { AskForDevice(); });
    connect(AddMenuAction(*debug, "debug.disconnectDevice", "D&isconnect Device"), &QAction::triggered, this,
            [this] {
                // Disconnect reports nothing by itself, so the note and the refresh follow here;
                // without the refresh this entry would stay enabled after the connection has
                // ended.
                device_->Disconnect();
                Note("Device tracking ended.");
                RefreshDebugActions();
            });
}

// Brings the Debug entries in line with the debugger and the device. It returns early while there
// is no debug session object yet or once the window has shut down, so it may be called at either
// time.
void StudioWindow::RefreshDebugActions() {
    if (!debug_ || shutDown_) return;
    const bool designing = ide_->GetDebugger().CurrentMode() == ide::DebugMode::Design;
    // Start and Stop are opposites: Design mode allows Start, and every other mode, running or
    // halted, allows Stop.
    MenuAction("debug.start")->setEnabled(designing);
    MenuAction("debug.stop")->setEnabled(!designing);
    MenuAction("debug.disconnectDevice")->setEnabled(device_->Connected());
    RefreshTitle();
}

void StudioWindow::AskForDevice() {
    std::string problem;
    // A failed read does not stop the dialog. It opens with default values, and the reason is
    // noted below, so the user can enter a new address.
    const DeviceAddress current = device_->Address(&problem);
    QDialog dialog(this);
    dialog.setObjectName("deviceDialog");
    dialog.setWindowTitle("Connect to Device");
    auto *form = new QFormLayout(&dialog);
    auto *host = new QLineEdit(QString::fromStdString(current.host), &dialog);
    host->setObjectName("host");
    auto *port = new QSpinBox(&dialog);
    port->setObjectName("port");
    // Must come before setValue, which cuts a value to the current range: a new spin box ends at
    // 99, so port 5000 would turn into 99.
    port->setRange(1, 65535);
    port->setValue(current.port);
    form->addRow("Host of velmora-rapid:", host);
    form->addRow("Port:", port);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (!problem.empty()) Note(problem);
    // The host is trimmed because DeviceConnection::Connect refuses one that contains a blank: "
    // desk " would fail where "desk" passes. Cancel leaves the present connection as it is.
    if (dialog.exec() == QDialog::Accepted)
        ConnectDevice(host->text().trimmed().toStdString(), port->value());
}

} // namespace velmora::studio
