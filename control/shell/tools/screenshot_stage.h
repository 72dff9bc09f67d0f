// What the tree and chart screenshot tools set up alike, as in the product: a per-user folder of
// their own (VELMORA_HOME) with the add-in and the control registered by their libraries, an
// IDE on a solution whose projects are copies of the given files, the add-in loaded by the
// IDE's add-in loader, its tool window's control activated in a real widget, the tree built,
// and the debugger running with a tracking record sent, so the example's current states show
// in red.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "com/class_registry.h"
#include "ide/addin_loader.h"
#include "ide/ide.h"
#include "ramulo/shell/tree_access.h"
#include "vui/qt_ui.h"
#include "vui/queue_pump.h"

namespace velmora::ramulo::tools {

// A project of the staged solution: its name and the files copied into it from `from`.
struct StagedProject {
    QString name;
    QString from;
    QStringList files;
};

// The tools take one argument, the output folder. The exit status when the command line is not
// that (0 after printing the usage for --help or -h, 2 after printing it to stderr otherwise),
// or -1 when the tool goes on.
int CheckCommandLine(int argc, char **argv, const char *usage);

// Points VELMORA_HOME at `home` and makes Qt draw offscreen unless a platform is named: call
// before the QApplication is made.
void UseHomeAndPlatform(const QTemporaryDir &home);

class ScreenshotStage {
  public:
    // `tool` names the program in its messages; the first project is the active one.
    ScreenshotStage(const char *tool, const QTemporaryDir &home, const std::vector<StagedProject> &projects,
                    int width, int height);
    ~ScreenshotStage();

    // False (with the reason written to stderr) when the stage could not be set up.
    bool Ready() const { return ready_; }
    QWidget &Window() { return window_; }
    ui::QtUi &Prompts() { return prompts_; }
    StateTree &Tree() { return *access_->Tree(); }
    HWND TreeWindow() { return access_->TreeWindow(); }

  private:
    bool SetUp(const QTemporaryDir &home, const std::vector<StagedProject> &projects);
    bool Fail(const char *what);

    const char *tool_;
    bool ready_ = false;
    QWidget window_;
    ui::QtUi prompts_{&window_};
    ui::QueuePump pump_;
    com::ClassRegistry registry_;
    ide::Ide ide_;
    std::unique_ptr<ide::AddInLoader> loader_;
    com::ComPtr<shell::IRamuloTreeAccess> access_;
};

// The first node, in pre-order, whose label is `label`; kNoNode when none is.
Node FindByLabel(StateTree &tree, std::string_view label);

} // namespace velmora::ramulo::tools
