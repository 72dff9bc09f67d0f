// The instruction-count mode: every case of the main series once on every machine, each run
// between a reset and a dump of callgrind's counters, the dump named
// "<suite>/<case>/<machine>/<events>".
// The machine is noisy; instruction counts are not, so they guide work on the hot path that
// the timings cannot resolve. Outside callgrind the requests do nothing. bench/engine/instructions
// runs this under callgrind and prints instructions per event.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_HAVE_CALLGRIND 1
#else
#define BENCH_HAVE_CALLGRIND 0
#endif

#include <cstdio>
#include <string>

#include "suite.h"

namespace bench {

constexpr size_t kWarmUpEvents = 8192;

bool CountInstructions(Suite &suite) {
#if BENCH_HAVE_CALLGRIND
    if (!RUNNING_ON_VALGRIND) {
        std::fprintf(
            stderr, "engine_bench: --instructions counts only under callgrind (bench/engine/instructions)\n");
        return false;
    }
    for (size_t c = 0; c < suite.cases.size(); ++c) {
        const std::vector<int> &events = suite.events[c];
        for (auto &machine : suite.machines) {
            machine->Prepare(suite.cases[c]);
            // Warm-up as long as a timed run's start at least: the caches, the predictors and
            // the engine's lookup memory, whose pauses (while it does not pay) last 1024 lookups.
            for (size_t run = 0; run * events.size() < kWarmUpEvents; ++run)
                machine->Run(events.data(), events.size());
            const std::string name = suite.title + "/" + suite.cases[c].name + "/" + machine->Name() + "/" +
                                     std::to_string(events.size());
            CALLGRIND_ZERO_STATS;
            machine->Run(events.data(), events.size());
            CALLGRIND_DUMP_STATS_AT(name.c_str());
        }
    }
    return true;
#else
    (void)suite;
    std::fprintf(stderr,
                 "engine_bench: built without valgrind/callgrind.h, so --instructions cannot count\n");
    return false;
#endif
}

} // namespace bench
