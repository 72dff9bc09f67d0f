// Applications: activation, deactivation and the focus.
#include "internal.h"
#include "table_check.h"

using namespace kelvane;

namespace {

// currentState doubles as the active flag; there is no separate one.
bool IsActive(const SME_APP_T *pApp) {
    return pApp->currentState != SME_INVALID_STATE;
}

// Entry and exit functions called from here get a null event, so they must not read it.
void CallStateFunction(SME_APP_T *pApp, SME_STATE_T state, int row) {
    SME_ACTION_FN fn = pApp->stateTable[state].handlers[row].action;
    if (fn) fn(pApp, nullptr);
}

bool HasActiveChild(const SME_ENGINE_CONTEXT_T *pContext, const SME_APP_T *pApp) {
    for (const SME_APP_T *p = pContext->activeApps; p; p = p->nextActive)
        if (p->parentApp == pApp) return true;
    return false;
}

void UnlinkActive(SME_ENGINE_CONTEXT_T *pContext, SME_APP_T *pApp) {
    // Walking the links instead of the records lets the head be removed like any other entry.
    for (SME_APP_T **link = &pContext->activeApps; *link; link = &(*link)->nextActive) {
        if (*link == pApp) {
            *link = pApp->nextActive;
            return;
        }
    }
}

// Sends one focus event straight to pApp. Returns false when the pool had no event for it.
bool DispatchFocusEvent(int eventId, SME_APP_T *pApp) {
    // The event bypasses the queue, so its handlers have run before this returns.
    SME_EVENT_T *pEvent = SmeCreateIntEvent(eventId, 0, 0, 0, pApp);
    if (pEvent == nullptr) return false;
    SmeDispatchEvent(pEvent, pApp);
    SmeDeleteEvent(pEvent);
    return true;
}

} // namespace

extern "C" {

SME_API int SmeActivateApp(SME_APP_T *pApp, SME_APP_T *pParentApp) {
    SME_ENGINE_CONTEXT_T *pContext = CurrentContext();
    if (pContext == nullptr || pApp == nullptr || IsActive(pApp)) return 0;
    // Both checks come before the first change, so a refused application stays inactive and
    // unlinked.
    if (!CheckChainToRoot(pApp, 0) || !CheckDefaultDescent(pApp, 0)) return 0;

    pApp->parentApp = pParentApp;
    pApp->nextActive = pContext->activeApps;
    pContext->activeApps = pApp;

    SME_STATE_T state = 0;
    // Set before the entry function runs, so that function already sees the state being entered.
    // The loop below does the same for each default child.
    pApp->currentState = state;
    CallStateFunction(pApp, state, 0);
    while (pApp->stateTable[state].defaultChild != SME_INVALID_STATE) {
        state = pApp->stateTable[state].defaultChild;
        pApp->currentState = state;
        CallStateFunction(pApp, state, 0);
    }

    // Events posted by the entry functions go where the focus still is.
    DrainQueue(pContext);
    SmeSetFocus(pApp);
    // Reads currentState again, since queued events or the focus handler may have moved the
    // application on.
    ReportStateChange(nullptr, pApp, pApp->currentState);
    return 1;
}

SME_API int SmeDeactivateApp(SME_APP_T *pApp) {
    SME_ENGINE_CONTEXT_T *pContext = CurrentContext();
    if (pContext == nullptr || pApp == nullptr || !IsActive(pApp)) return 0;
    // An active child still points to this application as its parent and hands the focus back to
    // it.
    if (HasActiveChild(pContext, pApp)) return 0;
    if (!CheckChainToRoot(pApp, pApp->currentState)) return 0;

    UnlinkActive(pContext, pApp);
    if (pContext->focusApp == pApp) {
        // The application still rests in its states when it learns that it lost the focus.
        if (pApp->parentApp)
            SmeSetFocus(pApp->parentApp);
        else
            pContext->focusApp = nullptr;
    }

    // Read only after the focus change, whose handler may have changed the state.
    SME_STATE_T state = pApp->currentState;
    // Exits run from the current state up to the root, whose parent of -1 ends the loop.
    do {
        CallStateFunction(pApp, state, 1);
        state = pApp->stateTable[state].parent;
        pApp->currentState = state;
    } while (state != SME_INVALID_STATE);

    pApp->currentState = SME_INVALID_STATE;
    pApp->nextActive = nullptr;
    pApp->parentApp = nullptr;
    // Events posted by the exit functions are handled once the application is already inactive.
    DrainQueue(pContext);
    ReportStateChange(nullptr, pApp, SME_INVALID_STATE);
    return 1;
}

SME_API int SmeSetFocus(SME_APP_T *pApp) {
    SME_ENGINE_CONTEXT_T *pContext = CurrentContext();
    if (pContext == nullptr || pApp == nullptr) return 0;
    // If the pool is empty, the focus stays where it was. Setting the focus to its present owner
    // sends that application both events.
    if (pContext->focusApp && !DispatchFocusEvent(SME_EVENT_FOCUS_LOST, pContext->focusApp)) return 0;
    DispatchFocusEvent(SME_EVENT_FOCUS_GAINED, pApp); // without a free event the focus moves silently
    pContext->focusApp = pApp;
    return 1;
}

} // extern "C"
