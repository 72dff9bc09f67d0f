// The Studio's main window: the IDE layer with real windows. It owns the IDE object, loads and
// connects the registered add-ins through the IDE layer's hosting (the control of an add-in's
// tool window is activated on the Studio's control site and docked), and puts the solution
// explorer, the editor tabs, the Output window, the menus and the add-ins' toolbars around it.
//
// start() does what a start does, in order: the first start's registration of the product's
// add-in, the window layer's queue pumped by Qt, the add-ins, the saved layout, the solution
// named on the command line (else the last one), the crash backups offered back, and the
// backup timer. Closing asks about every unsaved document and keeps the layout.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

#include "ide/events.h"
#include "studio/studio_paths.h"

class QAction;
class QMenu;

namespace velmora::ide {
class AddInLoader;
class Document;
class Ide;
} // namespace velmora::ide
namespace velmora::ui {
class QtUi;
class QueuePump;
} // namespace velmora::ui

namespace velmora::studio {

class CodeEditor;
class CommandBarView;
class DebugSession;
class DeviceConnection;
class DocumentBackups;
class EditorTabs;
class OutputDock;
class SolutionExplorer;
class StudioSettings;
class ToolWindowDocks;

struct StudioOptions {
    std::string open;              // a solution file or a folder of sources; empty: the last solution
    int backupIntervalMs = 60'000; // how often modified documents are backed up
    StudioPaths paths = StudioPaths::current();
};

class StudioWindow final : public QMainWindow,
                           private ide::SolutionEventsSink,
                           private ide::VcProjectEngineEventsSink,
                           private ide::DocumentEventsSink,
                           private ide::DteEventsSink {
  public:
    explicit StudioWindow(StudioOptions options = {});
    ~StudioWindow() override;

    void start();

    ide::Ide &ide() { return *ide_; }
    ui::QtUi &prompts() { return *prompts_; }
    EditorTabs &editors() { return *editors_; }
    SolutionExplorer &explorer() { return *explorer_; }
    OutputDock &output() { return *output_; }
    ToolWindowDocks &toolWindows() { return *toolDocks_; }
    CommandBarView &commandBars() { return *commandBars_; }
    DebugSession &debugSession() { return *debug_; }
    DocumentBackups &backups() { return *backups_; }
    DeviceConnection &device() { return *device_; }
    StudioSettings &settings() { return *settings_; }
    const StudioPaths &paths() const { return options_.paths; }
    // A menu entry by its object name ("file.save", "debug.start", ...).
    QAction *menuAction(const QString &name) const;

    // What the menus do; each reports a failure to the user and answers false.
    bool openSolutionOrFolder(const std::string &path);
    bool newSolution(const std::string &path);
    CodeEditor *openFile(const std::string &path);
    bool saveActiveDocument();
    bool saveAll();
    bool closeSolution(); // false when the user kept an unsaved document
    bool startDebugging();
    void stopDebugging();
    bool connectDevice(const std::string &host, int port);
    void showHelp();
    void showAbout();
    // Asks about every unsaved document; true when the Studio may close.
    bool mayCloseAllDocuments();
    // Shows documents opened behind the Studio's back (by the add-in) in tabs, drops the tabs of
    // closed ones and brings the marks, tool windows and toolbars up to date.
    void syncWithIde();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void buildMenus();
    QAction *addMenuAction(QMenu &menu, const QString &name, const QString &text,
                           const QKeySequence &keys = {});
    void buildFileMenu();
    void buildEditMenu();
    void buildDebugMenu();
    void loadAddIns();
    void offerBackups();
    void openInitialSolution();
    void refreshRecentMenu();
    void refreshTitle();
    void refreshDebugActions();
    void report(const std::string &text);
    void note(const std::string &text); // a line in the Output window's "General" pane
    void askForDevice();
    void goToLineAsked();
    void shutDown();

    // ide events
    void opened() override;
    void afterClosing() override;
    void renamed(std::string_view) override { refreshTitle(); }
    void projectAdded(ide::Project &) override;
    void projectRemoved(ide::Project &) override;
    void projectRenamed(ide::Project &, std::string_view) override;
    void itemAdded(ide::VcItem &, ide::VcItem *) override;
    void itemRemoved(ide::VcItem &, ide::VcItem *) override;
    void documentSaved(ide::Document &document) override;
    void modeChanged(ide::IdeMode) override { refreshDebugActions(); }

    StudioOptions options_;
    std::unique_ptr<StudioSettings> settings_;
    std::unique_ptr<ui::QtUi> prompts_;
    std::unique_ptr<ide::Ide> ide_;
    std::unique_ptr<ui::QueuePump> pump_;
    std::unique_ptr<ide::AddInLoader> loader_;
    std::unique_ptr<DeviceConnection> device_;
    EditorTabs *editors_ = nullptr;
    SolutionExplorer *explorer_ = nullptr;
    OutputDock *output_ = nullptr;
    ToolWindowDocks *toolDocks_ = nullptr;
    CommandBarView *commandBars_ = nullptr;
    DebugSession *debug_ = nullptr;
    DocumentBackups *backups_ = nullptr;
    QMenu *recentMenu_ = nullptr;
    QMenu *toolsMenu_ = nullptr;
    QMenu *viewMenu_ = nullptr;
    QTimer *syncTimer_ = nullptr;
    ide::Cookie cookies_[4] = {};
    bool shutDown_ = false;
};

} // namespace velmora::studio
