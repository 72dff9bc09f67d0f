// The hierarchical floor: the least a hand-written implementation with the engine's semantics
// does. A state x event table of handlers (function pointer and target), parent links, the
// handler search up the parent chain, and the exit and entry paths worked out at run time with
// the same trimming rule as the engine; a small ring buffer for posted events. This file sets the
// machine up and runs its loop; floor_dispatch.cpp processes each event.
#include "call_trace.h"
#include "floor_machine.h"

namespace bench::floor_peer {

namespace {

void Entry(FloorMachine &, int state, int) {
    ReportEntry(state);
}
void Exit(FloorMachine &, int state, int) {
    ReportExit(state);
}
void Action(FloorMachine &, int eventId) {
    ReportAction(eventId);
}

void LeafEntry(FloorMachine &machine, int state, int eventId) {
    ReportEntry(state);
    if (eventId == EV_PostNext || eventId == EV_PostPrev) machine.Post(EV_Posted);
}

} // namespace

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
    for (int s = current_; s != kNoState; s = parent_[s])
        exit_[s](*this, s, -1);
    current_ = kNoState;
}

void FloorMachine::Run(const int *events, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        Dispatch(events[i]);
        while (queueHead_ != queueTail_)
            Dispatch(queue_[queueHead_++ % queue_.size()]);
    }
}

} // namespace bench::floor_peer

std::unique_ptr<bench::Machine> bench::MakeFloorMachine() {
    return std::make_unique<bench::floor_peer::FloorMachine>();
}
