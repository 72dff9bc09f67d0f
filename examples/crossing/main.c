/*
 * crossing: a pedestrian crossing controller run on the engine.
 *
 * Reads a script of external events (one event name per line, optionally followed by a
 * repeat count; "#" starts a comment) from the file given as argument, or plays a built-in day
 * without one, and prints every state change of the controller. "--help" shows how to call it;
 * a malformed command line or a script that cannot be read ends it with status 2.
 */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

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

static const char kUsage[] =
    "usage: crossing [SCRIPT]\n"
    "  runs the pedestrian crossing controller through the events of SCRIPT, or through a\n"
    "  built-in day without one, and prints every state change\n"
    "  SCRIPT: one event per line, optionally followed by a repeat count (\"EV_TICK 3\");\n"
    "          \"#\" starts a comment; the events are EV_TICK, EV_BUTTON, EV_FAULT, EV_REPAIRED\n"
    "          and EV_TIMEOUT\n";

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

/* ---- The command line ------------------------------------------------------------------ */

enum { kRun = -1, kUsageShown = 0, kBadArguments = 2 };

/* Finds the script's path (NULL for the built-in day) in the arguments; kRun when the program
 * is to run, else the exit status after the usage or the fault was shown. */
static int ReadArguments(int argc, char **argv, const char **path)
{
    int i, options = 1;
    *path = NULL;
    for (i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (options && strcmp(arg, "--") == 0) {
            options = 0;
        } else if (options && (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0)) {
            fputs(kUsage, stdout);
            return kUsageShown;
        } else if (options && arg[0] == '-' && arg[1] != '\0') {
            fprintf(stderr, "crossing: unknown option \"%s\"\n%s", arg, kUsage);
            return kBadArguments;
        } else if (*path != NULL) {
            fprintf(stderr, "crossing: one script at most (\"%s\", then \"%s\")\n%s", *path, arg, kUsage);
            return kBadArguments;
        } else {
            *path = arg;
        }
    }
    return kRun;
}

/* The script to play, or NULL after saying why it cannot be read. A folder opens but reads as
 * nothing, so it is refused here rather than taken for an empty day. */
static FILE *OpenScript(const char *path)
{
    struct stat info;
    FILE *script;
    if (path == NULL) return fmemopen((void *)kBuiltInDay, strlen(kBuiltInDay), "r");
    script = fopen(path, "r");
    if (script == NULL) {
        fprintf(stderr, "crossing: cannot read the script \"%s\": %s\n", path, strerror(errno));
        return NULL;
    }
    if (fstat(fileno(script), &info) == 0 && S_ISDIR(info.st_mode)) {
        fprintf(stderr, "crossing: cannot read the script \"%s\": it is a folder\n", path);
        fclose(script);
        return NULL;
    }
    return script;
}

int main(int argc, char **argv)
{
    static SME_ENGINE_CONTEXT_T context;
    char where[256];
    const char *path;
    const int arguments = ReadArguments(argc, argv, &path);

    if (arguments != kRun) return arguments;
    g_script = OpenScript(path);
    if (g_script == NULL) return kBadArguments;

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
    if (ferror(g_script)) {
        fprintf(stderr, "crossing: the script \"%s\" could not be read to its end\n", path ? path : "");
        fclose(g_script);
        return 1;
    }
    fclose(g_script);
    return 0;
}
