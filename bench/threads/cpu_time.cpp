/*
 * Reads per-process CPU clocks and folds seconds and nanoseconds into one 64-bit count, returning
 * 0 when a clock cannot be found or read.
 */
#include "cpu_time.h"

#include <time.h>

namespace {

uint64_t ClockNs(clockid_t clock) {
    timespec now{};
    if (clock_gettime(clock, &now) != 0) return 0;
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

} // namespace

uint64_t ProcessCpuNs() {
    return ClockNs(CLOCK_PROCESS_CPUTIME_ID);
}

uint64_t ProcessCpuNs(pid_t pid) {
    clockid_t clock;
    if (pid <= 0 || clock_getcpuclockid(pid, &clock) != 0) return 0;
    return ClockNs(clock);
}
