// A program on the engine that never starts tracking: it runs an application through a few
// state changes (which the debug builds report) and exits, unloading the engine. The tracking
// tests run it to see what such a program leaves in the per-user folder, and that its exit
// ends a tracking window that runs elsewhere.
#include "rich_machine.h"

int main() {
    static SME_ENGINE_CONTEXT_T context;
    if (SmeInitEngine(&context) == 0) return 1;
    SME_APP_T *pApp = SME_APP(Rich);
    if (SmeActivateApp(pApp, nullptr) == 0) return 2;
    SME_EVENT_T *pEvent = SmeCreateIntEvent(EV_TO_TOP, 0, 0, 0, nullptr);
    const int handled = SmeDispatchEvent(pEvent, pApp);
    SmeDeleteEvent(pEvent);
    if (handled == 0) return 3;
    return SmeDeactivateApp(pApp) ? 0 : 4;
}
