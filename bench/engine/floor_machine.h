// The hierarchical floor's machine, shared by its set-up (floor_machine.cpp) and its dispatch
// (floor_dispatch.cpp). The dispatch lives in a translation unit of its own so that the floor is
// called the way the engine is: one out-of-line call per event, which the benchmark loop cannot
// inline (the engine's SmeDispatchEvent is a call into the shared library).
#pragma once

#include <array>
#include <cstdint>

#include "bench_events.h"
#include "machine.h"
#include "tree_shape.h"

namespace bench::floor_peer {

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

    // Processes one event (floor_dispatch.cpp); false when no state handles it.
    bool Dispatch(int eventId);

  private:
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

} // namespace bench::floor_peer
