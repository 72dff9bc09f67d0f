// The control on real widgets (offscreen): the tree window showing the demo solution in the
// host's parent widget, its label painting, its size and focus, a real context menu, and the
// keyboard.
#include "on_screen_fixture.h"

#include "ramulo/chart_view/chart_window.h"

namespace velmora::ramulo::shell::testing {
namespace {

TEST_F(OnScreen, TheTreeWindowShowsTheLoadedSolutionAndFillsTheControl) {
    QWidget *surface = control->Widget();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->parentWidget(), &host);
    EXPECT_EQ(Widget()->parentWidget(), surface);
    const QModelIndex root = Widget()->model()->index(0, 0);
    EXPECT_EQ(root.data().toString(), "Solution 'Demo': 2 project(s)");
    EXPECT_TRUE(Widget()->isExpanded(root));
    EXPECT_EQ(Widget()->model()->rowCount(root), 2);
    EXPECT_EQ(Widget()->font().family(), "Microsoft Sans Serif");
    EXPECT_EQ(Widget()->font().pixelSize(), 16);

    EXPECT_EQ(Widget()->geometry(), QRect(0, 0, 420, 700));
    // The size can change by two routes, the host's SetExtent and a resize of the surface widget
    // itself, and the tree must follow both from the origin.
    control->SetExtent(300, 200);
    EXPECT_EQ(Widget()->geometry(), QRect(0, 0, 300, 200));
    surface->resize(350, 260); // the container's own layout resizing the control window
    EXPECT_EQ(Widget()->geometry(), QRect(0, 0, 350, 260));

    control->TakeFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Widget()->hasFocus(); }, 2000));
}

TEST_F(OnScreen, MarkedStatesAreRedAndTheActiveProjectIsBold) {
    const QRect project = LabelRect("Demo application(s)");
    // Both counts use the same rectangle, so only the weight of the text differs. The bold one
    // must exceed the normal one by more than a tenth: with 200 dark pixels in normal weight, more
    // than 220.
    const int boldInk = Count(Grab(), project, IsInk);
    // Nothing tells the tree about the new name; the repaint that Grab forces has to pick it up.
    worker.activeProject = "Other";
    const int normalInk = Count(Grab(), project, IsInk);
    EXPECT_GT(boldInk, normalInk * 11 / 10) << "the active project's label is bold";
    // Put back before the record is posted, since only applications of the active project are
    // tracked.
    worker.activeProject = "Demo";

    // The number is the state's place in the application's pre-order: Light is 0, Off 1, On 2.
    PostRecord(2, "Light"); // On: On and Light are marked
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tree().Image(Find("On")) == IMG_CURRENT_STATE; }, 5000));
    const QRect on = LabelRect("On");
    const QRect off = LabelRect("Off  (default)");
    const QRect handler = LabelRect("EV_RESET");
    const QImage marked = Grab();
    EXPECT_GT(Count(marked, on, IsRed), 10) << "the current state is red";
    EXPECT_GT(Count(marked, LabelRect("Light"), IsRed), 10) << "its application too";
    EXPECT_EQ(Count(marked, off, IsRed), 0) << "an unmarked state is not";
    EXPECT_EQ(Count(marked, handler, IsRed), 0);
    // Bold: the state's label holds more ink than the same text drawn in the normal weight.
    QImage plain(on.size(), QImage::Format_RGB32);
    plain.fill(Qt::white);
    {
        // The inner block ends the painter before the image's pixels are counted.
        QPainter painter(&plain);
        QFont font = Widget()->font();
        font.setBold(false);
        painter.setFont(font);
        // This red passes IsRed, which wants red above 150 and green and blue below 80, so both
        // counts measure the same kind of pixel.
        painter.setPen(QColor(200, 0, 0));
        painter.drawText(plain.rect().adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "On");
    }
    EXPECT_GT(Count(marked, on, IsRed), Count(plain, plain.rect(), IsRed) * 11 / 10);

    // The selected item keeps the selection's colours while the tree has the focus.
    Tree().Select(Find("On"));
    Widget()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Widget()->hasFocus(); }, 2000));
    // On is still marked; no red pixel may remain because the selection's text colour wins over
    // the mark's.
    EXPECT_EQ(Count(Grab(), on, IsRed), 0);
}

TEST_F(OnScreen, ARightClickOpensARealMenuAndTheChosenCommandRuns) {
    QString entries;
    // Set up before the click, because the menu runs its own loop inside mousePress, which returns
    // only once the menu is closed. The timer finds no popup while LabelRect processes events and
    // simply goes on waiting.
    WhenPopupShown([&](QWidget *popup) {
        for (QAction *action : static_cast<QMenu *>(popup)->actions())
            entries += (action->isSeparator() ? "-" : action->text()) + "|";
        QTest::keyClick(popup, Qt::Key_Down); // New Application
        QTest::keyClick(popup, Qt::Key_Down); // Refresh
        QTest::keyClick(popup, Qt::Key_Return);
    });
    const QRect project = LabelRect("Other application(s)");
    QTest::mousePress(Widget()->viewport(), Qt::RightButton, {}, project.center());
    EXPECT_EQ(entries, "New Application|Refresh|");
    // Refresh has the IDE save all files, so edits still in its editors reach the tree.
    EXPECT_EQ(worker.executed, (std::vector<std::string>{"File.SaveAll"}));
    EXPECT_EQ(ran, (std::vector<RanEntry>{{"Refresh", "Other application(s)"}}));
}

TEST_F(OnScreen, TheKeyboardReachesTheSameCommands) {
    Widget()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Widget()->hasFocus(); }, 2000));
    Tree().Select(Find("Light.h"));
    QTest::keyClick(Widget(), Qt::Key_Return);
    EXPECT_EQ(worker.opened, (std::vector<std::string>{Fixture("Light.h") + ":1"}))
        << "Return opens as a double click";

    QString entries;
    WhenPopupShown([&](QWidget *popup) {
        for (QAction *action : static_cast<QMenu *>(popup)->actions())
            entries += (action->isSeparator() ? "-" : action->text()) + "|";
        // Escape closes the menu without running a command, so the single File.SaveAll expected
        // below can only come from F5.
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    Tree().Select(Find("EV_RESET"));
    QTest::keyClick(Widget(), Qt::Key_Menu);
    EXPECT_EQ(entries, "Edit Event Handler|Delete Event Handler|") << "the context menu key";

    QTest::keyClick(Widget(), Qt::Key_F5);
    EXPECT_EQ(worker.executed, (std::vector<std::string>{"File.SaveAll"})) << "F5 refreshes";
    // EV_RESET is still selected from the menu step, so F5 is reported with that node.
    EXPECT_EQ(ran.back(), (RanEntry{"Refresh", "EV_RESET"}));
}

// Chooses the entry of a popup menu by its text.
void ChooseEntry(QWidget *popup, const QString &text) {
    // Going by the text keeps the tests independent of the entries' order. Making the action
    // active only highlights it; Return then triggers it.
    auto *menu = static_cast<QMenu *>(popup);
    for (QAction *action : menu->actions())
        if (action->text() == text) menu->setActiveAction(action);
    QTest::keyClick(popup, Qt::Key_Return);
}

// The whole exchange runs inside the last keyClick: the Menu key opens the popup, its entry opens
// the chart modally, and timers act from within those nested loops. Every watcher therefore has to
// be in place before that key is sent, and the checks come after it returns.
TEST_F(OnScreen, DrawStateChartOpensTheChartWhoseCommandsComeBackToTheTree) {
    std::string title;
    std::string chartStates;
    QTimer chartWatch;
    QObject::connect(&chartWatch, &QTimer::timeout, [&] {
        // Null while no modal window is open or another dialog is in front; the timer then tries
        // again 10 ms later.
        auto *chart = dynamic_cast<chart::ChartWindow *>(QApplication::activeModalWidget());
        if (chart == nullptr) return;
        // Stopped first, because the chart's popup runs a nested loop in which this timer would
        // fire again and repeat the click.
        chartWatch.stop();
        title = chart->windowTitle().toStdString();
        for (const chart::ChartState &state : chart->Model().States())
            chartStates += state.name + "|";
        // The click lands 4 units inside the top left corner of On's box, with CanvasPoint turning
        // chart coordinates into widget ones.
        const chart::Box &on = chart->layout().GetBox(chart->Model().IndexOf(Find("On")));
        WhenPopupShown([](QWidget *popup) { ChooseEntry(popup, "New State"); });
        QTest::mouseClick(chart->Canvas(), Qt::RightButton, {}, chart->CanvasPoint({on.x + 4, on.y + 4}));
        // Ends the chart's modal loop; without it the keyClick that opened the chart would not
        // return.
        chart->reject();
    });
    chartWatch.start(10);
    // The chart's New State opens the tree's own New State dialog; it is cancelled here, since
    // what matters is that the command came back to the tree.
    QTimer dialogWatch;
    QObject::connect(&dialogWatch, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The chart is a QDialog too, so it is left out here; otherwise this timer could close it
        // before its menu was used.
        if (dialog != nullptr && dynamic_cast<chart::ChartWindow *>(dialog) == nullptr) dialog->reject();
    });
    dialogWatch.start(10);
    // This watcher serves one popup and removes itself before acting, so it does not compete with
    // the one set later for the chart's own menu.
    WhenPopupShown([](QWidget *popup) { ChooseEntry(popup, "Draw State Chart"); });
    Tree().Select(Find("Light"));
    Widget()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Widget()->hasFocus(); }, 2000));
    QTest::keyClick(Widget(), Qt::Key_Menu);

    EXPECT_EQ(title, "State Chart");
    EXPECT_EQ(chartStates, "Light|Off|On|Dim|Bright|");
    // An assertion that stops the test, since the lines below index the first three entries.
    ASSERT_GE(ran.size(), 3u);
    EXPECT_EQ(ran[0], (RanEntry{"Draw State Chart", "Light"}));
    // The right click was in On's box, yet the command is logged with Light, the node selected in
    // the tree.
    EXPECT_EQ(ran[1], (RanEntry{"Chart: New State", "Light"}));
    EXPECT_EQ(ran[2].name, "New State");
    EXPECT_EQ(Tree().Label(Tree().Selected()), "Light");
}

} // namespace
} // namespace velmora::ramulo::shell::testing
