// The tracking benchmarks, registered against one rig: the names main.cpp reads figures by.
#pragma once

#include <vector>

#include "tracking_rig.h"

inline constexpr char kRecordsBenchmark[] = "TrackingRecordsFromOneDevice";
inline constexpr char kLatencyBenchmark[] = "TrackingLatencyPerReport";
inline constexpr char kRawRoundTripBenchmark[] = "RawSocketRoundTrip72Bytes";
// State changes the device makes per iteration of the records benchmark.
inline constexpr int kFloodBatch = 256;

// latencies collects every report's latency in nanoseconds, over all repetitions.
void RegisterTrackingBenchmarks(TrackingRig &rig, std::vector<double> &latencies);
