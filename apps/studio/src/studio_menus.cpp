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

QAction *StudioWindow::addMenuAction(QMenu &menu, const QString &name, const QString &text,
                                     const QKeySequence &keys) {
    QAction *action = menu.addAction(text);
    action->setObjectName(name);
    if (!keys.isEmpty()) action->setShortcut(keys);
    return action;
}

void StudioWindow::buildMenus() {
    buildFileMenu();
    buildEditMenu();
    viewMenu_ = menuBar()->addMenu("&View");
    for (QDockWidget *dock : findChildren<QDockWidget *>())
        viewMenu_->addAction(dock->toggleViewAction());
    buildDebugMenu();
    toolsMenu_ = menuBar()->addMenu("&Tools");
    QMenu *help = menuBar()->addMenu("&Help");
    connect(addMenuAction(*help, "help.contents", "Velmora &Help", QKeySequence::HelpContents),
            &QAction::triggered, this, [this] { showHelp(); });
    connect(addMenuAction(*help, "help.about", "&About Velmora Studio"), &QAction::triggered, this,
            [this] { showAbout(); });
}

void StudioWindow::buildFileMenu() {
    QMenu *file = menuBar()->addMenu("&File");
    connect(addMenuAction(*file, "file.newSolution", "&New Solution..."), &QAction::triggered, this, [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, "New Solution", QDir::homePath(), kSolutionFilter, nullptr,
                                         QFileDialog::DontUseNativeDialog);
        if (!path.isEmpty())
            newSolution(path.endsWith(".vmsln") ? path.toStdString() : (path + ".vmsln").toStdString());
    });
    connect(addMenuAction(*file, "file.openSolution", "&Open Solution...", QKeySequence::Open),
            &QAction::triggered, this, [this] {
                const QString path =
                    QFileDialog::getOpenFileName(this, "Open Solution", QDir::homePath(), kSolutionFilter,
                                                 nullptr, QFileDialog::DontUseNativeDialog);
                if (!path.isEmpty()) openSolutionOrFolder(path.toStdString());
            });
    connect(addMenuAction(*file, "file.openFolder", "Open &Folder..."), &QAction::triggered, this, [this] {
        const QString path =
            QFileDialog::getExistingDirectory(this, "Open Folder of Sources", QDir::homePath(),
                                              QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
        if (!path.isEmpty()) openSolutionOrFolder(path.toStdString());
    });
    recentMenu_ = file->addMenu("Recent &Solutions");
    refreshRecentMenu();
    file->addSeparator();
    connect(addMenuAction(*file, "file.save", "&Save", QKeySequence::Save), &QAction::triggered, this,
            [this] { saveActiveDocument(); });
    connect(addMenuAction(*file, "file.saveAll", "Save A&ll", QKeySequence("Ctrl+Shift+S")),
            &QAction::triggered, this, [this] { saveAll(); });
    connect(addMenuAction(*file, "file.close", "&Close", QKeySequence::Close), &QAction::triggered, this,
            [this] {
                if (editors_->currentIndex() >= 0) editors_->closeTab(editors_->currentIndex());
            });
    connect(addMenuAction(*file, "file.closeSolution", "Close Solu&tion"), &QAction::triggered, this,
            [this] { closeSolution(); });
    file->addSeparator();
    connect(addMenuAction(*file, "file.exit", "E&xit", QKeySequence::Quit), &QAction::triggered, this,
            [this] { close(); });
}

void StudioWindow::refreshRecentMenu() {
    recentMenu_->clear();
    const std::vector<std::string> recent = settings_->recentSolutions();
    for (const std::string &path : recent) {
        QAction *action = recentMenu_->addAction(QString::fromStdString(path));
        connect(action, &QAction::triggered, this, [this, path] { openSolutionOrFolder(path); });
    }
    recentMenu_->setEnabled(!recent.empty());
}

void StudioWindow::buildEditMenu() {
    QMenu *edit = menuBar()->addMenu("&Edit");
    connect(addMenuAction(*edit, "edit.undo", "&Undo", QKeySequence::Undo), &QAction::triggered, this,
            [this] {
                if (CodeEditor *editor = editors_->currentEditor()) editor->ideDocument().undo();
            });
    connect(addMenuAction(*edit, "edit.redo", "&Redo", QKeySequence::Redo), &QAction::triggered, this,
            [this] {
                if (CodeEditor *editor = editors_->currentEditor()) editor->ideDocument().redo();
            });
    edit->addSeparator();
    connect(addMenuAction(*edit, "edit.goToLine", "&Go To Line...", QKeySequence("Ctrl+G")),
            &QAction::triggered, this, [this] { goToLineAsked(); });
    // The editor handles these keys itself, through the same document calls.
    for (QAction *action : edit->actions())
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    menuAction("edit.goToLine")->setShortcutContext(Qt::WindowShortcut);
}

void StudioWindow::goToLineAsked() {
    CodeEditor *editor = editors_->currentEditor();
    if (!editor) return;
    bool ok = false;
    const int lines = editor->blockCount();
    const int line = QInputDialog::getInt(this, "Go To Line", QString("Line number (1 - %1):").arg(lines),
                                          editor->currentLine(), 1, lines, 1, &ok);
    if (ok) editor->goToLine(line);
}

void StudioWindow::buildDebugMenu() {
    QMenu *debug = menuBar()->addMenu("&Debug");
    connect(addMenuAction(*debug, "debug.start", "&Start", QKeySequence("F5")), &QAction::triggered, this,
            [this] { startDebugging(); });
    connect(addMenuAction(*debug, "debug.stop", "Stop &Debugging", QKeySequence("Shift+F5")),
            &QAction::triggered, this, [this] { stopDebugging(); });
    debug->addSeparator();
    connect(addMenuAction(*debug, "debug.connectDevice", "&Connect to Device..."), &QAction::triggered, this,
            [this] { askForDevice(); });
    connect(addMenuAction(*debug, "debug.disconnectDevice", "D&isconnect Device"), &QAction::triggered, this,
            [this] {
                device_->disconnect();
                note("Device tracking ended.");
                refreshDebugActions();
            });
}

void StudioWindow::refreshDebugActions() {
    if (!debug_ || shutDown_) return;
    const bool designing = ide_->debugger().currentMode() == ide::DebugMode::Design;
    menuAction("debug.start")->setEnabled(designing);
    menuAction("debug.stop")->setEnabled(!designing);
    menuAction("debug.disconnectDevice")->setEnabled(device_->connected());
    refreshTitle();
}

void StudioWindow::askForDevice() {
    std::string problem;
    const DeviceAddress current = device_->address(&problem);
    QDialog dialog(this);
    dialog.setObjectName("deviceDialog");
    dialog.setWindowTitle("Connect to Device");
    auto *form = new QFormLayout(&dialog);
    auto *host = new QLineEdit(QString::fromStdString(current.host), &dialog);
    host->setObjectName("host");
    auto *port = new QSpinBox(&dialog);
    port->setObjectName("port");
    port->setRange(1, 65535);
    port->setValue(current.port);
    form->addRow("Host of velmora-rapid:", host);
    form->addRow("Port:", port);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (!problem.empty()) note(problem);
    if (dialog.exec() == QDialog::Accepted)
        connectDevice(host->text().trimmed().toStdString(), port->value());
}

} // namespace velmora::studio
