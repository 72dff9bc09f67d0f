// Boost.MSM peer: every composite is a submachine, every leaf a plain state. MSM keeps a
// transition in the table of the machine that holds both its source and its target, so the
// sibling and posting transitions live in the leaves' parent, the top-level states' handlers and
// the transitions across the root in the outermost machine; an event a submachine does not
// handle is offered to the machine around it, which gives the same calls as the engine's search.
#include <type_traits>

#include <boost/msm/back/state_machine.hpp>
#include <boost/msm/front/functor_row.hpp>
#include <boost/msm/front/state_machine_def.hpp>

#include "bench_events.h"
#include "call_trace.h"
#include "machine.h"
#include "tree_shape.h"

using namespace bench;

namespace {

namespace msm = boost::msm;
namespace mpl = boost::mpl;
using msm::front::Internal;
using msm::front::none;
using msm::front::Row;

#define BENCH_MSM_EVENT(name, id)                                                                            \
    struct name {                                                                                            \
        static constexpr int kId = id;                                                                       \
    };
BENCH_EVENTS(BENCH_MSM_EVENT)
#undef BENCH_MSM_EVENT

struct Act {
    template <class Event, class Fsm, class Source, class Target>
    void operator()(const Event &, Fsm &, Source &, Target &) const {
        ReportAction(Event::kId);
    }
};

void PostPosted();

template <int Id> struct Leaf : msm::front::state<> {
    template <class Event, class Fsm> void on_entry(const Event &, Fsm &) {
        ReportEntry(Id);
        if constexpr (std::is_same_v<Event, PostNext> || std::is_same_v<Event, PostPrev>) PostPosted();
    }
    template <class Event, class Fsm> void on_exit(const Event &, Fsm &) { ReportExit(Id); }
    struct internal_transition_table
        : mpl::vector<Internal<IntA, Act, none>, Internal<IntB, Act, none>, Internal<Posted, Act, none>> {};
};

template <int Id> struct CompositeDef;
template <int Id> using Composite = msm::back::state_machine<CompositeDef<Id>>;
template <int Id> using StateOf = std::conditional_t<IsLeaf(Id), Leaf<Id>, Composite<Id>>;

// The rows of a composite's table, by what its children are.
template <int Id, int ChildLevel = Level(Id) + 1> struct RowsOf : mpl::vector<> {};

template <int Id, int K>
using LeafRows = mpl::vector<Row<Leaf<Child(Id, K)>, SibNext, Leaf<Sibling(Child(Id, K), 1)>, Act, none>,
                             Row<Leaf<Child(Id, K)>, SibPrev, Leaf<Sibling(Child(Id, K), 2)>, Act, none>,
                             Row<Leaf<Child(Id, K)>, PostNext, Leaf<Sibling(Child(Id, K), 1)>, Act, none>,
                             Row<Leaf<Child(Id, K)>, PostPrev, Leaf<Sibling(Child(Id, K), 2)>, Act, none>>;

template <int Id>
struct RowsOf<Id, kLevels>
    : mpl::copy<LeafRows<Id, 2>, mpl::back_inserter<typename mpl::copy<
                                     LeafRows<Id, 1>, mpl::back_inserter<LeafRows<Id, 0>>>::type>>::type {};

template <int Id, int K>
using TopLevelRows =
    mpl::vector<Row<Composite<Child(Id, K)>, UpA, none, Act, none>,
                Row<Composite<Child(Id, K)>, UpB, none, Act, none>,
                Row<Composite<Child(Id, K)>, AcrossNext, Composite<Sibling(Child(Id, K), 1)>, Act, none>,
                Row<Composite<Child(Id, K)>, AcrossPrev, Composite<Sibling(Child(Id, K), 2)>, Act, none>>;

template <int Id>
struct RowsOf<Id, 1>
    : mpl::copy<TopLevelRows<Id, 2>,
                mpl::back_inserter<typename mpl::copy<TopLevelRows<Id, 1>,
                                                      mpl::back_inserter<TopLevelRows<Id, 0>>>::type>>::type {
};

template <int Id> struct CompositeDef : msm::front::state_machine_def<CompositeDef<Id>> {
    typedef int no_exception_thrown;
    typedef StateOf<Child(Id, 0)> initial_state;
    typedef RowsOf<Id> transition_table;

    template <class Event, class Fsm> void on_entry(const Event &, Fsm &) { ReportEntry(Id); }
    template <class Event, class Fsm> void on_exit(const Event &, Fsm &) { ReportExit(Id); }
    template <class Fsm, class Event> void no_transition(const Event &, Fsm &, int) {}
};

using Top = Composite<0>;
Top *g_top = nullptr;

void PostPosted() {
    g_top->process_event(Posted{});
} // queued until the current event is done

class MsmMachine final : public Machine {
  public:
    MsmMachine() { g_top = &top_; }
    const char *Name() const override { return "Boost.MSM"; }
    void Start() override { top_.start(); }
    void Stop() override { top_.stop(); }

    void Run(const int *events, size_t count) override {
        for (size_t i = 0; i < count; ++i) {
            switch (events[i]) {
#define BENCH_MSM_CASE(name, id)                                                                             \
    case id:                                                                                                 \
        top_.process_event(name{});                                                                          \
        break;
                BENCH_EVENTS(BENCH_MSM_CASE)
#undef BENCH_MSM_CASE
            }
        }
    }

  private:
    Top top_;
};

} // namespace

std::unique_ptr<Machine> bench::MakeMsmMachine() {
    return std::make_unique<MsmMachine>();
}
