// The control on real widgets (offscreen): the tree window showing the demo solution in the
// host's parent widget, its label painting, its size, a real context menu, and messages that
// arrive while Qt's loop runs, from another thread and from another process.
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "ramulo/tracking/tracking_display.h"
#include "ramulo/tracking/tracking_variable.h"
#include "shell_fixture.h"
#include "vui/qt_tree_view.h"
#include "vui/qt_ui.h"
#include "vui/queue_pump.h"

namespace ramulo::shell::testing {
namespace {

// Runs `act` on the popup a modal loop shows, as soon as there is one.
void WhenPopupShown(std::function<void(QWidget *)> act) {
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget *shown = QApplication::activePopupWidget();
        if (!shown) return;
        timer->stop();
        timer->deleteLater();
        act(shown);
    });
    timer->start(0);
}

bool IsRed(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}
bool IsInk(QRgb pixel) {
    return qGray(pixel) < 128;
}

int Count(const QImage &image, const QRect &rect, bool (*test)(QRgb)) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.rect().contains(x, y) && test(image.pixel(x, y))) ++count;
    return count;
}

class OnScreen : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        tracking::WithdrawTrackingVariable();
        host.resize(420, 700);
        host.show();
        ASSERT_EQ(control->InPlaceActivate({&host, &qtUi}), velmora::com::S_OK);
        control->SetExtent(420, 700);
        control->WatchCommands([this](const CommandEntry &entry, Node node) {
            ran.push_back({std::string(entry.name), node == kNoNode ? "" : tree().Label(node)});
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return tree().Root() != kNoNode; }, 5000))
            << "the posted build ran";
        EXPECT_EQ(ran, (std::vector<RanEntry>{{"Build Tree", ""}}));
        ran.clear();
    }
    void TearDown() override {
        // The control goes before the widget it was put in.
        ShellTest::TearDown();
        control = nullptr;
    }

    velmora::ui::QtTreeView &view() { return dynamic_cast<velmora::ui::QtTreeView &>(tree().view()); }
    QTreeView *widget() { return view().widget(); }
    // The rectangle of a node's label in the viewport, made visible first.
    QRect LabelRect(std::string_view label) {
        const Node node = Find(label);
        for (Node up = tree().Parent(node); up != kNoNode; up = tree().Parent(up))
            tree().Expand(up);
        QApplication::processEvents();
        QRect rect = view().itemRect(node);
        rect.setLeft(rect.left() + 18); // past the icon
        return rect;
    }
    QImage Grab() {
        widget()->viewport()->update();
        QApplication::processEvents();
        return widget()->viewport()->grab().toImage();
    }
    void PostRecord(std::int32_t state, const char *application) {
        auto *block = static_cast<char *>(std::calloc(1, tracking::kTrackingRecordSize));
        std::memcpy(block, &state, sizeof state);
        std::strncpy(block + 4, application, tracking::kTrackingNameSize - 1);
        vwin::PostMessage(TreeWindow(), 1231, reinterpret_cast<WPARAM>(block), 0);
    }

    QWidget host;
    velmora::ui::QtUi qtUi{&host, [](const std::string &) { return false; }};
    velmora::ui::QueuePump pump;
};

TEST_F(OnScreen, TheTreeWindowShowsTheLoadedSolutionAndFillsTheControl) {
    QWidget *surface = control->Widget();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->parentWidget(), &host);
    EXPECT_EQ(widget()->parentWidget(), surface);
    const QModelIndex root = widget()->model()->index(0, 0);
    EXPECT_EQ(root.data().toString(), "Solution 'Demo': 2 project(s)");
    EXPECT_TRUE(widget()->isExpanded(root));
    EXPECT_EQ(widget()->model()->rowCount(root), 2);
    EXPECT_EQ(widget()->font().family(), "Microsoft Sans Serif");
    EXPECT_EQ(widget()->font().pixelSize(), 16);

    EXPECT_EQ(widget()->geometry(), QRect(0, 0, 420, 700));
    control->SetExtent(300, 200);
    EXPECT_EQ(widget()->geometry(), QRect(0, 0, 300, 200));
    surface->resize(350, 260); // the container's own layout resizing the control window
    EXPECT_EQ(widget()->geometry(), QRect(0, 0, 350, 260));

    control->TakeFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget()->hasFocus(); }, 2000));
}

TEST_F(OnScreen, MarkedStatesAreRedAndTheActiveProjectIsBold) {
    const QRect project = LabelRect("Demo application(s)");
    const int boldInk = Count(Grab(), project, IsInk);
    worker.activeProject = "Other";
    const int normalInk = Count(Grab(), project, IsInk);
    EXPECT_GT(boldInk, normalInk * 11 / 10) << "the active project's label is bold";
    worker.activeProject = "Demo";

    PostRecord(2, "Light"); // On: On and Light are marked
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree().Image(Find("On")) == IMG_CURRENT_STATE; }, 5000));
    const QRect on = LabelRect("On");
    const QRect off = LabelRect("Off  (default)");
    const QRect handler = LabelRect("EV_RESET");
    const QImage marked = Grab();
    marked.save(QString::fromUtf8(RAMULO_TEST_OUTPUT "/ramulo_marked_states.png"));
    EXPECT_GT(Count(marked, on, IsRed), 10) << "the current state is red";
    EXPECT_GT(Count(marked, LabelRect("Light"), IsRed), 10) << "its application too";
    EXPECT_EQ(Count(marked, off, IsRed), 0) << "an unmarked state is not";
    EXPECT_EQ(Count(marked, handler, IsRed), 0);
    // Bold: the state's label holds more ink than the same text drawn in the normal weight.
    QImage plain(on.size(), QImage::Format_RGB32);
    plain.fill(Qt::white);
    {
        QPainter painter(&plain);
        QFont font = widget()->font();
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(QColor(200, 0, 0));
        painter.drawText(plain.rect().adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "On");
    }
    EXPECT_GT(Count(marked, on, IsRed), Count(plain, plain.rect(), IsRed) * 11 / 10);

    // The selected item keeps the selection's colours while the tree has the focus.
    tree().Select(Find("On"));
    widget()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget()->hasFocus(); }, 2000));
    EXPECT_EQ(Count(Grab(), on, IsRed), 0);
}

TEST_F(OnScreen, ARightClickOpensARealMenuAndTheChosenCommandRuns) {
    QString entries;
    WhenPopupShown([&](QWidget *popup) {
        for (QAction *action : static_cast<QMenu *>(popup)->actions())
            entries += (action->isSeparator() ? "-" : action->text()) + "|";
        QTest::keyClick(popup, Qt::Key_Down); // New Application
        QTest::keyClick(popup, Qt::Key_Down); // Refresh
        QTest::keyClick(popup, Qt::Key_Return);
    });
    const QRect project = LabelRect("Other application(s)");
    QTest::mousePress(widget()->viewport(), Qt::RightButton, {}, project.center());
    EXPECT_EQ(entries, "New Application|Refresh|");
    EXPECT_EQ(worker.executed, (std::vector<std::string>{"File.SaveAll"}));
    EXPECT_EQ(ran, (std::vector<RanEntry>{{"Refresh", "Other application(s)"}}));
}

TEST_F(OnScreen, TheKeyboardReachesTheSameCommands) {
    widget()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget()->hasFocus(); }, 2000));
    tree().Select(Find("Light.h"));
    QTest::keyClick(widget(), Qt::Key_Return);
    EXPECT_EQ(worker.opened, (std::vector<std::string>{Fixture("Light.h") + ":1"}))
        << "Return opens as a double click";

    QString entries;
    WhenPopupShown([&](QWidget *popup) {
        for (QAction *action : static_cast<QMenu *>(popup)->actions())
            entries += (action->isSeparator() ? "-" : action->text()) + "|";
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    tree().Select(Find("EV_RESET"));
    QTest::keyClick(widget(), Qt::Key_Menu);
    EXPECT_EQ(entries, "Edit Event Handler|Delete Event Handler|") << "the context menu key";

    QTest::keyClick(widget(), Qt::Key_F5);
    EXPECT_EQ(worker.executed, (std::vector<std::string>{"File.SaveAll"})) << "F5 refreshes";
    EXPECT_EQ(ran.back(), (RanEntry{"Refresh", "EV_RESET"}));
}

TEST_F(OnScreen, MessagesFromAnotherThreadAndAnotherProcessArriveWhileQtRuns) {
    std::thread bridge([this] { PostRecord(4, "Light"); }); // Bright, under On
    bridge.join();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return tree().Image(Find("Bright  (default)")) == IMG_CURRENT_STATE; }, 5000));

    QProcess program;
    program.start(QString::fromUtf8(RAMULO_TRACKING_SENDER), {"1", "Light", "Off entered"});
    ASSERT_TRUE(program.waitForStarted(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(tree().Image(Find("Off  (default)")), IMG_CURRENT_STATE);
    EXPECT_EQ(tree().Image(Find("Bright  (default)")), IMG_STATE);
    EXPECT_EQ(worker.pane.back(), "Off entered");
}

} // namespace
} // namespace ramulo::shell::testing
