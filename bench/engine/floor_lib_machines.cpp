// The machines of floor_lib: the interface floor and the run-loop floor on tables built from a
// TreeDescription, and the plain reading of the engine's rules on the engine's own tables.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_cases.h"
#include "bench_events.h"
#include "call_trace.h"
#include "floorlib/floor_api.h"
#include "runtime_machines.h"

SME_APP_DEC(Bench);

namespace bench {

namespace {

[[noreturn]] void Fail(const char *what) {
    std::fprintf(stderr, "floor machine: %s\n", what);
    std::exit(1);
}

// The context is shared by all machines here, but the static initialiser runs once and binds only
// the thread that makes the first call. The machines therefore have to be built and run on that
// thread.
FLR_CONTEXT_T &FloorContext() {
    static FLR_CONTEXT_T context{};
    static const bool initialised = FlrInitContext(&context) != 0;
    if (!initialised) Fail("FlrInitContext failed");
    return context;
}

void FloorEntry(FLR_APP_T *app, FLR_EVENT_T *) {
    ReportEntry(app->current);
}
void FloorExit(FLR_APP_T *app, FLR_EVENT_T *) {
    ReportExit(app->current);
}
void FloorAction(FLR_APP_T *, FLR_EVENT_T *event) {
    ReportAction(event->eventId);
}
// The event is null while FlrStart enters the default chain, so starting a machine posts nothing.
// A posted event only joins the queue here; it is delivered after the transition that is entering
// this leaf has finished.
void FloorLeafEntry(FLR_APP_T *app, FLR_EVENT_T *event) {
    ReportEntry(app->current);
    if (event && (event->eventId == EV_PostNext || event->eventId == EV_PostPrev))
        FlrPostEvent(FlrCreateEvent(EV_Posted, app));
}

// The external-event procedure takes no arguments, so Run passes it the array and the app through
// these globals.
const int *g_nextEvent = nullptr;
const int *g_endOfEvents = nullptr;
FLR_APP_T *g_runApp = nullptr;

// Returning null at the end of the array is what makes FlrRun return.
FLR_EVENT_T *NextEventOfArray() {
    if (g_nextEvent == g_endOfEvents) return nullptr;
    return FlrCreateEvent(*g_nextEvent++, g_runApp);
}

// FlrRun does nothing without a procedure, so post delivery installs this one: the loop drains the
// queue, is told there is no more, and returns.
FLR_EVENT_T *NoExternalEvent() {
    return nullptr;
}

class InterfaceFloorMachine final : public Machine {
  public:
    InterfaceFloorMachine(Delivery delivery, const char *name, const TreeDescription &description)
        : delivery_(delivery), name_(name) {
        FloorContext();
        const int states = description.Size();
        // Every cell starts as FLR_NO_HANDLER so that the search climbs to the parent; a zero in
        // next would instead mean a transition to the root. With EV_COUNT 14, state 2 and event 5
        // share cell 2 * 14 + 5 = 33.
        handlers_.assign(static_cast<size_t>(states) * EV_COUNT, FLR_HANDLER_T{nullptr, FLR_NO_HANDLER});
        for (int s = 0; s < states; ++s) {
            parent_.push_back(description.parent[s]);
            defaultChild_.push_back(description.defaultChild[s]);
            entry_.push_back(description.IsLeaf(s) ? FloorLeafEntry : FloorEntry);
            exit_.push_back(FloorExit);
            for (auto [eventId, target] : description.handlers[s])
                handlers_[static_cast<size_t>(s) * EV_COUNT + eventId] = {
                    FloorAction, target == kInternalTarget ? FLR_INTERNAL : target};
        }
        // These pointers lead into the vectors, so they are taken once the vectors are full;
        // growing one later, or copying this object, would leave the tables pointing at the wrong
        // storage.
        machine_ = {states,        EV_COUNT,    handlers_.data(), parent_.data(), defaultChild_.data(),
                    entry_.data(), exit_.data()};
        app_ = {&machine_, FLR_NO_STATE};
    }

    const char *Name() const override { return name_; }
    void Start() override {
        if (!FlrStart(&app_)) Fail("cannot start");
    }
    void Stop() override {
        if (!FlrStop(&app_)) Fail("cannot stop");
    }

    void Prepare(const BenchCase &benchCase) override {
        // FlrDispatchEvent never touches the queue, so a case whose entry functions post needs the
        // run loop even under dispatch delivery.
        useRunLoop_ = delivery_ == Delivery::kRun || (delivery_ == Delivery::kDispatch && benchCase.posts);
        if (delivery_ == Delivery::kPost) {
            FlrSetExtEventProc(NoExternalEvent);
            return;
        }
        if (useRunLoop_) {
            FlrSetExtEventProc(NextEventOfArray);
            return;
        }
        // Records are indexed by event id and can be dispatched repeatedly, since dispatch does
        // not write to them. Run may only use ids listed in the case.
        for (int eventId : benchCase.events)
            prepared_[eventId] = {eventId, nullptr, &app_};
    }

    void Run(const int *events, size_t count) override {
        if (delivery_ == Delivery::kPost) {
            for (size_t i = 0; i < count; ++i) {
                // Running the loop after each post returns the record to the pool of 8 before the
                // next one is created.
                FlrPostEvent(FlrCreateEvent(events[i], &app_));
                FlrRun();
            }
            return;
        }
        if (useRunLoop_) {
            g_nextEvent = events;
            g_endOfEvents = events + count;
            g_runApp = &app_;
            FlrRun();
            return;
        }
        for (size_t i = 0; i < count; ++i)
            FlrDispatchEvent(&prepared_[events[i]], &app_);
    }

  private:
    Delivery delivery_;
    const char *name_;
    std::vector<FLR_HANDLER_T> handlers_;
    std::vector<int16_t> parent_, defaultChild_;
    std::vector<FLR_FN> entry_, exit_;
    FLR_MACHINE_T machine_{};
    FLR_APP_T app_{};
    std::array<FLR_EVENT_T, EV_COUNT> prepared_{};
    bool useRunLoop_ = false;
};

// The plain reading dispatches engine event records on the engine's tables; what the entry
// functions post goes to the engine's queue (they call the engine), which it drains itself.
class PlainMachine final : public Machine {
  public:
    // Both contexts are needed: FlrPlainDispatchEvent returns 0 without a floor context, and Drain
    // reads the engine's queue.
    PlainMachine(const char *name, const SME_STATE_TREE_ENTRY_T *tree) : name_(name) {
        FloorContext();
        EngineContext();
        app_.appName = name;
        app_.stateTable = tree ? tree : SME_APP(Bench)->stateTable;
        app_.currentState = SME_INVALID_STATE;
    }

    const char *Name() const override { return name_; }

    // Enters the root and then its default children by hand. Slot 0 of a state's handlers is its
    // entry function and slot 1 its exit function, which is why the handler search starts at slot
    // 2.
    void Start() override {
        const SME_STATE_TREE_ENTRY_T *tree = app_.stateTable;
        SME_STATE_T state = 0;
        for (;;) {
            app_.currentState = state;
            if (tree[state].handlers[0].action) tree[state].handlers[0].action(&app_, nullptr);
            if (tree[state].defaultChild == SME_INVALID_STATE) break;
            state = tree[state].defaultChild;
        }
    }

    void Stop() override {
        const SME_STATE_TREE_ENTRY_T *tree = app_.stateTable;
        for (SME_STATE_T s = app_.currentState; s != SME_INVALID_STATE; s = tree[s].parent) {
            app_.currentState = s;
            if (tree[s].handlers[1].action) tree[s].handlers[1].action(&app_, nullptr);
        }
        app_.currentState = SME_INVALID_STATE;
    }

    void Prepare(const BenchCase &benchCase) override {
        for (int eventId : benchCase.events) {
            prepared_[eventId] = SME_EVENT_T{};
            prepared_[eventId].eventId = eventId;
            prepared_[eventId].destApp = &app_;
        }
        // Cases that post nothing skip the queue check after each event.
        drains_ = benchCase.posts;
    }

    void Run(const int *events, size_t count) override {
        for (size_t i = 0; i < count; ++i) {
            FlrPlainDispatchEvent(&prepared_[events[i]], &app_);
            if (drains_) Drain();
        }
    }

  private:
    static void Drain() {
        SME_ENGINE_CONTEXT_T &context = EngineContext();
        // The head is unlinked before it is dispatched, because its handlers may append further
        // events, which this same loop then delivers.
        while (SME_EVENT_T *pEvent = context.queueHead) {
            context.queueHead = pEvent->next;
            // Without this the tail would still point at a record that is about to be deleted.
            if (context.queueHead == nullptr) context.queueTail = nullptr;
            FlrPlainDispatchEvent(pEvent, pEvent->destApp);
            SmeDeleteEvent(pEvent);
        }
    }

    const char *name_;
    SME_APP_T app_{};
    std::array<SME_EVENT_T, EV_COUNT> prepared_{};
    bool drains_ = false;
};

} // namespace

// The description is read only during construction, but the name is kept as a pointer and must
// outlive the machine.
std::unique_ptr<Machine> MakeInterfaceFloorMachine(Delivery delivery, const char *name,
                                                   const TreeDescription &description) {
    return std::make_unique<InterfaceFloorMachine>(delivery, name, description);
}

// A null tree selects the generated Bench tables; any other tree is used in place and must outlive
// the machine.
std::unique_ptr<Machine> MakePlainMachine(const char *name, const SME_STATE_TREE_ENTRY_T *tree) {
    return std::make_unique<PlainMachine>(name, tree);
}

} // namespace bench
