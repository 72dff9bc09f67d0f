// The hierarchical floor: the least a hand-written implementation with the engine's semantics
// does. A state x event table of handlers (function pointer and target), parent links, the
// handler search up the parent chain, and the exit and entry paths worked out at run time with
// the same trimming rule as the engine; a small ring buffer for posted events.
#include <array>
#include <cstdint>

#include "bench_events.h"
#include "call_trace.h"
#include "machine.h"
#include "tree_shape.h"

using namespace bench;

namespace {

class FloorMachine;
using StateFn = void (*)(FloorMachine &, int state, int eventId);
using ActionFn = void (*)(FloorMachine &, int eventId);

constexpr int16_t kNoHandler = -2;
constexpr int16_t kInternal = -1;
constexpr int kMaxPath = 15;

struct Handler {
    ActionFn action = nullptr;
    int16_t next = kNoHandler; // kInternal for an internal transition
};

class FloorMachine final : public Machine {
public:
    FloorMachine();
    const char *Name() const override { return "floor"; }
    void Start() override;
    void Stop() override;
    void Run(const int *events, size_t count) override;

    void Post(int eventId) { queue_[queueTail_++ % queue_.size()] = eventId; }

private:
    bool Dispatch(int eventId);
    void Transition(const Handler &handler, int eventId);

    std::array<std::array<Handler, EV_COUNT>, kStateCount> table_{};
    std::array<int16_t, kStateCount> parent_{};
    std::array<int16_t, kStateCount> defaultChild_{};
    std::array<StateFn, kStateCount> entry_{};
    std::array<StateFn, kStateCount> exit_{};
    int current_ = kNoState;

    std::array<int, 8> queue_{};
    unsigned queueHead_ = 0, queueTail_ = 0;
};

void Entry(FloorMachine &, int state, int) { ReportEntry(state); }
void Exit(FloorMachine &, int state, int) { ReportExit(state); }
void Action(FloorMachine &, int eventId) { ReportAction(eventId); }

void LeafEntry(FloorMachine &machine, int state, int eventId) {
    ReportEntry(state);
    if (eventId == EV_PostNext || eventId == EV_PostPrev) machine.Post(EV_Posted);
}

FloorMachine::FloorMachine() {
    for (int s = 0; s < kStateCount; ++s) {
        parent_[s] = static_cast<int16_t>(Parent(s));
        defaultChild_[s] = static_cast<int16_t>(DefaultChild(s));
        entry_[s] = IsLeaf(s) ? LeafEntry : Entry;
        exit_[s] = Exit;
        auto &row = table_[s];
        auto to = [](int state) { return Handler{Action, static_cast<int16_t>(state)}; };
        if (IsLeaf(s)) {
            row[EV_IntA] = row[EV_IntB] = row[EV_Posted] = {Action, kInternal};
            row[EV_SibNext] = row[EV_PostNext] = to(Sibling(s, 1));
            row[EV_SibPrev] = row[EV_PostPrev] = to(Sibling(s, 2));
            row[EV_AcrossNext] = to(TopLevelAcross(s, 1));
            row[EV_AcrossPrev] = to(TopLevelAcross(s, 2));
        } else if (Level(s) == 1) {
            row[EV_UpA] = row[EV_UpB] = {Action, kInternal};
        }
    }
}

void FloorMachine::Start() {
    current_ = 0;
    entry_[0](*this, 0, -1);
    while (defaultChild_[current_] != kNoState) {
        current_ = defaultChild_[current_];
        entry_[current_](*this, current_, -1);
    }
}

void FloorMachine::Stop() {
    for (int s = current_; s != kNoState; s = parent_[s]) exit_[s](*this, s, -1);
    current_ = kNoState;
}

void FloorMachine::Run(const int *events, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        Dispatch(events[i]);
        while (queueHead_ != queueTail_) Dispatch(queue_[queueHead_++ % queue_.size()]);
    }
}

bool FloorMachine::Dispatch(int eventId) {
    int state = current_;
    const Handler *handler;
    for (;;) {
        handler = &table_[state][eventId];
        if (handler->next != kNoHandler) break;
        if (state == 0) return false;
        state = parent_[state];
    }
    if (handler->next == kInternal)
        handler->action(*this, eventId);
    else
        Transition(*handler, eventId);
    return true;
}

void FloorMachine::Transition(const Handler &handler, int eventId) {
    int16_t exitPath[kMaxPath], entryPath[kMaxPath];
    int exits = 0, entries = 0;
    for (int s = current_; s != 0; s = parent_[s]) exitPath[exits++] = static_cast<int16_t>(s);
    for (int s = handler.next; s != 0; s = parent_[s]) entryPath[entries++] = static_cast<int16_t>(s);
    while (exits > 1 && entries > 1 && exitPath[exits - 1] == entryPath[entries - 1]) --exits, --entries;

    for (int i = 0; i < exits; ++i) {
        current_ = exitPath[i];
        exit_[current_](*this, current_, eventId);
    }
    handler.action(*this, eventId);
    for (int i = entries - 1; i >= 0; --i) {
        current_ = entryPath[i];
        entry_[current_](*this, current_, eventId);
    }
    int state = handler.next;
    while (defaultChild_[state] != kNoState) {
        state = defaultChild_[state];
        current_ = state;
        entry_[state](*this, state, eventId);
    }
    current_ = state;
}

} // namespace

std::unique_ptr<Machine> bench::MakeFloorMachine() { return std::make_unique<FloorMachine>(); }
