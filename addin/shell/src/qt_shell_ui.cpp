/*
 * Opens the add-in's windows with Qt. Each dialog is a local object placed over the window active
 * at the call and run until it closes, so nothing of it remains afterwards. Help differs: both
 * ShowHelp and the prompts of a running dialog lead to the one viewer help_, which lives as long
 * as the QtShellUi.
 */
#include "qt_shell_ui.h"

#include <QApplication>

#include "lumbrix/linecount_view/calculator_dialog.h"
#include "lumbrix/linecount/count_plan.h"
#include "lumbrix/settings_view/settings_dialog_view.h"
#include "lumbrix/shell/about_box_view.h"

namespace velmora::lumbrix {

// The prompts of one window: shown over the window active when it opened, except the help,
// which goes to the one viewer that outlives the window.
class QtShellUi::Prompts final : public ui::UiServices {
  public:
    // Holds a reference to the shell and borrows its openExternally_, so it must not outlive the
    // shell; the callers here keep it on the stack.
    Prompts(QtShellUi &shell, QWidget *owner) : shell_(shell), prompts_(owner, shell.openExternally_) {}

    ui::Answer MessageBox(const ui::MessageBoxRequest &request) override {
        return prompts_.MessageBox(request);
    }
    int PopupMenu(const ui::Menu &menu, ui::ScreenPoint at) override { return prompts_.PopupMenu(menu, at); }
    ui::DialogResult RunDialog(ui::DialogModel &dialog) override { return prompts_.RunDialog(dialog); }
    std::optional<std::string> SaveFile(const ui::SaveFileRequest &request) override {
        return prompts_.SaveFile(request);
    }
    bool ShowHelp(const std::string &pagePath) override { return shell_.help_.ShowHelp(pagePath); }
    bool ShellOpen(const std::string &pathOrUrl) override { return prompts_.ShellOpen(pathOrUrl); }

  private:
    QtShellUi &shell_;
    ui::QtUi prompts_;
};

// help_ is given the member because the parameter has been moved from by then. This relies on
// openExternally_ being declared before help_, as members are initialised in declaration order.
QtShellUi::QtShellUi(std::function<bool(const std::string &)> openExternally)
    : openExternally_(std::move(openExternally)), help_(nullptr, openExternally_) {}

QtShellUi::~QtShellUi() = default;

void QtShellUi::ShowError(std::string_view caption, std::string_view text) {
    // The temporary lives until the end of the statement, which covers the whole modal call. With
    // Ok as the only button, the answer is ignored.
    Prompts(*this, QApplication::activeWindow())
        .MessageBox(
            {std::string(text), std::string(caption), ui::MessageIcon::Error, ui::MessageButtons::Ok, 0});
}

// The plan is taken here, on the IDE's thread; the count itself runs on the dialog's worker.
void QtShellUi::ShowCodeLineCalculator(IdeServices &services) {
    // Read once, before the dialog opens, so prompts and dialog share the same owner. prompts is
    // declared before the dialog, which uses it, and is therefore destroyed after it.
    QWidget *owner = QApplication::activeWindow();
    Prompts prompts(*this, owner);
    linecount::CalculatorDialog dialog(linecount::PlanFromIde(services), prompts, owner);
    dialog.Run();
}

void QtShellUi::ShowSettingsDialog(SettingsDialogModel &dialog) {
    SettingsDialogView view(dialog, QApplication::activeWindow());
    view.Run();
}

void QtShellUi::ShowAboutBox() {
    AboutBoxView about(QApplication::activeWindow());
    about.exec();
}

void QtShellUi::ShowHelp(std::string_view page) {
    help_.ShowHelp(std::string(page));
}

std::unique_ptr<ShellUi> MakeDesktopWindows() {
    // The cast also fails for an application without widgets, where creating a QWidget would
    // abort. On null, Connect::GetWindows tries again at its next call.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return nullptr;
    return std::make_unique<QtShellUi>();
}

} // namespace velmora::lumbrix
