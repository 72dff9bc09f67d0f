/*
 * Lets a test act as the user of a Studio running in its own thread. A message box holds its
 * caller in a modal loop, so answers are armed beforehand as timers that fire inside that loop.
 * The fixture writes a fresh example, holds one Studio at a time, and drops unsaved work when the
 * test ends.
 */
#include "studio_test_support.h"

#include "ide/ide.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace velmora::studio::testing {

std::shared_ptr<AnsweredBox> AnswerNextMessageBox(QMessageBox::StandardButton button) {
    auto answer = std::make_shared<AnsweredBox>();
    AnsweredBox *held = answer.get();
    // The timer belongs to the answer, so the lambda takes a plain pointer: a shared one would
    // keep the answer alive forever. Letting go of the answer ends the looking.
    QObject::connect(&held->look, &QTimer::timeout, [held, button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box without the wanted button is left alone, and the next tick looks again.
        if (!box || !box->button(button)) return;
        // Stopped and recorded before the click, which ends the box's loop and lets the waiting
        // caller go on.
        held->look.stop();
        held->text = box->text();
        held->answered = true;
        box->button(button)->click();
    });
    held->look.start(5);
    return answer;
}

QTreeView *StateTree(StudioWindow &window) {
    for (QDockWidget *dock : window.findChildren<QDockWidget *>()) {
        if (dock->objectName().startsWith("tool:") && dock->windowTitle() == "Velmora")
            return dock->findChild<QTreeView *>();
    }
    return nullptr;
}

QModelIndex FindIndex(const QAbstractItemModel &model, const QString &prefix, const QModelIndex &parent) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // A row is tested before its children, and they before its next sibling.
        if (index.data().toString().startsWith(prefix)) return index;
        if (const QModelIndex below = FindIndex(model, prefix, index); below.isValid()) return below;
    }
    return {};
}

StudioTest::StudioTest() {
    example = velmora::testing::WriteExampleSolution(folder.path().toStdString() + "/crossing",
                                                     STUDIO_EXAMPLE_SOURCES);
}

StudioTest::~StudioTest() {
    if (studio) {
        // Whatever the test left unsaved is dropped, as a user answering "No" would.
        auto answer = AnswerNextMessageBox(QMessageBox::No);
        // Each close may ask again and an answer works once, so every refused try arms a new one;
        // eight tries bound the loop.
        for (int i = 0; i < 8 && studio->isVisible() && !studio->close(); ++i)
            answer = AnswerNextMessageBox(QMessageBox::No);
        studio.reset();
    }
}

StudioOptions StudioTest::OptionsFor(const std::string &open) const {
    StudioOptions options;
    options.open = open;
    return options;
}

StudioWindow &StudioTest::StartStudio(StudioOptions options) {
    studio = std::make_unique<StudioWindow>(std::move(options));
    studio->resize(1200, 800);
    studio->show();
    studio->Start();
    // The tree's first load runs from the event loop once the solution is open; a user's first
    // click comes after it.
    if (studio->GetIde().GetSolution().IsOpen()) {
        static_cast<void>(QTest::qWaitFor(
            [&] {
                QTreeView *tree = StateTree(*studio);
                return tree && tree->model() && tree->model()->rowCount() > 0;
            },
            20000));
    }
    return *studio;
}

// A refused close keeps the Studio; a successful one invalidates every reference StartStudio
// returned.
bool StudioTest::CloseStudio() {
    const bool closed = studio->close();
    if (closed) studio.reset();
    return closed;
}

std::string StudioTest::ReadFile(const std::string &name) const {
    QFile file(QString::fromStdString(Path(name)));
    // A file that cannot be opened reads as empty.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

} // namespace velmora::studio::testing
