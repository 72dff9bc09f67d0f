// Acting on the windows a modal loop shows, as a user would: the action runs from a zero-time
// timer as soon as the window is the active popup or modal one, so the call of the test that
// opened the loop can return.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace velmora::testing {

// Runs `act` on the next active popup or modal window, the moment there is one other than
// `except` (the dialog that is open already, when a prompt over it is awaited).
inline void WhenShown(std::function<void(QWidget *)> act, QWidget *except = nullptr) {
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act, except] {
        QWidget *shown = QApplication::activePopupWidget();
        if (!shown) shown = QApplication::activeModalWidget();
        if (!shown || shown == except) return;
        timer->stop();
        timer->deleteLater();
        act(shown);
    });
    timer->start(0);
}

// A visible top-level window of class T, or null.
template <class T> T *ShownWindow() {
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = dynamic_cast<T *>(widget); window && window->isVisible()) return window;
    return nullptr;
}

} // namespace velmora::testing
