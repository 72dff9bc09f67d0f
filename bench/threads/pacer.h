// Round trips spaced out by a gap, as a device's events come one at a time: every wait then finds
// nothing while it looks before blocking, so what the looks cost shows in the CPU time per round
// trip. The gap is left out of the measured time (manual time: only the round trip counts).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

inline constexpr auto kPaceGap = std::chrono::microseconds(200);
// Paced runs take this many round trips (the gaps make the usual search for a count slow).
inline constexpr int kPacedRoundTrips = 2000;

class Pacer {
  public:
    Pacer(benchmark::State &state, bool paced) : state_(state), paced_(paced) {}
    void BeforeRoundTrip() {
        if (!paced_) return;
        std::this_thread::sleep_for(kPaceGap);
        start_ = std::chrono::steady_clock::now();
    }
    void AfterRoundTrip() {
        if (!paced_) return;
        state_.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
    }

  private:
    benchmark::State &state_;
    bool paced_;
    std::chrono::steady_clock::time_point start_;
};
