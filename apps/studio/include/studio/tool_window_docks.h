// The IDE's tool windows as dock widgets of the main window. A tool window's control that has a
// window of its own (ide::IInPlaceControl) was activated on the Studio's control site when the
// add-in made the window; its widget goes into the dock. A control without one gets a dock
// saying so. The dock shows while the IDE window is visible; closing the dock closes (hides)
// the IDE window, as the user closing it would.
#pragma once

#include <QObject>
#include <map>

class QDockWidget;
class QMainWindow;

namespace velmora::ide {
class Window;
class Windows;
} // namespace velmora::ide

namespace velmora::studio {

class ToolWindowDocks final : public QObject {
  public:
    ToolWindowDocks(ide::Windows &windows, QMainWindow &mainWindow);

    // Makes docks for new tool windows and shows or hides each as its IDE window is.
    void Sync();
    QDockWidget *DockOf(const ide::Window &window) const;
    QDockWidget *DockNamed(const QString &caption) const;

  private:
    QDockWidget *MakeDock(ide::Window &window);

    ide::Windows &windows_;
    QMainWindow &mainWindow_;
    std::map<const ide::Window *, QDockWidget *> docks_;
};

} // namespace velmora::studio
