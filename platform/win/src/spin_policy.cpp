// The looks before blocking, per thread and kind of wait (see spin_policy.h).
#include "spin_policy.h"

#include <sched.h>

#include <algorithm>
#include <cstdint>

namespace vwin::detail {
namespace {

// Decides how often a thread looks again before it blocks, from per-thread records that need no
// lock. A caller asks LooksBeforeBlocking, makes that many looks, then reports through LooksEnded,
// which sets the record for the next wait of the same kind; leaving out the report would freeze
// the adaptation.
constexpr unsigned kWaitsBetweenReads = 1024;
constexpr int kBlockedWaitsBeforeNoLooks = 4;
constexpr unsigned kWaitsBetweenProbes = 16;
constexpr int kProbeLooks = 2;

struct WaitRecord {
    int blockedInARow = 0;
    unsigned waitsSinceProbe = 0;
};

struct ThreadWaits {
    int cpus = 0;
    unsigned waitsUntilRead = 0;
    WaitRecord records[kWaitKinds];
};
thread_local ThreadWaits t_waits;

int CpusOfThisThread() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 2; // unknown: look as on many
    return CPU_COUNT(&allowed);
}

int MostLooks(ThreadWaits &waits, int most) {
    // The count starts at 0, so the first wait reads the CPU set.
    if (waits.waitsUntilRead == 0) {
        waits.cpus = CpusOfThisThread();
        waits.waitsUntilRead = kWaitsBetweenReads;
    }
    --waits.waitsUntilRead;
    return waits.cpus >= 2 ? most : std::min(most, kLooksOnOneCpu);
}

} // namespace

int LooksBeforeBlocking(WaitKind kind, int most) {
    ThreadWaits &waits = t_waits;
    const int allowed = MostLooks(waits, most);
    WaitRecord &record = waits.records[static_cast<int>(kind)];
    // With 128 looks allowed, blocked waits in a row give 128, 64, 32 and 16 looks, then none;
    // with 4 allowed they give 4, 2, 1 and 1.
    if (record.blockedInARow < kBlockedWaitsBeforeNoLooks)
        return std::max(1, allowed >> record.blockedInARow);
    if (++record.waitsSinceProbe < kWaitsBetweenProbes) return 0;
    record.waitsSinceProbe = 0;
    return std::min(allowed, kProbeLooks);
}

void LooksEnded(WaitKind kind, bool found) {
    WaitRecord &record = t_waits.records[static_cast<int>(kind)];
    if (found) {
        record.blockedInARow = 0;
        record.waitsSinceProbe = 0;
    } else if (record.blockedInARow < kBlockedWaitsBeforeNoLooks) {
        ++record.blockedInARow;
    }
}

} // namespace vwin::detail
