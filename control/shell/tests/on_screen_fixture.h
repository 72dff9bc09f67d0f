// The control activated on real widgets (offscreen) in a host window, its prompts real Qt
// windows, the window layer's queue pumped by Qt's loop; the demo solution loaded.
#pragma once

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdlib>
#include <cstring>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "ramulo/tracking/tracking_display.h"
#include "ramulo/tracking/tracking_variable.h"
#include "vtesting/ramulo_shell_fixture.h"
#include "vui/qt_tree_view.h"
#include "vui/qt_ui.h"
#include "vui/queue_pump.h"

namespace velmora::ramulo::shell::testing {

// Runs `act` on the popup a modal loop shows, as soon as there is one.
inline void WhenPopupShown(std::function<void(QWidget *)> act) {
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

inline bool IsRed(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}
inline bool IsInk(QRgb pixel) {
    return qGray(pixel) < 128;
}

inline int Count(const QImage &image, const QRect &rect, bool (*test)(QRgb)) {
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
            ran.push_back({std::string(entry.name), node == kNoNode ? "" : Tree().Label(node)});
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return Tree().Root() != kNoNode; }, 5000))
            << "the posted build ran";
        EXPECT_EQ(ran, (std::vector<RanEntry>{{"Build Tree", ""}}));
        ran.clear();
    }
    void TearDown() override {
        // The control goes before the widget it was put in.
        ShellTest::TearDown();
        control = nullptr;
    }

    velmora::ui::QtTreeView &View() { return dynamic_cast<velmora::ui::QtTreeView &>(Tree().View()); }
    QTreeView *Widget() { return View().Widget(); }
    // The rectangle of a node's label in the viewport, made visible first.
    QRect LabelRect(std::string_view label) {
        const Node node = Find(label);
        for (Node up = Tree().Parent(node); up != kNoNode; up = Tree().Parent(up))
            Tree().Expand(up);
        QApplication::processEvents();
        QRect rect = View().ItemRect(node);
        rect.setLeft(rect.left() + 18); // past the icon
        return rect;
    }
    QImage Grab() {
        Widget()->viewport()->update();
        QApplication::processEvents();
        return Widget()->viewport()->grab().toImage();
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

} // namespace velmora::ramulo::shell::testing
