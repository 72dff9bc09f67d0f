/*
 * Puts message boxes, popup menus, dialogs, save prompts and help pages on screen with Qt widgets.
 * Requests arrive in the program's own types, the helpers at the top turn them into Qt's, and the
 * user's choice is turned back before the method returns. Modal calls block until the user has
 * finished. Help pages and external opens share the openExternally_ callback, and the help viewer
 * is created on first use and then kept for later pages.
 */
#include "vui/qt_ui.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "vui/dialog_view.h"
#include "vui/help_viewer.h"

namespace velmora::ui {
namespace {

QString ToQString(const std::string &text) {
    return QString::fromStdString(text);
}

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ButtonOf(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Retry:
        return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

QString FilterText(const std::vector<FileFilter> &filters) {
    QStringList parts;
    for (const FileFilter &filter : filters) {
        QStringList patterns;
        for (const std::string &pattern : filter.patterns)
            patterns << ToQString(pattern);
        parts << ToQString(filter.description) + " (" + patterns.join(' ') + ")";
    }
    return parts.join(";;");
}

// False without an application object and also under a plain QCoreApplication or QGuiApplication,
// since QWidget needs a full QApplication.
bool HaveWidgets() {
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

bool OpenWithDesktop(const std::string &pathOrUrl) {
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return OpenWithXdg(pathOrUrl);
    // Text with "://" is parsed as a URL. Anything else goes through fromLocalFile, so a '#' or
    // '?' in a file name stays part of the path.
    QUrl url = pathOrUrl.find("://") != std::string::npos ? QUrl(ToQString(pathOrUrl))
                                                          : QUrl::fromLocalFile(ToQString(pathOrUrl));
    return QDesktopServices::openUrl(url);
}

} // namespace

// An empty callback selects OpenWithDesktop, so openExternally_ can be called without a check.
QtUi::QtUi(QWidget *owner, std::function<bool(const std::string &)> openExternally)
    : owner_(owner), openExternally_(openExternally ? std::move(openExternally) : OpenWithDesktop) {}

// Defined here because destroying helpViewer_ needs the complete HelpViewer type.
QtUi::~QtUi() = default;

Answer QtUi::MessageBox(const MessageBoxRequest &request) {
    QMessageBox box(IconOf(request.icon), ToQString(request.caption), ToQString(request.text),
                    QMessageBox::NoButton, owner_);
    std::vector<Answer> answers = ButtonsOf(request.buttons);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        QPushButton *button = box.addButton(ButtonOf(answers[i]));
        // defaultButton is a zero-based position in answers; a value that matches no position
        // leaves the default to Qt.
        if (static_cast<int>(i) == request.defaultButton) box.setDefaultButton(button);
    }
    // Closing the box answers as its Cancel (or No, or its only button) would.
    Answer escape = answers.back();
    for (Answer answer : answers)
        if (answer == Answer::Cancel) escape = answer;
    box.setEscapeButton(box.button(ButtonOf(escape)));
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // The pressed button is mapped back by pointer, so the result does not depend on the value
    // exec returns.
    for (Answer answer : answers)
        if (clicked && clicked == box.button(ButtonOf(answer))) return answer;
    return escape;
}

int QtUi::PopupMenu(const Menu &menu, ScreenPoint at) {
    QMenu popup(owner_);
    for (const MenuEntry &entry : menu.Entries()) {
        if (entry.IsSeparator()) {
            popup.addSeparator();
            continue;
        }
        QAction *action = popup.addAction(ToQString(entry.text));
        action->setData(entry.command);
        action->setEnabled(!entry.greyed);
    }
    // Takes a position in global screen coordinates and blocks until the menu closes. Dismissal
    // yields null, reported as 0, so an entry whose command is 0 cannot be told from no choice.
    QAction *chosen = popup.exec(QPoint(at.x, at.y));
    return chosen ? chosen->data().toInt() : 0;
}

DialogResult QtUi::RunDialog(DialogModel &dialog) {
    auto helpBefore = dialog.helpWanted;
    // Help requests go to this object while the dialog runs. The earlier handler is put back
    // afterwards, so the dialog does not keep a callback that holds this pointer.
    dialog.helpWanted = [this](const std::string &page) { ShowHelp(page); };
    DialogView view(dialog, owner_);
    DialogResult result = view.Run();
    dialog.helpWanted = helpBefore;
    return result;
}

// Qt's own dialog (not the desktop's), so that it behaves the same everywhere and under the
// offscreen platform; it asks before replacing a file itself.
std::optional<std::string> QtUi::SaveFile(const SaveFileRequest &request) {
    QFileDialog dialog(owner_, ToQString(request.title.empty() ? std::string("Save As") : request.title),
                       ToQString(request.folder), FilterText(request.filters));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The Qt option is phrased negatively, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    if (!request.defaultName.empty()) dialog.selectFile(ToQString(request.defaultName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

bool QtUi::ShowHelp(const std::string &pagePath) {
    // A missing page fails here, before a viewer is created or an external program is started.
    if (!QFileInfo(ToQString(pagePath)).isFile()) return false;
    if (!HaveWidgets()) return openExternally_(pagePath);
    if (!helpViewer_) helpViewer_ = std::make_unique<HelpViewer>();
    return helpViewer_->ShowPage(ToQString(pagePath));
}

bool QtUi::ShellOpen(const std::string &pathOrUrl) {
    // Only paths are checked for existence; a URL is passed on as it is.
    if (pathOrUrl.find("://") == std::string::npos && !QFileInfo::exists(ToQString(pathOrUrl))) return false;
    return openExternally_(pathOrUrl);
}

} // namespace velmora::ui
