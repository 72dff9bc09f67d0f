#include "vui/queue_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include "vwin/win.h"

namespace velmora::ui {

QueuePump::QueuePump(QObject *parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &QueuePump::Pump);
    int fd = vwin::QueueFd();
    if (fd >= 0) {
        notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &QueuePump::Pump);
    }
    // Timers the thread sets outside a pumped message (from Qt code) are waited for too: the
    // timer is set again each time Qt's loop is about to sleep.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &QueuePump::ScheduleTimer);
    onQuit = [](int exitCode) { QCoreApplication::exit(exitCode); };
    // Whatever was queued before the pump existed is handled once the loop runs.
    QTimer::singleShot(0, this, &QueuePump::Pump);
}

QueuePump::~QueuePump() = default;

void QueuePump::Pump() {
    int exitCode = 0;
    // A handler that runs a modal loop gets here again from inside it; the window layer
    // handles that nesting as nested GetMessage loops do.
    bool quit = !vwin::PumpMessages(&exitCode);
    ScheduleTimer();
    if (quit && onQuit) onQuit(exitCode);
}

void QueuePump::ScheduleTimer() {
    long ms = vwin::MsUntilNextTimer();
    if (ms < 0)
        timer_->stop();
    else
        timer_->start(static_cast<int>(std::min<long>(ms, 1 << 30)));
}

} // namespace velmora::ui
