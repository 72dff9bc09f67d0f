/*
 * crossing: a pedestrian crossing controller run on the engine.
 *
 * Reads a script of external events (one event name per line, optionally followed by a
 * repeat count; "#" starts a comment) from the file given as argument, or plays a built-in day
 * without one, and prints every state change of the controller.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "sme.h"
#include "Crossing.h"
#include "Events.h"

SME_APP_DEC(Crossing);

static const char *const kStateNames[] = {"Crossing", "Operating", "Vehicles", "Green",  "Yellow",
                                          "Pedestrians", "Walk",   "Flash",    "OutOfOrder"};

static const struct {
    const char *name;
    int id;
} kEvents[] = {{"EV_TICK", EV_TICK},       {"EV_BUTTON", EV_BUTTON}, {"EV_FAULT", EV_FAULT},
               {"EV_REPAIRED", EV_REPAIRED}, {"EV_TIMEOUT", EV_TIMEOUT}};

static const char kBuiltInDay[] =
    "EV_TICK 3\nEV_BUTTON\nEV_TICK 6\nEV_TICK 4\nEV_TICK 2\n"
    "EV_TICK 7\nEV_BUTTON\nEV_TICK 3\nEV_FAULT\nEV_TICK 2\nEV_BUTTON\nEV_REPAIRED\nEV_TICK 2\n";

static const char *EventName(int id)
{
    size_t i;
    for (i = 0; i < sizeof kEvents / sizeof kEvents[0]; ++i)
        if (kEvents[i].id == id) return kEvents[i].name;
    return "?";
}

static int EventId(const char *name)
{
    size_t i;
    for (i = 0; i < sizeof kEvents / sizeof kEvents[0]; ++i)
        if (strcmp(kEvents[i].name, name) == 0) return kEvents[i].id;
    return SME_EVENT_INVALID;
}

/* "Vehicles.Green": the state's path below the application. */
static void StatePath(const SME_APP_T *pApp, SME_STATE_T state, char *out, size_t size)
{
    const char *parts[SME_MAX_STATE_TREE_DEPTH + 1];
    int count = 0;
    while (state > 0 && count <= SME_MAX_STATE_TREE_DEPTH) {
        parts[count++] = kStateNames[state];
        state = pApp->stateTable[state].parent;
    }
    out[0] = '\0';
    if (count == 0) snprintf(out, size, "%s", kStateNames[0]);
    while (count-- > 0) {
        strncat(out, parts[count], size - strlen(out) - 1);
        if (count > 0) strncat(out, ".", size - strlen(out) - 1);
    }
}

/* ---- The script as the thread's source of external events ----------------------------- */

static FILE *g_script;
static int g_repeatId = SME_EVENT_INVALID;
static int g_repeatLeft;
static int g_clock;
static SME_STATE_T g_shownState = SME_INVALID_STATE;

static int NextScriptedId(void)
{
    char line[256];
    while (g_repeatLeft == 0) {
        char name[64];
        int count = 1;
        char *hash;
        if (!fgets(line, sizeof line, g_script)) return SME_EVENT_INVALID;
        if ((hash = strchr(line, '#')) != NULL) *hash = '\0';
        if (sscanf(line, "%63s %d", name, &count) < 1) continue;
        g_repeatId = EventId(name);
        if (g_repeatId == SME_EVENT_INVALID || count < 1) {
            fprintf(stderr, "crossing: unknown event or count in script line: %s\n", line);
            exit(2);
        }
        g_repeatLeft = count;
    }
    --g_repeatLeft;
    return g_repeatId;
}

static SME_EVENT_T *GetScriptedEvent(void)
{
    int id = NextScriptedId();
    if (id == SME_EVENT_INVALID) return NULL; /* end of the script ends the run loop */
    if (id == EV_TICK) ++g_clock;
    return SmeCreateIntEvent(id, (unsigned long)g_clock, 0, 1, NULL);
}

static void ReleaseScriptedEvent(SME_EVENT_T *pEvent)
{
    (void)pEvent; /* integer events carry nothing to release */
}

static void ShowStateChange(int origin, SME_EVENT_T *pEvent, SME_APP_T *pApp, SME_STATE_T newState)
{
    char from[256], to[256];
    (void)origin;
    if (newState == g_shownState) return;
    StatePath(pApp, g_shownState, from, sizeof from);
    StatePath(pApp, newState, to, sizeof to);
    printf("[t=%3d] %s: %s -> %s (%s)\n", g_clock, pApp->appName, from, to, EventName(pEvent->eventId));
    g_shownState = newState;
}

int main(int argc, char **argv)
{
    static SME_ENGINE_CONTEXT_T context;
    char where[256];

    g_script = argc > 1 ? fopen(argv[1], "r") : fmemopen((void *)kBuiltInDay, strlen(kBuiltInDay), "r");
    if (g_script == NULL) {
        fprintf(stderr, "crossing: cannot read %s\n", argc > 1 ? argv[1] : "the built-in day");
        return 1;
    }

    SmeInitEngine(&context);
    SmeSetExtEventOprProc(GetScriptedEvent, ReleaseScriptedEvent, NULL);
    SmeSetOnEventHandleHook(ShowStateChange);

    SmeActivateApp(SME_APP(Crossing), NULL);
    g_shownState = SME_APP(Crossing)->currentState;
    StatePath(SME_APP(Crossing), g_shownState, where, sizeof where);
    printf("[t=%3d] Crossing starts in %s\n", g_clock, where);

    SmeRun();

    SmeDeactivateApp(SME_APP(Crossing));
    printf("[t=%3d] Crossing stopped\n", g_clock);
    fclose(g_script);
    return 0;
}
