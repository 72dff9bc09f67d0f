// The tracking benchmarks, registered against one rig: the names main.cpp reads figures by.
#pragma once

#include <vector>

#include "tracking_rig.h"
#include "tree_rig.h"

inline constexpr char kRecordsBenchmark[] = "TrackingRecordsFromOneDevice";
inline constexpr char kLatencyBenchmark[] = "TrackingLatencyPerReport";
inline constexpr char kLocalRecordsBenchmark[] = "LocalRecordsFromOneProgram";
inline constexpr char kLocalLatencyBenchmark[] = "LocalLatencyPerReport";
inline constexpr char kTreeRecordsBenchmark[] = "TreeRecordsFromOneProgram";
inline constexpr char kTreeLatencyBenchmark[] = "TreeLatencyPerReport";
inline constexpr char kRawRoundTripBenchmark[] = "RawSocketRoundTrip72Bytes";
// State changes the device makes per iteration of the records benchmark.
inline constexpr int kFloodBatch = 256;

// Every report's latency in nanoseconds, over all repetitions, by way.
struct Latencies {
    std::vector<double> device; // through velmora-rapid and the bridge
    std::vector<double> local;  // straight to the window the tracking variable names
    std::vector<double> tree;   // straight to the tree control's window, to the mark
};
void RegisterTrackingBenchmarks(TrackingRig &rig, Latencies &latencies);
// The same local way ending in the tree control's marks.
void RegisterTreeBenchmarks(TreeRig &rig, Latencies &latencies);
