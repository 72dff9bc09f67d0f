// The Studio's main window: the IDE layer with real windows. It owns the IDE object, loads and
// connects the registered add-ins through the IDE layer's hosting (the control of an add-in's
// tool window is activated on the Studio's control site and docked), and puts the solution
// explorer, the editor tabs, the Output window, the menus and the add-ins' toolbars around it.
//
// Start() does what a start does, in order: the first start's registration of the product's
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
    StudioPaths paths = StudioPaths::Current();
};

class StudioWindow final : public QMainWindow,
                           private ide::SolutionEventsSink,
                           private ide::VcProjectEngineEventsSink,
                           private ide::DocumentEventsSink,
                           private ide::DteEventsSink {
  public:
    explicit StudioWindow(StudioOptions options = {});
    ~StudioWindow() override;

    void Start();

    ide::Ide &GetIde() { return *ide_; }
    ui::QtUi &Prompts() { return *prompts_; }
    EditorTabs &Editors() { return *editors_; }
    SolutionExplorer &Explorer() { return *explorer_; }
    OutputDock &Output() { return *output_; }
    ToolWindowDocks &ToolWindows() { return *toolDocks_; }
    CommandBarView &GetCommandBars() { return *commandBars_; }
    DebugSession &GetDebugSession() { return *debug_; }
    DocumentBackups &Backups() { return *backups_; }
    DeviceConnection &Device() { return *device_; }
    StudioSettings &Settings() { return *settings_; }
    const StudioPaths &Paths() const { return options_.paths; }
    // A menu entry by its object name ("file.save", "debug.start", ...).
    QAction *MenuAction(const QString &name) const;

    // What the menus do; each reports a failure to the user and answers false.
    bool OpenSolutionOrFolder(const std::string &path);
    bool NewSolution(const std::string &path);
    CodeEditor *OpenFile(const std::string &path);
    bool SaveActiveDocument();
    bool SaveAll();
    bool CloseSolution(); // false when the user kept an unsaved document
    bool StartDebugging();
    void StopDebugging();
    bool ConnectDevice(const std::string &host, int port);
    void ShowHelp();
    void ShowAbout();
    // Asks about every unsaved document; true when the Studio may close.
    bool MayCloseAllDocuments();
    // Shows documents opened behind the Studio's back (by the add-in) in tabs, drops the tabs of
    // closed ones and brings the marks, tool windows and toolbars up to date.
    void SyncWithIde();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void BuildMenus();
    QAction *AddMenuAction(QMenu &menu, const QString &name, const QString &text,
                           const QKeySequence &keys = {});
    void BuildFileMenu();
    void BuildEditMenu();
    void BuildDebugMenu();
    void LoadAddIns();
    void OfferBackups();
    void OpenInitialSolution();
    void RefreshRecentMenu();
    void RefreshTitle();
    void RefreshDebugActions();
    void Report(const std::string &text);
    void Note(const std::string &text); // a line in the Output window's "General" pane
    void AskForDevice();
    void GoToLineAsked();
    void ShutDown();

    // ide events
    void Opened() override;
    void AfterClosing() override;
    void Renamed(std::string_view) override { RefreshTitle(); }
    void ProjectAdded(ide::Project &) override;
    void ProjectRemoved(ide::Project &) override;
    void ProjectRenamed(ide::Project &, std::string_view) override;
    void ItemAdded(ide::VcItem &, ide::VcItem *) override;
    void ItemRemoved(ide::VcItem &, ide::VcItem *) override;
    void DocumentSaved(ide::Document &document) override;
    void ModeChanged(ide::IdeMode) override { RefreshDebugActions(); }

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
