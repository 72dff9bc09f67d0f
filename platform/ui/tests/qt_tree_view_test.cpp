/*
 * Drives the tree widget and checks it from three sides: against the in-memory backend, against
 * Qt's own view state, and by the pixels it paints. One list of steps runs on both backends with
 * Qt's model checker attached, and their text dumps have to match after each step. The other tests
 * send real keys and clicks, or grab the viewport as an image. They show the widget and let events
 * run before they use item positions, because those exist only after layout.
 */
#include "vui/qt_tree_view.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace velmora::ui {
namespace {

// The tree as text: labels indented by depth, with "+" for expanded items and "*" for the
// selection, so both backends can be compared after the same steps.
std::string Dump(const TreeView &tree) {
    std::string text;
    // A std::function, so that the lambda can call itself through its name. Siblings are taken in
    // a loop and children by recursion: an expanded "solution" with a selected child "beta" gives
    // "solution+" and, indented by two spaces, "beta*".
    std::function<void(TreeItem, int)> walk = [&](TreeItem first, int depth) {
        for (TreeItem item = first; item != kNoItem; item = tree.NextSibling(item)) {
            text += std::string(depth * 2, ' ') + tree.Label(item) + (tree.IsExpanded(item) ? "+" : "") +
                    (tree.Selected() == item ? "*" : "") + "\n";
            walk(tree.FirstChild(item), depth + 1);
        }
    };
    walk(tree.Root(), 0);
    return text;
}

// The same steps on the in-memory backend and on the widget, while Qt's model checker watches
// every notification: the trees must agree and the model must stay consistent, whether the
// items changed are on screen (their parent fetched) or not.
TEST(QtTreeView, BehavesAsTheMemoryBackendWhileTheModelStaysConsistent) {
    using Step = std::function<void(TreeView &, std::vector<TreeItem> &)>;
    // Parents and neighbours are given as positions in items and not as handles, because each
    // backend hands out its own. -1 stands for none, which for the parent means the top level.
    auto add = [](int parent, InsertPlace place, const char *label, std::uint32_t flags = 0, int after = -1) {
        return Step([=](TreeView &t, std::vector<TreeItem> &items) {
            // The result is stored for every add, so the position of an item depends only on how
            // many adds came before it.
            items.push_back(t.Insert(parent < 0 ? kNoItem : items[parent], place,
                                     after < 0 ? kNoItem : items[after], label, 3, flags));
        });
    };
    auto on = [](int index, std::function<void(TreeView &, TreeItem)> act) {
        return Step([=](TreeView &t, std::vector<TreeItem> &items) { act(t, items[index]); });
    };
    // The numbers in the remarks count the adds alone. An add put in the middle shifts the
    // positions that later steps refer to. Items stay in the list after their removal, so the
    // numbering does not close up.
    std::vector<Step> steps = {
        add(-1, InsertPlace::Last, "solution"),              // 0
        add(0, InsertPlace::Sorted, "beta"),                 // 1
        add(0, InsertPlace::Sorted, "Alpha"),                // 2
        on(0, [](TreeView &t, TreeItem i) { t.Expand(i); }), // solution on screen
        add(0, InsertPlace::Sorted, "gamma"),                // 3: announced
        add(1, InsertPlace::Last, "b1", 0x20),               // 4: under an unfetched item
        add(1, InsertPlace::Last, "b2", 0x10),               // 5
        add(0, InsertPlace::After, "after-alpha", 0, 2),     // 6
        add(0, InsertPlace::First, "first"),                 // 7
        on(5, [](TreeView &t, TreeItem i) { t.Select(i); }), // reveals beta's rows
        add(1, InsertPlace::First, "b0", 0x40),              // 8
        on(1, [](TreeView &t,
                 TreeItem i) { t.SortChildren(i, [](std::uint32_t a, std::uint32_t b) { return a < b; }); }),
        on(4, [](TreeView &t, TreeItem i) { t.SetLabel(i, "b1-renamed"); }),
        add(4, InsertPlace::Last, "deep"), // 9
        on(9, [](TreeView &t, TreeItem i) { t.Expand(i); }),
        on(1, [](TreeView &t, TreeItem i) { t.Remove(i); }), // the selection was inside
        on(3, [](TreeView &t, TreeItem i) { t.Remove(i); }),
        add(0, InsertPlace::Last, "last"), // 10
        on(0, [](TreeView &t, TreeItem) { t.RemoveAll(); }),
        add(-1, InsertPlace::Last, "fresh"), // 11
    };
    MemoryTreeView memory;
    QtTreeView qt;
    // Attached while the tree is still empty, so the first insert is watched too. In Fatal mode an
    // inconsistency stops the program at the step that caused it.
    QAbstractItemModelTester tester(qt.Widget()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    qt.Widget()->resize(200, 300);
    qt.Widget()->show();
    std::vector<TreeItem> memoryItems, qtItems;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Names the step in a failure message, since all steps share the same checks.
        SCOPED_TRACE("step " + std::to_string(i));
        steps[i](memory, memoryItems);
        steps[i](qt, qtItems);
        // Lets the view finish its postponed layout, so that its own calls into the model are
        // checked as well.
        QApplication::processEvents();
        ASSERT_EQ(Dump(qt), Dump(memory));
        // Without an argument rowCount() speaks of the top level, which counts as fetched from the
        // start.
        ASSERT_EQ(qt.Widget()->model()->rowCount(), memory.ChildCount(kNoItem));
    }
}

// Nothing is expanded beforehand: selecting the last of 200 files has to fetch and expand both
// ancestors and scroll, as 200 rows cannot fit into a height of 120.
TEST(QtTreeView, SelectionRevealsAndScrollsToTheItemAndFollowsTheUser) {
    QtTreeView tree;
    tree.Widget()->resize(200, 120);
    tree.Widget()->show();
    TreeItem root = tree.Insert(kNoItem, InsertPlace::Last, kNoItem, "root", 0, 0);
    TreeItem folder = tree.Insert(root, InsertPlace::Last, kNoItem, "folder", 1, 0);
    TreeItem last = kNoItem;
    for (int i = 0; i < 200; ++i)
        last = tree.Insert(folder, InsertPlace::Last, kNoItem, "file " + std::to_string(i), 7, 0);
    tree.Select(last);
    QApplication::processEvents();
    EXPECT_TRUE(tree.IsExpanded(root));
    EXPECT_TRUE(tree.IsExpanded(folder));
    // Asks the view itself, as the two lines before ask the store; the two must agree.
    EXPECT_TRUE(tree.Widget()->isExpanded(tree.Widget()->currentIndex().parent()));
    QRect shown = tree.ItemRect(last);
    EXPECT_TRUE(tree.Widget()->viewport()->rect().contains(shown)) << "scrolled to the selection";
    EXPECT_GT(tree.Widget()->verticalScrollBar()->value(), 0);

    // The user's keys move the selection; collapsing by key is seen by the store.
    tree.Widget()->setFocus();
    QTest::keyClick(tree.Widget(), Qt::Key_Up);
    // The selection was on "file 199", so one step up is 198.
    EXPECT_EQ(tree.Label(tree.Selected()), "file 198");
    QTest::keyClick(tree.Widget(), Qt::Key_Home);
    EXPECT_EQ(tree.Selected(), root);
    // Left collapses an expanded item and Right, further down, expands it again. Both happen in
    // the view, and the store has to learn of them.
    QTest::keyClick(tree.Widget(), Qt::Key_Left);
    EXPECT_FALSE(tree.IsExpanded(root));
    EXPECT_TRUE(tree.ItemRect(folder).isEmpty() ||
                !tree.Widget()->visualRect(tree.Widget()->currentIndex()).isEmpty());
    QTest::keyClick(tree.Widget(), Qt::Key_Right);
    EXPECT_TRUE(tree.IsExpanded(root));

    // A label wider than the widget can be scrolled to.
    EXPECT_EQ(tree.Widget()->horizontalScrollBar()->maximum(), 0);
    tree.SetLabel(tree.FirstChild(folder), std::string(120, 'W'));
    QApplication::processEvents(); // the column is measured
    QApplication::processEvents(); // and the scroll bars follow
    EXPECT_GT(tree.Widget()->horizontalScrollBar()->maximum(), 0);
}

// Counts pixels of a label's row: ink (dark or coloured, the text) and red ones.
struct Ink {
    // A pixel counts as red or as dark, not both; highlight is counted separately and may overlap
    // with either.
    int dark = 0, red = 0, highlight = 0;
};
Ink InkIn(const QImage &image, QRect rect, QColor highlight) {
    Ink ink;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left() + 18; x <= rect.right(); ++x) { // past the image
            QColor c = image.pixelColor(x, y);
            // The marked colour 0xC80000 has red 200 and no green or blue, so it passes, and so do
            // edge pixels blended moderately with the background.
            if (c.red() > 140 && c.green() < 90 && c.blue() < 90)
                ++ink.red;
            else if (c.lightness() < 110)
                ++ink.dark;
            // The three channel differences are added up: 10, 10 and 9 make 29 and still match, 10
            // each make 30 and do not.
            if (std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green()) +
                    std::abs(c.blue() - highlight.blue()) <
                30)
                ++ink.highlight;
        }
    return ink;
}

// Three items carry the same text, so differences in the counts come from weight and colour and
// not from the letters.
TEST(QtTreeView, LabelsArePaintedInTheirOwnWeightAndColour) {
    QtTreeView tree;
    tree.Widget()->resize(240, 160);
    TreeItem root = tree.Insert(kNoItem, InsertPlace::Last, kNoItem, "Solution", 0, 0);
    TreeItem marked = tree.Insert(root, InsertPlace::Last, kNoItem, "Running state", 8, 0);
    TreeItem plain = tree.Insert(root, InsertPlace::Last, kNoItem, "Running state", 3, 0);
    TreeItem bold = tree.Insert(root, InsertPlace::Last, kNoItem, "Running state", 3, 0);
    tree.SetLabelStyle(marked, {true, 0xC80000});
    // No colour given: the label is bold in the normal text colour.
    tree.SetLabelStyle(bold, {true, std::nullopt});
    tree.Expand(root);
    tree.Widget()->show();
    QApplication::processEvents();

    // Grabbed before anything is selected, so that no label is painted in selection colours.
    QImage image = tree.Widget()->viewport()->grab().toImage();
    QColor highlight = tree.Widget()->palette().color(QPalette::Active, QPalette::Highlight);
    Ink red = InkIn(image, tree.ItemRect(marked), highlight);
    Ink normal = InkIn(image, tree.ItemRect(plain), highlight);
    Ink heavy = InkIn(image, tree.ItemRect(bold), highlight);
    EXPECT_GT(red.red, 20) << "the marked label is red";
    EXPECT_EQ(normal.red, 0);
    EXPECT_GT(normal.dark, 20);
    // Integer arithmetic for ten percent more: with 200 dark pixels in the plain label, the bold
    // one needs more than 220.
    EXPECT_GT(heavy.dark, normal.dark * 11 / 10) << "bold strokes cover more pixels than normal ones";
    EXPECT_GT(red.red, normal.dark * 11 / 10) << "the marked label is bold too";

    // Selected in a focused tree, the marked label keeps the selection's colours; without the
    // focus it shows its own.
    tree.Select(marked);
    // A widget gets the keyboard focus only in an active window, so the window is activated first.
    tree.Widget()->activateWindow();
    tree.Widget()->setFocus();
    QApplication::processEvents();
    // The following checks depend on the focus and would mean nothing without it, hence an
    // assertion that ends the test.
    ASSERT_TRUE(tree.Widget()->hasFocus());
    image = tree.Widget()->viewport()->grab().toImage();
    Ink selected = InkIn(image, tree.ItemRect(marked), highlight);
    EXPECT_GT(selected.highlight, 50);
    // The text is now in the selection's colour, so none of the label's own red may be left.
    EXPECT_EQ(selected.red, 0);
    tree.Widget()->clearFocus();
    QApplication::processEvents();
    image = tree.Widget()->viewport()->grab().toImage();
    EXPECT_GT(InkIn(image, tree.ItemRect(marked), highlight).red, 20);

    // A styler decides at paint time.
    tree.SetStyler([&](TreeItem item, const LabelStyle &stored) {
        // Only the plain item is overridden; the others get back the style stored for them.
        return item == plain ? LabelStyle{false, 0xC80000} : stored;
    });
    // Grabbing paints the viewport again and so asks the styler, although the stored style of the
    // plain item has not changed.
    image = tree.Widget()->viewport()->grab().toImage();
    EXPECT_GT(InkIn(image, tree.ItemRect(plain), highlight).red, 20);
}

// One tree is used throughout, and the recorded lists grow as the test goes on, so later checks
// look at the last entry.
TEST(QtTreeView, RightClickDoubleClickAndKeysReachTheCaller) {
    QtTreeView tree;
    tree.Widget()->resize(240, 160);
    TreeItem root = tree.Insert(kNoItem, InsertPlace::Last, kNoItem, "Solution", 0, 0);
    TreeItem state = tree.Insert(root, InsertPlace::Last, kNoItem, "Idle", 3, 0);
    TreeItem leaf = tree.Insert(state, InsertPlace::Last, kNoItem, "Child", 3, 0);
    tree.Expand(root);
    tree.Widget()->show();
    QApplication::processEvents();
    std::vector<TreeItem> contexts, activations;
    std::vector<QPoint> points;
    tree.OnContextRequest([&](TreeItem item, QPoint at) {
        contexts.push_back(item);
        points.push_back(at);
    });
    // Captured by reference, so the answer of the activation handler can be switched in the middle
    // of the test.
    bool handled = true;
    tree.OnActivated([&](TreeItem item) {
        activations.push_back(item);
        return handled;
    });
    QWidget *viewport = tree.Widget()->viewport();
    QPoint onState = tree.ItemRect(state).center();
    QTest::mouseClick(viewport, Qt::RightButton, {}, onState);
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(5, viewport->height() - 3)); // below every item
    // Two right clicks but one request: the click on the empty area does not reach the caller.
    EXPECT_EQ(contexts, std::vector<TreeItem>{state});
    // The caller gets screen coordinates, although the click was given in those of the viewport.
    EXPECT_EQ(points.front(), viewport->mapToGlobal(onState));

    QTest::mouseDClick(viewport, Qt::LeftButton, {}, onState);
    EXPECT_EQ(activations, std::vector<TreeItem>{state});
    EXPECT_FALSE(tree.IsExpanded(state)) << "a handled activation leaves the item as it was";
    handled = false;
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, onState);
    EXPECT_TRUE(tree.IsExpanded(state)) << "an unhandled double click expands";
    // The child has a rectangle on screen only once its parent is expanded.
    EXPECT_TRUE(tree.ItemRect(leaf).isValid());

    tree.Select(leaf);
    tree.Widget()->setFocus();
    QTest::keyClick(tree.Widget(), Qt::Key_Return);
    // Return goes through the same activation handler as the double click.
    EXPECT_EQ(activations.back(), leaf);
    QTest::keyClick(tree.Widget(), Qt::Key_Menu);
    EXPECT_EQ(contexts.back(), leaf) << "the context menu key asks for the selection's menu";
}

} // namespace
} // namespace velmora::ui
