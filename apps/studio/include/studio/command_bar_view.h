// Menus and toolbars from the IDE's commands and command bars: every toolbar command bar is a
// QToolBar with a button for each of its controls, shown while the bar is visible; the Tools
// menu lists every add-in command. A button runs its command through the IDE (which asks the
// add-in's command target); enabled and checked follow the add-in's QueryStatus.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <string>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace velmora::ide {
class Command;
class CommandBar;
class Ide;
} // namespace velmora::ide

namespace velmora::studio {

class CommandBarView final : public QObject {
  public:
    CommandBarView(ide::Ide &ide, QMainWindow &mainWindow, QMenu &toolsMenu);

    // Builds what is new and brings visibility and status up to date.
    void Sync();
    QToolBar *Toolbar(const std::string &name) const;
    QAction *Action(const std::string &commandName) const;

    // Called after a command ran (the add-in may have shown or hidden windows).
    std::function<void()> afterCommand;

  private:
    QAction *ActionFor(ide::Command &command);
    void UpdateStatus(QAction &action, const std::string &commandName) const;

    ide::Ide &ide_;
    QMainWindow &mainWindow_;
    QMenu &toolsMenu_;
    std::map<std::string, QToolBar *> toolbars_;
    std::map<std::string, QAction *> actions_;
};

} // namespace velmora::studio
