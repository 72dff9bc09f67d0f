// What the Studio's tests share: a Studio started as a user starts it (on the example solution
// in a folder of the test's own), and the user's hands: answering the next message box, finding
// the docked tree and its items, typing into an editor.
#pragma once

#include <QDockWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "studio/studio_window.h"
#include "vtesting/example_solution.h"

namespace velmora::studio::testing {

// Clicks `button` of the next message box that comes up (a modal loop runs meanwhile) while the
// returned answer is held; it says whether the box was answered, and with which text it came.
struct AnsweredBox {
    bool answered = false;
    QString text;
    QTimer look; // looks for the box until it is answered or this goes
};
std::shared_ptr<AnsweredBox> AnswerNextMessageBox(QMessageBox::StandardButton button);

// The docked tree of the "Velmora" tool window; null while there is none.
QTreeView *StateTree(StudioWindow &window);
// The first index below `parent` whose text starts with `prefix`, searched depth first.
QModelIndex FindIndex(const QAbstractItemModel &model, const QString &prefix, const QModelIndex &parent = {});

class StudioTest : public ::testing::Test {
  protected:
    StudioTest();
    ~StudioTest() override;

    // A Studio started on the options (by default the example solution), shown.
    StudioWindow &StartStudio(StudioOptions options);
    StudioWindow &StartStudio() { return StartStudio(OptionsFor(example.solutionFile)); }
    StudioOptions OptionsFor(const std::string &open) const;
    // Closes the running Studio as the user would; true when it closed.
    bool CloseStudio();
    std::string Path(const std::string &name) const { return example.folder + "/" + name; }
    std::string ReadFile(const std::string &name) const;

    QTemporaryDir folder;
    velmora::testing::ExampleSolution example;
    std::unique_ptr<StudioWindow> studio;
};

} // namespace velmora::studio::testing
