// Small applications, ProbeA, ProbeB and ProbeC, whose handlers write what reached them into a
// thread-safe log: for the tests of threads, external events and window events.
//
//   EV_RECORD      records the event
//   EV_POST_TWO    records it and posts EV_INNER_1 and EV_INNER_2 (recorded when they arrive)
//   EV_CONSUME     ProbeA records and consumes it, so a broadcast stops there
//   EV_SERVICE     ProbeA posts service call 3 {'a','b','c'} and sends service call 4 {'x'},
//                  recording both results
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "sme.h"

enum ProbeEvent { EV_RECORD = 7, EV_POST_TWO, EV_INNER_1, EV_INNER_2, EV_CONSUME, EV_SERVICE };

SME_APP_DEC(ProbeA);
SME_APP_DEC(ProbeB);
SME_APP_DEC(ProbeC); // for a second thread: an application record runs on one thread only

// "ProbeA:7 size=3 data=1,2,3 tag=5 origin=1 broadcast=1" for each recorded event, and
// whatever else a test or entry function adds.
class ProbeLog {
  public:
    void Add(std::string line) {
        {
            std::lock_guard lock(mutex_);
            lines_.push_back(std::move(line));
        }
        changed_.notify_all();
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Waits until the log has at least count lines and returns them.
    std::vector<std::string> WaitFor(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return lines_.size() >= count; });
        return lines_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

// The log of the copy of the probe that the caller's module holds (the application library
// has its own).
extern "C" __attribute__((visibility("default"))) ProbeLog *TheProbeLog();

// Activates ProbeA and ProbeB on the calling thread; Deactivate undoes it.
void ActivateProbes();
void DeactivateProbes();
