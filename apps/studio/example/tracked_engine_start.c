/*
 * The crossing example as a program to debug in the Studio: the example's own sources, linked
 * with the engine's debug library, and state tracking switched on as its engine starts (the
 * example leaves tracking off). The link wraps the example's call of SmeInitEngine
 * (-Wl,--wrap=SmeInitEngine), so the example's sources stay as they are.
 */
#include "sme.h"

int __real_SmeInitEngine(SME_ENGINE_CONTEXT_T *pContext);

int __wrap_SmeInitEngine(SME_ENGINE_CONTEXT_T *pContext) {
    int started = __real_SmeInitEngine(pContext);
    SmeEnableStateTracking(1, 0);
    return started;
}
