/*
 * tracking_bench_device: the device program of the tracking benchmark. It runs one application
 * on the debug engine with state tracking on (sending, no trace lines) and obeys commands read
 * line by line from standard input (its first argument, when given, names its application):
 *   activate   activate the application (its default chain ends in state 2); answers "ok"
 *   flood N    N state changes (between states 2 and 3) as fast as it can; answers "ok"
 *   stamp      one state change; answers with the CLOCK_MONOTONIC time, in nanoseconds, read
 *              just before the change, so the receiver can take the report's latency
 *   quit       leave (so does the end of standard input)
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "sme.h"

enum { EV_SWITCH = 1 };

// clang-format off
SME_BEGIN_STATE_DECLARE(Bench)
    SME_STATE_DECLARE(Bench)
    SME_STATE_DECLARE(Running)
    SME_STATE_DECLARE(Idle)
    SME_STATE_DECLARE(Busy)
    SME_MAX_STATE(Bench)
SME_END_STATE_DECLARE

SME_BEGIN_STATE_DEF(Bench, Bench)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
SME_END_STATE_DEF
SME_BEGIN_STATE_DEF(Bench, Running)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
SME_END_STATE_DEF
SME_BEGIN_STATE_DEF(Bench, Idle)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
    SME_ON_EVENT(EV_SWITCH, NULL, Busy)
SME_END_STATE_DEF
SME_BEGIN_STATE_DEF(Bench, Busy)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
    SME_ON_EVENT(EV_SWITCH, NULL, Idle)
SME_END_STATE_DEF

SME_BEGIN_STATE_TREE_DEF(Bench)
    SME_STATE(Bench, Bench, SME_INVALID_STATE, Running)
    SME_STATE(Bench, Running, 0, Idle)
    SME_STATE(Bench, Idle, Running, -1)
    SME_STATE(Bench, Busy, Running, -1)
SME_END_STATE_TREE_DEF

SME_APPLICATION_DEF(Bench, "BenchDevice")
// clang-format on

/* One event, created once and dispatched again and again: the flood measures the report, not
 * event allocation. */
static void SwitchState(SME_EVENT_T *pEvent) {
    SmeDispatchEvent(pEvent, SME_APP(Bench));
}

static long long MonotonicNanoseconds(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

int main(int argc, char **argv) {
    static SME_ENGINE_CONTEXT_T context;
    char line[64];
    SME_EVENT_T *pEvent;
    if (argc > 1) SME_APP(Bench)->appName = argv[1];
    SmeInitEngine(&context);
    SmeEnableStateTracking(1, 0);
    pEvent = SmeCreateIntEvent(EV_SWITCH, 0, 0, 0, NULL);
    if (pEvent == NULL) return 1;
    while (fgets(line, sizeof line, stdin)) {
        if (strncmp(line, "activate", 8) == 0) {
            SmeActivateApp(SME_APP(Bench), NULL);
            printf("ok\n");
        } else if (strncmp(line, "flood ", 6) == 0) {
            long count = strtol(line + 6, NULL, 10);
            for (long i = 0; i < count; ++i)
                SwitchState(pEvent);
            printf("ok\n");
        } else if (strncmp(line, "stamp", 5) == 0) {
            long long before = MonotonicNanoseconds();
            SwitchState(pEvent);
            printf("%lld\n", before);
        } else if (strncmp(line, "quit", 4) == 0) {
            break;
        } else {
            printf("unknown command\n");
        }
        fflush(stdout);
    }
    SmeDeleteEvent(pEvent);
    return 0;
}
