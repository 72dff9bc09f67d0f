/*
 * tracking_device: a device program for the state tracking tests. It runs one application,
 * named by its first argument, on the debug engine and obeys commands read line by line from
 * standard input, answering each with "ok" on standard output:
 *   activate      activate the application (its default chain ends in state 2)
 *   switch        an event that moves between states 2 and 3
 *   deactivate    deactivate the application
 *   end           end this application thread as the thread manager does, which reports the
 *                 thread's end (the end record)
 *   quit          leave
 */
#include <stdio.h>
#include <string.h>

#include "sme.h"

enum { EV_SWITCH = 1 };

// clang-format off
SME_BEGIN_STATE_DECLARE(Device)
    SME_STATE_DECLARE(Device)
    SME_STATE_DECLARE(Running)
    SME_STATE_DECLARE(Idle)
    SME_STATE_DECLARE(Busy)
    SME_MAX_STATE(Device)
SME_END_STATE_DECLARE

SME_BEGIN_STATE_DEF(Device, Device)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
SME_END_STATE_DEF
SME_BEGIN_STATE_DEF(Device, Running)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
SME_END_STATE_DEF
SME_BEGIN_STATE_DEF(Device, Idle)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
    SME_ON_EVENT(EV_SWITCH, NULL, Busy)
SME_END_STATE_DEF
SME_BEGIN_STATE_DEF(Device, Busy)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
    SME_ON_EVENT(EV_SWITCH, NULL, Idle)
SME_END_STATE_DEF

SME_BEGIN_STATE_TREE_DEF(Device)
    SME_STATE(Device, Device, SME_INVALID_STATE, Running)
    SME_STATE(Device, Running, 0, Idle)
    SME_STATE(Device, Idle, Running, -1)
    SME_STATE(Device, Busy, Running, -1)
SME_END_STATE_TREE_DEF

SME_APPLICATION_DEF(Device, "Device")
// clang-format on

int main(int argc, char **argv) {
    static SME_ENGINE_CONTEXT_T context;
    char line[64];
    if (argc > 1) SME_APP(Device)->appName = argv[1]; /* each process reports under its own name */
    SmeInitEngine(&context);
    SmeEnableStateTracking(1, 0);
    while (fgets(line, sizeof line, stdin)) {
        if (strncmp(line, "activate", 8) == 0) {
            SmeActivateApp(SME_APP(Device), NULL);
        } else if (strncmp(line, "switch", 6) == 0) {
            SME_EVENT_T *pEvent = SmeCreateIntEvent(EV_SWITCH, 0, 0, 0, NULL);
            SmeDispatchEvent(pEvent, SME_APP(Device));
            SmeDeleteEvent(pEvent);
        } else if (strncmp(line, "deactivate", 10) == 0) {
            SmeDeactivateApp(SME_APP(Device));
        } else if (strncmp(line, "end", 3) == 0) {
            /* The thread manager reports the end before it tells the thread to leave its loop;
             * this thread runs none, so the context names a thread that does not run, and
             * only the report remains of the call. */
            static SME_ENGINE_CONTEXT_T ended;
            ended.threadId = 0xFFFFFFFFu;
            AgtEndAppThread(&ended, NULL);
        } else if (strncmp(line, "quit", 4) == 0) {
            break;
        } else {
            printf("unknown command\n");
            fflush(stdout);
            continue;
        }
        printf("ok\n");
        fflush(stdout);
    }
    return 0;
}
