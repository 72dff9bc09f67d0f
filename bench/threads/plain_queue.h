// The plain peers: what a program would write by hand with a mutex and a condition variable.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

// A queue of copied data blocks from producers to one consumer.
class PlainBlockQueue {
  public:
    void Push(uint8_t *block) {
        {
            std::lock_guard lock(mutex_);
            blocks_.push_back(block);
        }
        ready_.notify_one();
    }
    // nullptr means: stop.
    uint8_t *Pop() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !blocks_.empty(); });
        uint8_t *block = blocks_.front();
        blocks_.pop_front();
        return block;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<uint8_t *> blocks_;
};

// One request at a time from a client to a server thread, and its answer back.
class PlainRequestReply {
  public:
    intptr_t Call(intptr_t request) {
        std::unique_lock lock(mutex_);
        request_ = request;
        hasRequest_ = true;
        requestReady_.notify_one();
        replyReady_.wait(lock, [&] { return hasReply_; });
        hasReply_ = false;
        return reply_;
    }
    // Server side: waits for a request; false when told to stop.
    bool Serve(intptr_t (*answer)(intptr_t)) {
        std::unique_lock lock(mutex_);
        requestReady_.wait(lock, [&] { return hasRequest_ || stop_; });
        if (!hasRequest_) return false;
        hasRequest_ = false;
        reply_ = answer(request_);
        hasReply_ = true;
        replyReady_.notify_one();
        return true;
    }
    void Stop() {
        std::lock_guard lock(mutex_);
        stop_ = true;
        requestReady_.notify_one();
    }

  private:
    std::mutex mutex_;
    std::condition_variable requestReady_, replyReady_;
    intptr_t request_ = 0, reply_ = 0;
    bool hasRequest_ = false, hasReply_ = false, stop_ = false;
};
