// The in-process help viewer: a window with a QTextBrowser showing a help page; links between
// the pages of the help folder are followed in it, links elsewhere go to the desktop.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace velmora::ui {

class HelpViewer final : public QWidget {
  public:
    explicit HelpViewer(QWidget *parent = nullptr);
    // Shows the page (a local HTML file) and raises the window; false when it does not exist.
    bool ShowPage(const QString &path);
    QTextBrowser *Browser() const { return browser_; }

  private:
    QTextBrowser *browser_;
};

} // namespace velmora::ui
