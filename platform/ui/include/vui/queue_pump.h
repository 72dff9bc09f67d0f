// The window layer's queue of the UI thread, pumped by Qt's event loop: a socket notifier on
// the queue's descriptor and a timer for the next window-layer timer call PumpMessages(), so
// posted and sent messages, timers and WM_COPYDATA from other processes are handled while Qt
// runs, also inside the nested loops of a modal dialog or a popup menu.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;
class QTimer;

namespace velmora::ui {

class QueuePump final : public QObject {
  public:
    // Made on the thread whose queue it pumps (the thread Qt's loop runs on). WM_QUIT taken
    // from the queue calls onQuit with its exit code; by default the Qt application exits with
    // it.
    explicit QueuePump(QObject *parent = nullptr);
    ~QueuePump() override;

    std::function<void(int exitCode)> onQuit;
    bool IsWatching() const { return notifier_ != nullptr; }
    // Handles what the queue holds now and sets the timer for the next window-layer timer.
    void Pump();

  private:
    void ScheduleTimer();

    QSocketNotifier *notifier_ = nullptr;
    QTimer *timer_ = nullptr;
};

} // namespace velmora::ui
