// The application library of the thread tests: the probe applications and the entry functions
// that application threads call.
#include "probe_machine.h"

extern "C" {

// Runs ProbeA and ProbeB on the thread until it is told to end. Like any entry function it
// starts by resetting the thread's context (marking its event pool free); the host set only the
// context's threadId.
__attribute__((visibility("default"))) void ProbeMain(SME_ENGINE_CONTEXT_T *pContext) {
    SmeInitEngine(pContext);
    ActivateProbes();
    TheProbeLog()->Add("main runs");
    SmeRun();
    DeactivateProbes();
    TheProbeLog()->Add("main ends");
}

// The same for a child thread, with ProbeC.
__attribute__((visibility("default"))) void ProbeChild(SME_ENGINE_CONTEXT_T *pContext) {
    SmeInitEngine(pContext);
    SmeActivateApp(SME_APP(ProbeC), nullptr);
    TheProbeLog()->Add("child runs");
    SmeRun();
    SmeDeactivateApp(SME_APP(ProbeC));
    TheProbeLog()->Add("child ends");
}

} // extern "C"
