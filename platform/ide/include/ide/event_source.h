#pragma once
// One source of IDE events: sinks are advised in order and called in that order. A sink may
// advise or unadvise sinks (itself included) while an event is being raised: the event reaches
// the sinks advised when it was raised, minus those unadvised meanwhile.

#include <algorithm>
#include <vector>

namespace velmora::ide {

using Cookie = unsigned; // 0 is never a valid cookie

template <class Sink> class EventSource {
  public:
    Cookie Advise(Sink &sink) {
        sinks_.push_back({++lastCookie_, &sink});
        return lastCookie_;
    }

    // False when the cookie names no advised sink.
    bool Unadvise(Cookie cookie) {
        auto found = std::find_if(sinks_.begin(), sinks_.end(),
                                  [cookie](const Entry &e) { return e.cookie == cookie; });
        if (found == sinks_.end()) return false;
        sinks_.erase(found);
        return true;
    }

    std::size_t SinkCount() const { return sinks_.size(); }

    // Calls Notify(sink) for every advised sink.
    template <class Notify> void Raise(Notify notify) {
        const std::vector<Entry> snapshot = sinks_;
        for (const Entry &entry : snapshot) {
            if (StillAdvised(entry)) notify(*entry.sink);
        }
    }

  private:
    struct Entry {
        Cookie cookie;
        Sink *sink;
    };

    bool StillAdvised(const Entry &entry) const {
        return std::any_of(sinks_.begin(), sinks_.end(),
                           [&entry](const Entry &e) { return e.cookie == entry.cookie; });
    }

    std::vector<Entry> sinks_;
    Cookie lastCookie_ = 0;
};

} // namespace velmora::ide
