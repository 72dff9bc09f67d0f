// The calls a machine makes: every implementation reports its entry, exit and action calls here.
// While recording is off (the timed passes) a report only bumps a counter, the same small cost
// for every implementation; while it is on, the calls are kept so that the implementations can
// be compared before anything is timed. (C++17, like machine.h.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

enum class CallKind : uint8_t { Entry, Exit, Action };

// One call: an entry or exit of a state, or the action of a handler for an event.
struct Call {
    CallKind kind;
    int16_t subject; // the state entered or exited, or the event whose action ran
    bool operator==(const Call &other) const { return kind == other.kind && subject == other.subject; }
};

std::string Describe(const Call &call);

class CallTrace {
  public:
    void Start() {
        calls_.clear();
        recording_ = true;
    }
    std::vector<Call> Stop() {
        recording_ = false;
        return std::move(calls_);
    }

    void Report(CallKind kind, int subject) {
        if (__builtin_expect(recording_, 0))
            calls_.push_back({kind, static_cast<int16_t>(subject)});
        else
            ++unrecorded_;
    }
    uint64_t Unrecorded() const { return unrecorded_; }

  private:
    bool recording_ = false;
    uint64_t unrecorded_ = 0;
    std::vector<Call> calls_;
};

// The one trace that every implementation reports to.
extern CallTrace g_trace;

inline void ReportEntry(int state) {
    g_trace.Report(CallKind::Entry, state);
}
inline void ReportExit(int state) {
    g_trace.Report(CallKind::Exit, state);
}
inline void ReportAction(int eventId) {
    g_trace.Report(CallKind::Action, eventId);
}

} // namespace bench
