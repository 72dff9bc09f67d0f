#include "tracking_benchmarks.h"

#include <benchmark/benchmark.h>

#include <sys/socket.h>

#include <cstdint>
#include <string>

namespace {

constexpr size_t kRecordBytes = 72;

// The device floods state changes; each iteration ends when the last of its batch has reached
// the receiver window, so the figure is the whole chain's rate, not the device's alone.
void RecordsFromOneDevice(benchmark::State &state, TrackingRig &rig, vtesting::ChildProcess &device) {
    const std::string flood = "flood " + std::to_string(kFloodBatch);
    for (auto _ : state) {
        rig.Delivered() += kFloodBatch;
        if (!device.Send(flood) || !rig.Receiver().WaitForCount(rig.Delivered()) ||
            device.ReadLine() != "ok") {
            state.SkipWithError("records were lost or the device stopped");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFloodBatch);
}

// One state change at a time: the time from the device's stamp, taken just before the change,
// to the receiver's procedure getting message 1231 (from the bridge) or WM_COPYDATA 1100 (from a
// program started with the tracking variable). Both read CLOCK_MONOTONIC.
void LatencyPerReport(benchmark::State &state, TrackingRig &rig, vtesting::ChildProcess &device,
                      std::vector<double> &latencies) {
    for (auto _ : state) {
        rig.Delivered() += 1;
        if (!device.Send("stamp")) {
            state.SkipWithError("the device stopped");
            return;
        }
        const std::string stamp = device.ReadLine();
        if (stamp.empty() || !rig.Receiver().WaitForCount(rig.Delivered())) {
            state.SkipWithError("the report did not arrive");
            return;
        }
        const double nanoseconds = static_cast<double>(rig.Receiver().LastArrival() - std::stoll(stamp));
        latencies.push_back(nanoseconds);
        state.SetIterationTime(nanoseconds / 1e9);
    }
    state.SetItemsProcessed(state.iterations());
}

bool Exactly(int fd, uint8_t *buffer, size_t n, bool writing) {
    while (n > 0) {
        const ssize_t done = writing ? send(fd, buffer, n, MSG_NOSIGNAL) : recv(fd, buffer, n, 0);
        if (done <= 0) return false;
        buffer += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

// A record's size to another process and back over a Unix-domain socket pair.
void RawRoundTrip(benchmark::State &state, TrackingRig &rig) {
    uint8_t block[kRecordBytes] = {};
    for (auto _ : state) {
        if (!Exactly(rig.EchoSocket(), block, sizeof block, true) ||
            !Exactly(rig.EchoSocket(), block, sizeof block, false)) {
            state.SkipWithError("the echo failed");
            return;
        }
        benchmark::DoNotOptimize(block[0]);
    }
    state.SetItemsProcessed(state.iterations());
}

// The program floods state changes into the tree control's window, which marks each one before
// the program goes on; an iteration ends when the last of its batch is marked.
void TreeRecords(benchmark::State &state, TreeRig &rig) {
    const std::string flood = "flood " + std::to_string(kFloodBatch);
    for (auto _ : state) {
        if (!rig.Program().Send(flood) || !rig.RunUntilApplied(rig.Applied() + kFloodBatch) ||
            rig.Program().ReadLine() != "ok") {
            state.SkipWithError("records were lost or the program stopped");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFloodBatch);
}

// One state change at a time: from the program's stamp to the moment the tree window has marked
// the new state. The mark is checked each time.
void TreeLatency(benchmark::State &state, TreeRig &rig, std::vector<double> &latencies) {
    for (auto _ : state) {
        if (!rig.Program().Send("stamp") || !rig.RunUntilApplied(rig.Applied() + 1)) {
            state.SkipWithError("the report did not arrive");
            return;
        }
        const std::string stamp = rig.Program().ReadLine();
        if (stamp.empty() || !(rig.Marked(2) || rig.Marked(3))) {
            state.SkipWithError("the tree shows no current state");
            return;
        }
        const double nanoseconds = static_cast<double>(rig.LastApplied() - std::stoll(stamp));
        latencies.push_back(nanoseconds);
        state.SetIterationTime(nanoseconds / 1e9);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

void RegisterTreeBenchmarks(TreeRig &rig, Latencies &latencies) {
    benchmark::RegisterBenchmark(kTreeRecordsBenchmark,
                                 [&rig](benchmark::State &state) { TreeRecords(state, rig); })
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        kTreeLatencyBenchmark,
        [&rig, &latencies](benchmark::State &state) { TreeLatency(state, rig, latencies.tree); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

void RegisterTrackingBenchmarks(TrackingRig &rig, Latencies &latencies) {
    benchmark::RegisterBenchmark(
        kRecordsBenchmark,
        [&rig](benchmark::State &state) { RecordsFromOneDevice(state, rig, rig.Device()); })
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kLatencyBenchmark,
                                 [&rig, &latencies](benchmark::State &state) {
                                     LatencyPerReport(state, rig, rig.Device(), latencies.device);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        kLocalRecordsBenchmark,
        [&rig](benchmark::State &state) { RecordsFromOneDevice(state, rig, rig.LocalProgram()); })
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kLocalLatencyBenchmark,
                                 [&rig, &latencies](benchmark::State &state) {
                                     LatencyPerReport(state, rig, rig.LocalProgram(), latencies.local);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kRawRoundTripBenchmark,
                                 [&rig](benchmark::State &state) { RawRoundTrip(state, rig); })
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
}
