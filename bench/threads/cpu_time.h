// CPU time of this process (every thread) and of another one, for the CPU time each event costs
// beside its latency: a wait that spins shows here even when it wins on the clock.
#pragma once

#include <sys/types.h>

#include <benchmark/benchmark.h>

#include <cstdint>

// Nanoseconds of CPU this process has used, all threads together.
uint64_t ProcessCpuNs();
// The same for another process of the same user; 0 when it cannot be read.
uint64_t ProcessCpuNs(pid_t pid);

// Sets the "cpu_ns_per_item" counter of a run that handled `items` items and used `cpuNs`.
inline void ReportCpuPerItem(benchmark::State &state, uint64_t cpuNs, double items) {
    if (items > 0) state.counters["cpu_ns_per_item"] = static_cast<double>(cpuNs) / items;
}
