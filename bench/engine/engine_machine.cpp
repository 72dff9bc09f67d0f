// The engine (the release library) running the generated Bench machine, or tables built at run
// time. With dispatch delivery, events that the peers process as objects made by the caller are
// dispatched as event records prepared before timing (kept by the machine, as a caller may), and the posted
// case goes through the run loop, which creates each external event, drains what its entry functions post and
// deletes both. The other deliveries run every case through SmeRun: events fetched through the external-event
// procedure, or created and posted by the caller.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "Bench.h"
#include "bench_cases.h"
#include "bench_events.h"
#include "call_trace.h"
#include "runtime_machines.h"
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

[[noreturn]] void Fail(const char *what) {
    std::fprintf(stderr, "engine machine: %s\n", what);
    std::exit(1);
}

// One engine context serves every engine machine of the thread; each has its own application
// record over its tables.
SME_ENGINE_CONTEXT_T &Context() {
    static SME_ENGINE_CONTEXT_T context{};
    static const bool initialised = SmeInitEngine(&context) != 0;
    if (!initialised) Fail("SmeInitEngine failed");
    return context;
}

// The run loop's external events come from the array being run.
const int *g_nextEvent = nullptr;
const int *g_endOfEvents = nullptr;
SME_APP_T *g_runApp = nullptr;

SME_EVENT_T *NextEventOfArray() {
    if (g_nextEvent == g_endOfEvents) return nullptr;
    return SmeCreateIntEvent(*g_nextEvent++, 0, 0, 0, g_runApp);
}

SME_EVENT_T *NoExternalEvent() {
    return nullptr;
}

void ReleaseNothing(SME_EVENT_T *) {}

// An event record as SmeCreateIntEvent fills it, kept by the caller instead of the pool (which
// holds 8 and is shared by every engine machine of the thread).
SME_EVENT_T PreparedEvent(int eventId, SME_APP_T *pApp) {
    SME_EVENT_T event{};
    event.eventId = eventId;
    event.destApp = pApp;
    event.origin = SME_EVENT_ORIGIN_INTERNAL;
    event.dataFormat = SME_EVENT_DATA_FORMAT_INT;
    return event;
}

class EngineMachine final : public Machine {
  public:
    EngineMachine(Delivery delivery, const char *name, const SME_STATE_TREE_ENTRY_T *tree)
        : delivery_(delivery), name_(name) {
        Context();
        if (tree == nullptr) {
            tree = SME_APP(Bench)->stateTable;
            CheckTables(tree);
        }
        app_.appName = name;
        app_.stateTable = tree;
        app_.currentState = SME_INVALID_STATE;
    }

    const char *Name() const override { return name_; }

    void Start() override {
        if (!SmeActivateApp(&app_, nullptr)) Fail("cannot activate the machine");
    }

    void Stop() override {
        if (!SmeDeactivateApp(&app_)) Fail("cannot deactivate the machine");
    }

    void Prepare(const BenchCase &benchCase) override {
        useRunLoop_ = delivery_ == Delivery::kRun || (delivery_ == Delivery::kDispatch && benchCase.posts);
        if (delivery_ == Delivery::kPost) {
            SmeSetExtEventOprProc(NoExternalEvent, ReleaseNothing, nullptr);
            return;
        }
        if (useRunLoop_) {
            SmeSetExtEventOprProc(NextEventOfArray, ReleaseNothing, nullptr);
            return;
        }
        for (int eventId : benchCase.events)
            prepared_[eventId] = PreparedEvent(eventId, &app_);
    }

    void Run(const int *events, size_t count) override {
        if (delivery_ == Delivery::kPost) {
            for (size_t i = 0; i < count; ++i) {
                SmePostEvent(SmeCreateIntEvent(events[i], 0, 0, 0, &app_));
                SmeRun();
            }
            return;
        }
        if (useRunLoop_) {
            g_nextEvent = events;
            g_endOfEvents = events + count;
            g_runApp = &app_;
            SmeRun();
            return;
        }
        for (size_t i = 0; i < count; ++i)
            SmeDispatchEvent(&prepared_[events[i]], &app_);
    }

  private:
    // The generated tables must describe the shape the peers are built from.
    static void CheckTables(const SME_STATE_TREE_ENTRY_T *tree) {
        for (int s = 0; s < kStateCount; ++s)
            if (tree[s].parent != Parent(s) || tree[s].defaultChild != DefaultChild(s))
                Fail("Bench.cpp does not match tree_shape.h; run gen_engine_machine.py");
    }

    Delivery delivery_;
    const char *name_;
    SME_APP_T app_{};
    std::array<SME_EVENT_T, EV_COUNT> prepared_{};
    bool useRunLoop_ = false;
};

// Tables made at run time live as long as the process.
struct OwnedTables {
    std::vector<std::vector<SME_HANDLER_ENTRY_T>> rows;
    std::vector<SME_STATE_TREE_ENTRY_T> tree;
};
std::deque<OwnedTables> g_ownedTables;

} // namespace

const SME_STATE_TREE_ENTRY_T *bench::MakeEngineTables(const TreeDescription &description) {
    OwnedTables &tables = g_ownedTables.emplace_back();
    tables.rows.resize(description.Size());
    for (int s = 0; s < description.Size(); ++s) {
        std::vector<SME_HANDLER_ENTRY_T> &row = tables.rows[s];
        row.push_back({0, description.IsLeaf(s) ? BenchLeafEntry : BenchEntry, SME_INVALID_STATE});
        row.push_back({0, BenchExit, SME_INVALID_STATE});
        for (auto [eventId, target] : description.handlers[s])
            row.push_back({eventId, BenchAction, target == kInternalTarget ? SME_INTERNAL_TRAN : target});
        row.push_back({SME_EVENT_INVALID, nullptr, SME_INVALID_STATE});
    }
    for (int s = 0; s < description.Size(); ++s)
        tables.tree.push_back({tables.rows[s].data(), static_cast<SME_STATE_T>(s), description.parent[s],
                               description.defaultChild[s]});
    return tables.tree.data();
}

std::unique_ptr<Machine> bench::MakeEngineMachine(Delivery delivery, const char *name,
                                                  const SME_STATE_TREE_ENTRY_T *tree) {
    return std::make_unique<EngineMachine>(delivery, name, tree);
}

SME_ENGINE_CONTEXT_T &bench::EngineContext() {
    return Context();
}
