/*
 * Shows local help pages in a window of their own, which ShowPage loads and brings to the front.
 */
#include "vui/help_viewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora::ui {

HelpViewer::HelpViewer(QWidget *parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setWindowTitle(tr("Velmora Help"));
    resize(640, 480);
    // The browser must not follow links itself: the handler below keeps local and relative ones in
    // this window, resolved against the current page, and hands others to the desktop.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.isLocalFile() || url.isRelative())
            browser_->setSource(browser_->source().resolved(url));
        else
            QDesktopServices::openUrl(url);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

bool HelpViewer::ShowPage(const QString &path) {
    QFileInfo page(path);
    // A missing file or a folder leaves the window and its current page untouched.
    if (!page.isFile()) return false;
    browser_->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
    show();
    raise();
    activateWindow();
    return true;
}

} // namespace velmora::ui
