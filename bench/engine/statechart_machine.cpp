// Boost.Statechart peer: one state type per state of the tree, nested as contexts; entry in the
// constructor, exit in exit(). Leaves hold their own handlers; transition actions are members of
// the machine, the one context that no transition leaves. A leaf entered by a posting event
// posts Posted, which Statechart processes once the current event is done.
#include <type_traits>

#include <boost/mpl/list.hpp>
#include <boost/statechart/custom_reaction.hpp>
#include <boost/statechart/event.hpp>
#include <boost/statechart/in_state_reaction.hpp>
#include <boost/statechart/simple_state.hpp>
#include <boost/statechart/state.hpp>
#include <boost/statechart/state_machine.hpp>
#include <boost/statechart/transition.hpp>

#include "bench_events.h"
#include "call_trace.h"
#include "machine.h"
#include "tree_shape.h"

using namespace bench;

namespace {

namespace sc = boost::statechart;
namespace mpl = boost::mpl;

#define BENCH_SC_EVENT(name, id)                                                                             \
    struct name : sc::event<name> {                                                                          \
        static constexpr int kId = id;                                                                       \
    };
BENCH_EVENTS(BENCH_SC_EVENT)
#undef BENCH_SC_EVENT

template <int Id, int L = Level(Id)> struct State;

struct Chart : sc::state_machine<Chart, State<Child(0, 0)>> {
    // One overload per event (a member template's address as a template argument would not be
    // instantiated here).
#define BENCH_SC_ACTION(name, id)                                                                            \
    void Act(const name &) {                                                                                 \
        ReportAction(id);                                                                                    \
    }
    BENCH_EVENTS(BENCH_SC_ACTION)
#undef BENCH_SC_ACTION
};

template <int Id> using ContextOf = std::conditional_t<Parent(Id) == 0, Chart, State<Parent(Id)>>;

template <int Id> struct State<Id, kLevels> : sc::state<State<Id>, ContextOf<Id>> {
    using Base = sc::state<State<Id>, ContextOf<Id>>;

    explicit State(typename Base::my_context context) : Base(context) {
        ReportEntry(Id);
        const sc::event_base *trigger = this->triggering_event();
        if (trigger && (trigger->dynamic_type() == PostNext::static_type() ||
                        trigger->dynamic_type() == PostPrev::static_type()))
            this->post_event(Posted());
    }
    void exit() { ReportExit(Id); }

    template <class Event> void Act(const Event &) { ReportAction(Event::kId); }

    template <class Event, int Target> using To = sc::transition<Event, State<Target>, Chart, &Chart::Act>;
    template <class Event> using Internal = sc::in_state_reaction<Event, State, &State::Act<Event>>;

    typedef mpl::list<Internal<IntA>, Internal<IntB>, To<SibNext, Sibling(Id, 1)>,
                      To<SibPrev, Sibling(Id, 2)>, To<AcrossNext, TopLevelAcross(Id, 1)>,
                      To<AcrossPrev, TopLevelAcross(Id, 2)>, To<PostNext, Sibling(Id, 1)>,
                      To<PostPrev, Sibling(Id, 2)>, Internal<Posted>>
        reactions;
};

// The inner initial state goes in a one-element list (one region): a bare template-id would be
// instantiated while its own context is still incomplete.
template <int Id, int L>
struct State : sc::simple_state<State<Id>, ContextOf<Id>, mpl::list<State<Child(Id, 0)>>> {
    State() { ReportEntry(Id); }
    void exit() { ReportExit(Id); }

    template <class Event> void Act(const Event &) { ReportAction(Event::kId); }
    template <class Event> using Internal = sc::in_state_reaction<Event, State, &State::Act<Event>>;

    // Only the top-level states handle events of their own.
    typedef std::conditional_t<L == 1, mpl::list<Internal<UpA>, Internal<UpB>>, mpl::list<>> reactions;
};

class StatechartMachine final : public Machine {
  public:
    const char *Name() const override { return "Boost.Statechart"; }
    void Start() override { chart_.initiate(); }
    void Stop() override { chart_.terminate(); }

    void Run(const int *events, size_t count) override {
        for (size_t i = 0; i < count; ++i) {
            switch (events[i]) {
#define BENCH_SC_CASE(name, id)                                                                              \
    case id:                                                                                                 \
        chart_.process_event(name());                                                                        \
        break;
                BENCH_EVENTS(BENCH_SC_CASE)
#undef BENCH_SC_CASE
            }
        }
    }

  private:
    Chart chart_;
};

} // namespace

std::unique_ptr<Machine> bench::MakeStatechartMachine() {
    return std::make_unique<StatechartMachine>();
}
