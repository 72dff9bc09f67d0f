/*
 * thermostat: the heater controller whose state machine make-machine built with velmora.
 * Plays a fixed morning of events and prints every state change.
 */
#include <stdio.h>

#include "Events.h"
#include "Thermostat.h"
#include "sme.h"

/* Feeds the state machine one event at a time: each is created, dispatched and deleted before the
   next is made. State changes are printed by ShowStateChange, hooked in before activation, while
   main itself prints the starting state. */
SME_APP_DEC(Thermostat);

static const char *const kStateNames[] = {"Thermostat", "Idle", "Heating", "Warmup", "Steady", "Fault"};
/* Indexed by event id. The ids start at EV_COLD = 1, hence the empty name in slot 0. */
static const char *const kEventNames[] = {"", "EV_COLD", "EV_WARM", "EV_TICK", "EV_FAULT", "EV_RESET"};

static void ShowStateChange(int origin, SME_EVENT_T *pEvent, SME_APP_T *pApp, SME_STATE_T newState) {
    static SME_STATE_T shown = SME_INVALID_STATE;
    (void)origin;
    (void)pApp;
    /* Fault is the last state, so the range check keeps the index inside kStateNames; a repeated
       state prints nothing. */
    if (newState == shown || newState < 0 || newState > Fault) return;
    printf("%-8s -> %s\n", kEventNames[pEvent->eventId], kStateNames[newState]);
    shown = newState;
}

int main(void) {
    static SME_ENGINE_CONTEXT_T context;
    static const int morning[] = {EV_COLD, EV_TICK, EV_TICK, EV_WARM, EV_COLD, EV_FAULT, EV_RESET};
    size_t i;

    SmeInitEngine(&context);
    SmeSetOnEventHandleHook(ShowStateChange);
    SmeActivateApp(SME_APP(Thermostat), NULL);
    printf("starts in %s\n", kStateNames[SME_APP(Thermostat)->currentState]);
    for (i = 0; i < sizeof morning / sizeof morning[0]; ++i) {
        SME_EVENT_T *event = SmeCreateIntEvent(morning[i], 0, 0, 0, SME_APP(Thermostat));
        SmeDispatchEvent(event, SME_APP(Thermostat));
        SmeDeleteEvent(event);
    }
    SmeDeactivateApp(SME_APP(Thermostat));
    return 0;
}
