#include "spin_policy.h"

#include <sched.h>

namespace vwin::detail {

namespace {

constexpr unsigned kWaitsBetweenReads = 1024;

struct CpuSetView {
    int cpus = 0;
    unsigned waitsUntilRead = 0;
};
thread_local CpuSetView t_view;

int CpusOfThisThread() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 2; // unknown: as before, look
    return CPU_COUNT(&allowed);
}

} // namespace

int LooksBeforeBlocking(int looks) {
    CpuSetView &view = t_view;
    if (view.waitsUntilRead == 0) {
        view.cpus = CpusOfThisThread();
        view.waitsUntilRead = kWaitsBetweenReads;
    }
    --view.waitsUntilRead;
    return view.cpus >= 2 || looks < kLooksOnOneCpu ? looks : kLooksOnOneCpu;
}

} // namespace vwin::detail
