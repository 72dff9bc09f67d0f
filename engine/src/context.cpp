// Thread binding of the engine context and engine initialisation.
#include "engine_memory.h"
#include "ext_event.h"
#include "internal.h"

namespace kelvane {

// The per-thread slot. It lives as long as the library is loaded, as the engine requires.
// Every engine call reads it, so it uses the initial-exec model: a plain thread-pointer access
// instead of a resolver call. One pointer fits the static TLS space that the loader keeps for
// libraries opened after start-up as well.
constinit thread_local SME_ENGINE_CONTEXT_T *t_context __attribute__((tls_model("initial-exec"))) = nullptr;

SME_ENGINE_CONTEXT_T *ReadSlot() {
    return t_context;
}

// The process-wide getter and setter. Until the first thread initialisation installs them, every
// engine call behaves as on a thread without a context.
std::atomic<ContextGetter> g_getContext{nullptr};

namespace {

void WriteSlot(SME_ENGINE_CONTEXT_T *pContext) {
    t_context = pContext;
}

using ContextSetter = void (*)(SME_ENGINE_CONTEXT_T *);
std::atomic<ContextSetter> g_setContext{nullptr};

// Installs value unless it is installed already, so that threads starting later do not write
// what running threads read. Atomic: any number of threads may start at the same moment.
template <class Procedure> void InstallOnce(std::atomic<Procedure> &accessor, Procedure value) {
    if (accessor.load(std::memory_order_relaxed) != value) accessor.store(value, std::memory_order_relaxed);
}

void ResetContext(SME_ENGINE_CONTEXT_T *pContext) {
    pContext->activeApps = nullptr;
    pContext->focusApp = nullptr;
    pContext->queueHead = nullptr;
    pContext->queueTail = nullptr;
    pContext->onEventCome = nullptr;
    pContext->onEventHandle = nullptr;
    for (SME_EVENT_T &slot : pContext->eventPool)
        slot.eventId = SME_EVENT_INVALID;
    pContext->nextPoolSlot = 0;
}

} // namespace

void InitThread(SME_ENGINE_CONTEXT_T *pContext) {
    // Every thread initialisation installs the same two accessors.
    InstallOnce(g_getContext, ReadSlot);
    InstallOnce(g_setContext, WriteSlot);
    g_setContext.load(std::memory_order_relaxed)(pContext);
    InstallDefaultExtEventProcs(pContext);
    InstallDefaultMemoryProcs();
}

} // namespace kelvane

using namespace kelvane;

extern "C" SME_API int SmeInitEngine(SME_ENGINE_CONTEXT_T *pContext) {
    if (pContext == nullptr) return 0;
    InitThread(pContext);
    ResetContext(pContext);
    ForgetHandlerLookups(); // tables may have been replaced at the same addresses since
    SmeDbgInit();           // releases every block the debug allocator still tracks, process-wide
    return 1;
}
