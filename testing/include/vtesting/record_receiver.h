// A window on a thread of its own that collects the tracking records the bridge posts to it,
// for tests of the bridge and of state tracking end to end.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "vwin/win_types.h"

struct TrackedRecord {
    int32_t state;
    std::string name;
    bool operator==(const TrackedRecord &) const = default;
};
std::ostream &operator<<(std::ostream &out, const TrackedRecord &record);

class RecordReceiver {
  public:
    RecordReceiver();
    ~RecordReceiver();
    HWND Handle() const { return hWnd_; }
    // The records so far, once there are count of them or limit has passed.
    std::vector<TrackedRecord> WaitFor(size_t count,
                                       std::chrono::milliseconds limit = std::chrono::seconds(10));
    // The records so far once every message posted to the window before the call has been
    // handled; nothing when that took longer than ten seconds.
    std::optional<std::vector<TrackedRecord>> AfterPostedSoFar();

  private:
    static LRESULT Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Run();

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable ready_, arrived_;
    HWND hWnd_ = nullptr;
    std::vector<TrackedRecord> records_;
    int flushesHandled_ = 0;
};
