// The engine (the release library) running the generated Bench machine. Events that the peers
// process as objects made by the caller are dispatched here as event records prepared before
// timing; the posted case goes through the run loop, which creates each external event, drains
// what its entry functions post and deletes both.
#include <array>
#include <cstdio>
#include <cstdlib>

#include "Bench.h"
#include "bench_cases.h"
#include "bench_events.h"
#include "call_trace.h"
#include "machine.h"
#include "sme.h"
#include "tree_shape.h"

using namespace bench;

extern "C" {

int BenchEntry(SME_APP_T *pApp, SME_EVENT_T *) {
    ReportEntry(pApp->currentState);
    return 0;
}

int BenchLeafEntry(SME_APP_T *pApp, SME_EVENT_T *pEvent) {
    ReportEntry(pApp->currentState);
    if (pEvent && (pEvent->eventId == EV_PostNext || pEvent->eventId == EV_PostPrev))
        SmePostEvent(SmeCreateIntEvent(EV_Posted, 0, 0, 0, pApp));
    return 0;
}

int BenchExit(SME_APP_T *pApp, SME_EVENT_T *) {
    ReportExit(pApp->currentState);
    return 0;
}

int BenchAction(SME_APP_T *, SME_EVENT_T *pEvent) {
    ReportAction(pEvent->eventId);
    return 0;
}

} // extern "C"

SME_APP_DEC(Bench);

namespace {

static_assert(Bench_MaxState == kStateCount, "Bench.cpp was generated for another tree");

// The run loop's external events come from the array being run.
const int *g_nextEvent = nullptr;
const int *g_endOfEvents = nullptr;

SME_EVENT_T *NextEventOfArray() {
    if (g_nextEvent == g_endOfEvents) return nullptr;
    return SmeCreateIntEvent(*g_nextEvent++, 0, 0, 0, SME_APP(Bench));
}

void ReleaseNothing(SME_EVENT_T *) {}

[[noreturn]] void Fail(const char *what) {
    std::fprintf(stderr, "engine machine: %s\n", what);
    std::exit(1);
}

class EngineMachine final : public Machine {
public:
    EngineMachine() {
        if (!SmeInitEngine(&context_)) Fail("SmeInitEngine failed");
        CheckTables();
    }

    const char *Name() const override { return "engine"; }

    void Start() override {
        if (!SmeActivateApp(SME_APP(Bench), nullptr)) Fail("cannot activate Bench");
    }

    void Stop() override {
        if (!SmeDeactivateApp(SME_APP(Bench))) Fail("cannot deactivate Bench");
    }

    void Prepare(const BenchCase &benchCase) override {
        for (SME_EVENT_T *&pEvent : prepared_) {
            if (pEvent) SmeDeleteEvent(pEvent);
            pEvent = nullptr;
        }
        useRunLoop_ = benchCase.posts;
        if (useRunLoop_) {
            SmeSetExtEventOprProc(NextEventOfArray, ReleaseNothing, nullptr);
            return;
        }
        for (int eventId : benchCase.events) {
            prepared_[eventId] = SmeCreateIntEvent(eventId, 0, 0, 0, SME_APP(Bench));
            if (prepared_[eventId] == nullptr) Fail("the event pool is exhausted");
        }
    }

    void Run(const int *events, size_t count) override {
        if (useRunLoop_) {
            g_nextEvent = events;
            g_endOfEvents = events + count;
            SmeRun();
            return;
        }
        SME_APP_T *pApp = SME_APP(Bench);
        for (size_t i = 0; i < count; ++i) SmeDispatchEvent(prepared_[events[i]], pApp);
    }

private:
    // The generated tables must describe the shape the peers are built from.
    static void CheckTables() {
        const SME_STATE_TREE_ENTRY_T *tree = SME_APP(Bench)->stateTable;
        for (int s = 0; s < kStateCount; ++s)
            if (tree[s].parent != Parent(s) || tree[s].defaultChild != DefaultChild(s))
                Fail("Bench.cpp does not match tree_shape.h; run gen_engine_machine.py");
    }

    SME_ENGINE_CONTEXT_T context_{};
    std::array<SME_EVENT_T *, EV_COUNT> prepared_{};
    bool useRunLoop_ = false;
};

} // namespace

std::unique_ptr<Machine> bench::MakeEngineMachine() { return std::make_unique<EngineMachine>(); }
