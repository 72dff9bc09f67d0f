// The UI services on real windows: QMessageBox, QMenu, a QDialog bound to the dialog model,
// QFileDialog, the help viewer and the desktop's "open". Needs a QApplication for everything
// but ShowHelp and ShellOpen, which without one hand the page to the desktop's browser.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "vui/ui_services.h"

class QWidget;

namespace velmora::ui {

class HelpViewer;

class QtUi final : public UiServices {
  public:
    // Prompts are shown over `owner` (may be null). `openExternally` is how a file or URL goes
    // to the desktop's program for it; by default QDesktopServices, or xdg-open without a GUI.
    explicit QtUi(QWidget *owner = nullptr, std::function<bool(const std::string &url)> openExternally = {});
    ~QtUi() override;

    Answer MessageBox(const MessageBoxRequest &request) override;
    int PopupMenu(const Menu &menu, ScreenPoint at) override;
    DialogResult RunDialog(DialogModel &dialog) override;
    std::optional<std::string> SaveFile(const SaveFileRequest &request) override;
    bool ShowHelp(const std::string &pagePath) override;
    bool ShellOpen(const std::string &pathOrUrl) override;

    // The help viewer window once a page was shown in it (null before).
    HelpViewer *GetHelpViewer() const { return helpViewer_.get(); }

  private:
    QWidget *owner_;
    std::function<bool(const std::string &)> openExternally_;
    std::unique_ptr<HelpViewer> helpViewer_;
};

// The desktop's "open" without Qt's help: xdg-open started and not waited for.
bool OpenWithXdg(const std::string &pathOrUrl);

} // namespace velmora::ui
