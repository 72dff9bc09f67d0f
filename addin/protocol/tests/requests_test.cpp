// Every request raised by the control, through the add-in's event sink to the worker and back
// into the answer slots; requests without a listener; nesting of notifications and requests.
#include "lumbrix/protocol/control_connection.h"
#include "lumbrix/protocol/ramulo_events_sink.h"
#include "protocol_doubles.h"
#include "ramulo/protocol/line_counters.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::ramulo {
namespace {

using lumbrix::ControlConnection;
using lumbrix::RamuloEventsSink;

using testing::RecordingWorker;
using testing::TestControl;
using testing::WireRecorder;

// The fixture's parts are public: the request table reaches them.
class RequestsTest : public ::testing::Test {
  public:
    void SetUp() override {
        // The recorder is advised first, so it sees each request before the sink answers it.
        std::uint32_t cookie = 0;
        // The cookie is dropped on purpose: TearDown ends this advice through UnadviseAll. A
        // failed assertion here keeps the test body from running on a half-built fixture.
        ASSERT_EQ(control_->Events().Advise(wire_.Get(), &cookie), com::S_OK);
        const com::Status connected =
            connection_.Connect(static_cast<IRamuloCtrl *>(control_.Get()), *sink_.Get());
        ASSERT_TRUE(connected.IsOk()) << connected.message;
    }
    void TearDown() override {
        // The connection gives up its own advice first, then the recorder's goes with the rest.
        // Some tests have already disconnected by now, so a second Disconnect must do no harm.
        connection_.Disconnect();
        control_->Events().UnadviseAll();
    }

    RamuloRequests &Requests() { return control_->Requests(); }
    // What a request gave back, checked while the add-in listens.
    template <class T, class U> void Returned(const T &value, const U &expected) {
        // Without an answer, Raise gives back what the slot already held, so comparing with the
        // table's value makes sense only while the worker is reached.
        if (checkReturns_) {
            EXPECT_EQ(value, expected);
        }
    }
    AnswerSlots &Slots() { return control_->Slots(); }

    // Declared before sink_, whose initializer takes a reference to it. Members are destroyed in
    // reverse order, so the worker also outlives the fixture's own hold on the sink. Keep this
    // order.
    RecordingWorker worker_;
    com::ComPtr<TestControl> control_ = TestControl::Create();
    com::ComPtr<RamuloEventsSink> sink_ = RamuloEventsSink::Create(worker_);
    com::ComPtr<WireRecorder> wire_ = WireRecorder::Create();
    ControlConnection connection_;
    bool checkReturns_ = true;

    // Starts at zero. The requests carry the address of this array, not a copy, so what the worker
    // counts shows up here.
    LineCounterArray counters_{};
    std::uint32_t lineCounter_ = 0;
    NameList delStates_{"S1", "S2"};
    NameList delFunctions_{"S1_entry", "S2_exit"};
};

// One row of the request table. The raise function sends the request, and the answer function
// edits a copy of the slots into the state expected afterwards, leaving untouched whatever the
// request must not change.
struct RequestCase {
    const char *name;
    std::function<void(RequestsTest &, RamuloRequests &)> raise;
    const char *wire;                                          // DISPID and argument tags
    const char *call;                                          // what the worker received
    std::function<void(RequestsTest &, AnswerSlots &)> answer; // the slots the answer changes
};

// Each request with arguments as the control builds them; flag answers are 100 + DISPID.
std::vector<RequestCase> AllRequests() {
    // Captured by value in its row, because the row's function runs after this local is gone. The
    // escapes are the UTF-8 bytes of one umlaut; they close the literal, so no following letter
    // can be read as a further hex digit.
    const std::string umlautState = "Zustand_\xC3\x84";
    // The rows run in order on one control, so each starts from the slots its predecessors left.
    // Two rows depend on that: GetEventIdList expects an empty list, and strip mode must clear a
    // pointer set by the row before it.
    return {
        {"GetSlnName",
         [](auto &t, auto &r) { t.Returned(r.template Raise<RequestId::GetSlnName>(), "demo"); }, "1",
         "GetSlnName()", [](auto &, auto &s) { s.slnName = "demo"; }},
        {"IsDebuggerActive",
         [](auto &t, auto &r) { t.Returned(r.template Raise<RequestId::IsDebuggerActive>(), 102); }, "2",
         "IsDebuggerActive()", [](auto &, auto &s) { s.debuggerActive = 102; }},
        {"TestOpenedDocIsModified",
         [](auto &t, auto &r) {
             t.Returned(r.template Raise<RequestId::TestOpenedDocIsModified>("/s/ev.h", true), 103);
         },
         "3 BSTR I4", "TestOpenedDocIsModified(/s/ev.h, true)",
         [](auto &, auto &s) { s.openedDocIsModified = 103; }},
        {"GetActiveProjectName",
         [](auto &t, auto &r) {
             t.Returned(r.template Raise<RequestId::GetActiveProjectName>(), "Pr\xC3\xB6ject");
         },
         "4", "GetActiveProjectName()", [](auto &, auto &s) { s.activeProjectName = "Pr\xC3\xB6ject"; }},
        {"GetProjectDir",
         [](auto &t, auto &r) {
             // The answer is built from the argument, so the umlaut has to survive the trip to the
             // worker and the trip back.
             t.Returned(r.template Raise<RequestId::GetProjectDir>("Prj \xC3\x84"), "/src/Prj \xC3\x84");
         },
         "5 BSTR", "GetProjectDir(Prj \xC3\x84)",
         [](auto &, auto &s) { s.projectDir = "/src/Prj \xC3\x84"; }},
        {"GetProjectList",
         [](auto &t, auto &r) { t.Returned(r.template Raise<RequestId::GetProjectList>().Count(), 2u); }, "6",
         "GetProjectList()", [](auto &t, auto &s) { s.projectList = t.worker_.lists; }},
        {"GetProjectFileList", [](auto &, auto &r) { r.template Raise<RequestId::GetProjectFileList>("P"); },
         "7 BSTR", "GetProjectFileList(P)",
         [](auto &, auto &s) {
             // The raise above does not look at the returned list; the comparison of all slots
             // checks these two paths instead.
             s.projectFileList = NameList{"/src/P/a.h", "/src/P/a.c"};
         }},
        {"AddSrcHdrFilesToPrj",
         [](auto &t, auto &r) {
             // The empty last string is still sent as a BSTR, which is why the wire form has four
             // tags and the noted call ends in ", )".
             t.Returned(r.template Raise<RequestId::AddSrcHdrFilesToPrj>("P", "/s/A.c", "/s/A.h", ""), 108);
         },
         "8 BSTR BSTR BSTR BSTR", "AddSrcHdrFilesToPrj(P, /s/A.c, /s/A.h, )",
         [](auto &, auto &s) { s.addSrcHdrFilesOk = 108; }},
        {"DelSrcHdrFilesFromPrj",
         [](auto &t, auto &r) {
             t.Returned(r.template Raise<RequestId::DelSrcHdrFilesFromPrj>("P", "/s/A.c", "/s/A.h"), 109);
         },
         "9 BSTR BSTR BSTR", "DelSrcHdrFilesFromPrj(P, /s/A.c, /s/A.h)",
         [](auto &, auto &s) { s.delSrcHdrFilesOk = 109; }},
        {"EditEventHdlDec",
         [](auto &t, auto &r) {
             // All eight arguments have the same type, so the compiler cannot catch two that are
             // swapped. Each value is different, so a swap shows in the noted call.
             t.Returned(r.template Raise<RequestId::EditEventHdlDec>("/s/A.c", "/s/A.h", "App", "Idle",
                                                                     "EV_OLD", "EV_NEW", "Busy", "OnGo"),
                        110);
         },
         "10 BSTR BSTR BSTR BSTR BSTR BSTR BSTR BSTR",
         "EditEventHdlDec(/s/A.c, /s/A.h, App, Idle, EV_OLD, EV_NEW, Busy, OnGo)",
         [](auto &, auto &s) { s.editEventHdlDecOk = 110; }},
        {"ParseCommentState with counters",
         [](auto &t, auto &r) {
             t.Returned(
                 r.template Raise<RequestId::ParseCommentState>("x = 1; \\", 1, t.counters_, &t.lineCounter_)
                     .isOk,
                 111);
         },
         "11 BSTR UI2 VARIANT VARIANT", "ParseCommentState(x = 1; \\, 1, addr, addr)",
         [](auto &t, auto &s) {
             s.parseCommentState.isOk = 111;
             // This slot holds a pointer, so the comparison asks for the caller's own array and
             // not for one with equal contents.
             s.parseCommentState.countResultArray = t.counters_;
             s.parseCommentState.funcPosLine = &t.lineCounter_;
         }},
        {"ParseCommentState in strip mode",
         [](auto &t, auto &r) {
             r.template Raise<RequestId::ParseCommentState>("int a;", 0, nullptr, &t.lineCounter_);
         },
         "11 BSTR UI2 VARIANT VARIANT", "ParseCommentState(int a;, 0, null, addr)",
         [](auto &t, auto &s) {
             s.parseCommentState.isOk = 111;
             // The row before left this pointer set to the fixture's counters, so a null here
             // shows that the answer overwrote it and did not merely skip it.
             s.parseCommentState.countResultArray = nullptr;
             s.parseCommentState.funcPosLine = &t.lineCounter_;
         }},
        {"CreateServiceFile",
         [](auto &, auto &r) { r.template Raise<RequestId::CreateServiceFile>("/s/EventIds.h"); }, "12 BSTR",
         "CreateServiceFile(/s/EventIds.h)", [](auto &, auto &) {}},
        {"ChangeDefaultState",
         [](auto &t, auto &r) {
             t.Returned(r.template Raise<RequestId::ChangeDefaultState>("/s/A.c", "App", "Top", "Idle"), 113);
         },
         "13 BSTR BSTR BSTR BSTR", "ChangeDefaultState(/s/A.c, App, Top, Idle)",
         [](auto &, auto &s) { s.changeDefaultStateOk = 113; }},
        {"GetEventIdList",
         [](auto &t, auto &r) {
             // The argument is the very slot that the answer replaces. It is still empty at this
             // row, hence the "[]" in the noted call.
             t.Returned(r.template Raise<RequestId::GetEventIdList>("/s/EventIds.h", t.Slots().eventIdList),
                        1);
         },
         "14 BSTR VARIANT", "GetEventIdList(/s/EventIds.h, [])",
         [](auto &, auto &s) {
             s.getEventIdListOk = 1;
             s.eventIdList = NameList{"EV_A", "EV_B"};
         }},
        {"CreateAppFiles",
         [](auto &t, auto &r) {
             // "NULL" is ordinary text here, four characters that the worker receives unchanged,
             // not a null pointer.
             t.Returned(r.template Raise<RequestId::CreateAppFiles>("P", "App", "App_entry", "NULL"), 115);
         },
         "15 BSTR BSTR BSTR BSTR", "CreateAppFiles(P, App, App_entry, NULL)",
         [](auto &, auto &s) { s.createAppFilesOk = 115; }},
        {"CheckAddAppAtomic",
         [](auto &t, auto &r) {
             t.Returned(r.template Raise<RequestId::CheckAddAppAtomic>("P", "App"), 116);
         },
         "16 BSTR BSTR", "CheckAddAppAtomic(P, App)", [](auto &, auto &s) { s.addAppAtomic = 116; }},
        {"CheckAddStateAtomic",
         [umlautState](auto &t, auto &r) {
             // The number sits between strings, so the UI4 tag in seventh place shows whether the
             // arguments were packed in the declared order.
             t.Returned(r.template Raise<RequestId::CheckAddStateAtomic>("/s/A.c", "/s/A.h", umlautState,
                                                                         "Top", "App", "Idle", 3, "En", "Ex"),
                        117);
         },
         "17 BSTR BSTR BSTR BSTR BSTR BSTR UI4 BSTR BSTR",
         "CheckAddStateAtomic(/s/A.c, /s/A.h, Zustand_\xC3\x84, Top, App, Idle, 3, En, Ex)",
         [](auto &, auto &s) { s.addStateAtomic = 117; }},
        {"CheckDelStateAtomic",
         [](auto &t, auto &r) {
             // Each list travels as a single VARIANT with no separate count on the wire. Both hold
             // two names, so a swap of the lists shows by content and not by length.
             t.Returned(r.template Raise<RequestId::CheckDelStateAtomic>(t.delStates_, t.delFunctions_,
                                                                         "/s/A.h", "/s/A.c", "App", "Top"),
                        118);
         },
         "18 VARIANT VARIANT BSTR BSTR BSTR BSTR",
         "CheckDelStateAtomic([S1|S2], [S1_entry|S2_exit], /s/A.h, /s/A.c, App, Top)",
         [](auto &, auto &s) { s.delStateAtomic = 118; }},
        {"CheckAddEventAtomic",
         [](auto &t, auto &r) {
             t.Returned(r.template Raise<RequestId::CheckAddEventAtomic>("/s/A.c", "/s/A.h", "App", "Idle",
                                                                         "Busy", "EV_GO", "OnGo"),
                        119);
         },
         "19 BSTR BSTR BSTR BSTR BSTR BSTR BSTR",
         "CheckAddEventAtomic(/s/A.c, /s/A.h, App, Idle, Busy, EV_GO, OnGo)",
         [](auto &, auto &s) { s.addEventAtomic = 119; }},
        {"CheckDelEventAtomic",
         [](auto &t, auto &r) {
             t.Returned(r.template Raise<RequestId::CheckDelEventAtomic>("/s/A.c", "/s/A.h", "App", "Idle",
                                                                         "EV_GO", "OnGo"),
                        120);
         },
         "20 BSTR BSTR BSTR BSTR BSTR BSTR", "CheckDelEventAtomic(/s/A.c, /s/A.h, App, Idle, EV_GO, OnGo)",
         [](auto &, auto &s) { s.delEventAtomic = 120; }},
        {"CheckMoveStateAtomic",
         [](auto &t, auto &r) {
             t.Returned(r.template Raise<RequestId::CheckMoveStateAtomic>("/s/A.c", "/s/A.h", "Idle", "Top",
                                                                          "Busy", "App", 2),
                        121);
         },
         "21 BSTR BSTR BSTR BSTR BSTR BSTR UI4",
         "CheckMoveStateAtomic(/s/A.c, /s/A.h, Idle, Top, Busy, App, 2)",
         [](auto &, auto &s) { s.moveStateAtomic = 121; }},
        {"ExecuteCommand",
         [](auto &t, auto &r) {
             t.Returned(r.template Raise<RequestId::ExecuteCommand>("File.SaveAll"), 122);
         },
         "22 BSTR", "ExecuteCommand(File.SaveAll)", [](auto &, auto &s) { s.executeCommandOk = 122; }},
        {"OpenFileAndMoveLineTo",
         [](auto &t, auto &r) {
             // The largest 32-bit value must arrive as 4294967295; passing through a signed type
             // on the way to the noted text would turn it into -1.
             t.Returned(r.template Raise<RequestId::OpenFileAndMoveLineTo>("/s/A.c", 0xFFFFFFFFu), 123);
         },
         "23 BSTR UI4", "OpenFileAndMoveLineTo(/s/A.c, 4294967295)",
         [](auto &, auto &s) { s.openFileAndMoveLineToOk = 123; }},
        {"IsFileOpen",
         [](auto &t, auto &r) { t.Returned(r.template Raise<RequestId::IsFileOpen>("/s/A.c"), 124); },
         "24 BSTR", "IsFileOpen(/s/A.c)", [](auto &, auto &s) { s.fileOpen = 124; }},
        {"OpenFile",
         [](auto &t, auto &r) { t.Returned(r.template Raise<RequestId::OpenFile>("/s/A.c"), 125); },
         "25 BSTR", "OpenFile(/s/A.c)", [](auto &, auto &s) { s.openFileOk = 125; }},
        {"OutPutStringToPane",
         [](auto &, auto &r) { r.template Raise<RequestId::OutPutStringToPane>("Velmora connected!"); },
         "26 BSTR", "OutPutStringToPane(Velmora connected!)", [](auto &, auto &) {}},
        {"CleanPane", [](auto &, auto &r) { r.template Raise<RequestId::CleanPane>(); }, "27", "CleanPane()",
         [](auto &, auto &) {}},
    };
}

// Walks the table on one connected control. For each row it checks the wire form, the worker's
// call and the complete set of slots, so an answer that lands in a neighbouring slot fails as well
// as one that gets lost.
TEST_F(RequestsTest, EveryRequestReachesTheWorkerAndItsAnswerOnlyItsSlots) {
    for (const RequestCase &c : AllRequests()) {
        SCOPED_TRACE(c.name);
        // Both records are emptied for each row, because the checks below ask for exactly one
        // entry; a request delivered twice would fail them.
        worker_.calls.clear();
        wire_->raised.clear();
        // The copy must be taken before the request is raised. Taken afterwards, it would already
        // contain any stray write and hide it.
        AnswerSlots expected = Slots();
        c.answer(*this, expected);

        c.raise(*this, Requests());

        EXPECT_EQ(wire_->raised, std::vector<std::string>{c.wire});
        EXPECT_EQ(worker_.calls, std::vector<std::string>{c.call});
        EXPECT_EQ(Slots(), expected);
        // Each raise has to be balanced by its end; a count left above zero would also falsify the
        // nesting depth noted by later notifications.
        EXPECT_EQ(Requests().Outstanding(), 0);
    }
}

// Every slot away from its initial value, so that any write shows.
void FillSlots(AnswerSlots &s, LineCounterArray &counters) {
    s.slnName = s.activeProjectName = s.projectDir = "old";
    s.projectList = s.projectFileList = s.eventIdList = NameList{"old"};
    // Both pointers get the address of a live element, so a write of null or of another address
    // shows up in the comparison.
    s.parseCommentState.countResultArray = s.parseCommentState.funcPosLine = &counters[0];
    // The flags are listed by hand. A new flag slot has to be added here too, or a test may miss a
    // write that happens to equal its initial value.
    for (std::int32_t *flag :
         {&s.debuggerActive, &s.openedDocIsModified, &s.addSrcHdrFilesOk, &s.delSrcHdrFilesOk,
          &s.editEventHdlDecOk, &s.parseCommentState.isOk, &s.changeDefaultStateOk, &s.getEventIdListOk,
          &s.createAppFilesOk, &s.addAppAtomic, &s.addStateAtomic, &s.delStateAtomic, &s.addEventAtomic,
          &s.delEventAtomic, &s.moveStateAtomic, &s.executeCommandOk, &s.openFileAndMoveLineToOk, &s.fileOpen,
          &s.openFileOk}) {
        *flag = 7;
    }
}

// Cuts the add-in off in two places: the connection is ended, or the sink alone loses its way back
// to the control. In both cases the worker must not be called at all, and the slots must match
// their snapshot.
TEST_F(RequestsTest, WithoutAListeningAddInEverySlotKeepsItsValue) {
    const struct {
        const char *what;
        std::function<void(RequestsTest &)> detach;
    } cases[] = {
        {"no sink advised", [](RequestsTest &t) { t.connection_.Disconnect(); }},
        {"a sink without its IRamuloCtrl pointer", [](RequestsTest &t) { t.sink_->Disconnect(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The first pass connects again over the connection made in SetUp, and the second restores
        // what the first detached, so each case starts from a listening add-in.
        ASSERT_TRUE(connection_.Connect(static_cast<IRamuloCtrl *>(control_.Get()), *sink_.Get()).IsOk());
        c.detach(*this);
        // From here on Raise returns the old slot values, so the return checks built into the
        // table would fail for the wrong reason.
        checkReturns_ = false;
        FillSlots(Slots(), counters_);
        const AnswerSlots before = Slots();
        for (const RequestCase &request : AllRequests()) {
            worker_.calls.clear();
            request.raise(*this, Requests());
            // Checked for each request, since unchanged slots alone would not show that the worker
            // did its work and had its answer dropped.
            EXPECT_TRUE(worker_.calls.empty()) << request.name;
        }
        EXPECT_EQ(Slots(), before);
    }
}

TEST_F(RequestsTest, ProjectScopedRequestsForAMissingProjectAreNotAnswered) {
    // Makes the worker give an empty optional for these three requests, which the sink must treat
    // as no answer and not as an empty or zero one.
    worker_.projectExists = false;
    FillSlots(Slots(), counters_);
    const AnswerSlots before = Slots();
    // Raise returns the slot's content after the call, so an unanswered request yields the
    // previous list.
    EXPECT_EQ(Requests().Raise<RequestId::GetProjectFileList>("Gone"), NameList{"old"});
    EXPECT_EQ(Requests().Raise<RequestId::AddSrcHdrFilesToPrj>("Gone", "a.c", "a.h", ""), 7);
    EXPECT_EQ(Requests().Raise<RequestId::DelSrcHdrFilesFromPrj>("Gone", "a.c", "a.h"), 7);
    EXPECT_EQ(worker_.calls.size(), 3u); // the worker looked the project up each time
    EXPECT_EQ(Slots(), before);
}

TEST_F(RequestsTest, ParseCommentStateUpdatesTheCallersCountersInPlace) {
    // Starting from 4 and 9 rather than zero separates adding from overwriting: the worker adds
    // one to each, giving 5 and 10, where a plain store of 1 would fail.
    counters_[kCodeLines] = 4;
    lineCounter_ = 9;
    const ParseCommentStateAnswer answer =
        Requests().Raise<RequestId::ParseCommentState>("a = b;", 0, counters_, &lineCounter_);
    // Compares addresses, not contents: the answer must carry the caller's own array back.
    EXPECT_EQ(answer.countResultArray, counters_);
    EXPECT_EQ(answer.funcPosLine, &lineCounter_);
    EXPECT_EQ(counters_[kCodeLines], 5u);
    EXPECT_EQ(lineCounter_, 10u);
}

// Runs three answers in a row against one control: 0 with a new list, which must be ignored; 1
// with two names, which replace the old one; and 1 with no names, which clears the list.
TEST_F(RequestsTest, EventIdListIsReplacedOnlyAfterANonZeroFirstAnswer) {
    Slots().eventIdList = NameList{"EV_OLD"};
    worker_.eventIds = {0, NameList{"EV_NEW"}};
    // The zero itself is an answer and is returned. It just keeps the list that came with it from
    // being delivered.
    EXPECT_EQ(Requests().Raise<RequestId::GetEventIdList>("/s/EventIds.h", Slots().eventIdList), 0);
    EXPECT_EQ(Slots().eventIdList, NameList{"EV_OLD"});
    EXPECT_EQ(control_->eventIdListAnswers, 0);
    // The worker saw a copy of the control's list as it stood.
    EXPECT_EQ(worker_.calls, std::vector<std::string>{"GetEventIdList(/s/EventIds.h, [EV_OLD])"});

    worker_.eventIds = {1, NameList{"EV_NEW", "EV_OTHER"}};
    EXPECT_EQ(Requests().Raise<RequestId::GetEventIdList>("/s/EventIds.h", Slots().eventIdList), 1);
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // separate macro arguments.
    EXPECT_EQ(Slots().eventIdList, (NameList{"EV_NEW", "EV_OTHER"}));
    EXPECT_EQ(control_->eventIdListAnswers, 1);

    worker_.eventIds = {1, NameList{}}; // a file without identifiers empties the list
    Requests().Raise<RequestId::GetEventIdList>("/s/EventIds.h", Slots().eventIdList);
    EXPECT_TRUE(Slots().eventIdList.Empty());
}

TEST_F(RequestsTest, ListAnswersWithNoCountLeaveTheListEmpty) {
    // These own the strings for the whole test; the array below merely borrows their pointers.
    com::Bstr a("A"), b("B");
    BSTR names[] = {a.Get(), b.Get()};
    const struct {
        const char *what;
        BSTR *array;
        std::int16_t count;
    } cases[] = {{"count 0", names, 0}, {"negative count", names, -1}, {"null array", nullptr, 2}};
    using Setter = HRESULT (IRamuloCtrl::*)(BSTR *, std::int16_t);
    // Pairs each list setter with the slot it fills. The calls are virtual even through a member
    // pointer, so the SetEventIdList entry reaches the override in TestControl.
    const std::pair<Setter, NameList AnswerSlots::*> lists[] = {
        {&IRamuloCtrl::SetProjectList, &AnswerSlots::projectList},
        {&IRamuloCtrl::SetProjectFileList, &AnswerSlots::projectFileList},
        {&IRamuloCtrl::SetEventIdList, &AnswerSlots::eventIdList},
    };
    IRamuloCtrl &ctrl = *control_.Get();
    for (const auto &[setter, slot] : lists) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            // Fills the slot first, since an empty result proves something only if the list held
            // names just before.
            EXPECT_EQ((ctrl.*setter)(names, 2), com::S_OK);
            EXPECT_EQ(Slots().*slot, (NameList{"A", "B"}));
            // The odd input still counts as success. With a null array and a count of 2, the array
            // must not be read.
            EXPECT_EQ((ctrl.*setter)(c.array, c.count), com::S_OK);
            EXPECT_TRUE((Slots().*slot).Empty());
        }
    }
    // A null BSTR stands for an empty string, so the entry is kept as "" and the list still has
    // two names; dropping it would shift the entries behind it.
    BSTR withNull[] = {a.Get(), nullptr};
    ctrl.SetProjectList(withNull, 2);
    EXPECT_EQ(Slots().projectList, (NameList{"A", ""}));
}

TEST_F(RequestsTest, StringAnswersAreCopiedByTheControl) {
    {
        com::Bstr name("demo");
        // The control has to copy during this call: the string is freed at the closing brace, and
        // a slot that kept the pointer would be read after that.
        control_->SetSlnName(name.Get());
    } // the add-in frees its string as soon as its handler returns
    EXPECT_EQ(Slots().slnName, "demo");
    control_->SetSlnName(nullptr); // no solution open: the empty answer replaces the name
    EXPECT_EQ(Slots().slnName, "");
}

TEST_F(RequestsTest, NotificationsNestedInARequestAreHandledAtOnce) {
    // Adding an application's files makes the IDE report both while the request still runs.
    worker_.during = [&](const std::string &request) {
        // The hook runs inside each worker call, so it picks out the one request that is meant to
        // cause notifications.
        if (request != "CheckAddAppAtomic") return;
        for (const char *file : {"/s/App.h", "/s/App.c"}) {
            com::Bstr path(file);
            // Goes through the connection's own interface pointer, the path an add-in's handler
            // takes, and not directly to the test's control.
            connection_.Ctrl()->OnItemAdded(path.Get());
        }
        connection_.Ctrl()->OnProjectUpdated(1);
        connection_.Ctrl()->OnDebuggerModeChanged();
    };
    // The outer request must still get its own answer, 100 + 16, after four notifications have
    // passed through the control in the meantime.
    EXPECT_EQ(Requests().Raise<RequestId::CheckAddAppAtomic>("P", "App"), 116);
    EXPECT_EQ(control_->notifications, (std::vector<std::string>{"OnItemAdded(/s/App.h) in 1 request(s)",
                                                                 "OnItemAdded(/s/App.c) in 1 request(s)",
                                                                 "OnProjectUpdated(1) in 1 request(s)",
                                                                 "OnDebuggerModeChanged() in 1 request(s)"}));
    EXPECT_EQ(Requests().Outstanding(), 0);
}

TEST_F(RequestsTest, RequestsNestInsideNotificationsInsideRequests) {
    // Saving inside a request makes the control rescan, which raises requests of its own.
    int depthDuringRescan = 0;
    control_->onSaved = [&] {
        // Read before the inner request is raised, so it counts the outer one alone and must be 1.
        depthDuringRescan = Requests().Outstanding();
        Requests().Raise<RequestId::ParseCommentState>("int a;", 0, nullptr, &lineCounter_);
    };
    worker_.during = [&](const std::string &request) {
        // Needed to end the recursion: the rescan's ParseCommentState runs this hook too, and
        // without the test it would save again, rescan again and so on without end.
        if (request != "CheckAddStateAtomic") return;
        com::Bstr path("/s/A.c");
        connection_.Ctrl()->OnDocumentSaved(path.Get());
    };
    // The result must be 117, the outer request's answer, although the inner request was answered
    // with 111 first.
    EXPECT_EQ(Requests().Raise<RequestId::CheckAddStateAtomic>("/s/A.c", "/s/A.h", "S", "Top", "App", "", 0,
                                                               "NULL", "NULL"),
              117);
    EXPECT_EQ(depthDuringRescan, 1);
    // The inner request counted exactly once, from 0 to 1, through a pointer passed two levels
    // down.
    EXPECT_EQ(lineCounter_, 1u);
    EXPECT_EQ(Slots().parseCommentState.isOk, 111);
    EXPECT_EQ(Requests().Outstanding(), 0);
}

// The connection goes away while the worker is still busy, so the sink must look at its control
// pointer after the call and not rely on having had one before it.
TEST_F(RequestsTest, ADisconnectionDuringTheWorkMeansNoAnswer) {
    worker_.during = [&](const std::string &) { connection_.Disconnect(); };
    FillSlots(Slots(), counters_);
    // The worker produces 116, but there is no control left to take it, so the filled-in 7 comes
    // back.
    EXPECT_EQ(Requests().Raise<RequestId::CheckAddAppAtomic>("P", "App"), 7);
    EXPECT_EQ(worker_.calls.size(), 1u);
    EXPECT_FALSE(sink_->Connected());
}

TEST_F(RequestsTest, EverySinkHearsTheRequestInTheOrderOfAdvice) {
    // Declared before the sink that refers to it, so it is destroyed after the local pointer to
    // that sink.
    RecordingWorker second;
    auto secondSink = RamuloEventsSink::Create(second);
    ControlConnection secondConnection;
    ASSERT_TRUE(
        secondConnection.Connect(static_cast<IRamuloCtrl *>(control_.Get()), *secondSink.Get()).IsOk());
    std::vector<std::string> order;
    worker_.during = [&](const std::string &) { order.push_back("first"); };
    second.during = [&](const std::string &) { order.push_back("second"); };
    // CleanPane has no answer, so the two workers do not compete for one slot and the order of the
    // calls is all that is tested.
    Requests().Raise<RequestId::CleanPane>();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    // The recorder is a further sink on the same control and must hear the request once, however
    // many add-ins are listening.
    EXPECT_EQ(wire_->raised.size(), 1u);
}

} // namespace
} // namespace velmora::ramulo
