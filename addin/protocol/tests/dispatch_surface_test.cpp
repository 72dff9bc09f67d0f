// The late-bound surface of both interfaces: calls by DISPID, names, interfaces, and calls
// whose arguments do not fit.
#include "com/dispatch_args.h"
#include "lumbrix/protocol/ramulo_events_sink.h"
#include "protocol_doubles.h"
#include "ramulo/protocol/member_names.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::ramulo {
namespace {

using lumbrix::RamuloEventsSink;

using testing::RecordingWorker;
using testing::TestControl;

// Makes the call a late-bound client would make: a plain method call in the user's locale, with no
// place for a return value or exception details. The tests see only the HRESULT and, where they
// pass argError, the index of the refused argument.
HRESULT Invoke(com::IDispatch &target, com::DISPID member, com::DispatchArgBuilder &args,
               std::uint32_t *argError = nullptr) {
    return target.Invoke(member, com::GUID_NULL, com::LOCALE_USER_DEFAULT, com::DISPATCH_METHOD,
                         args.Params(), nullptr, nullptr, argError);
}

TEST(CtrlDispatchTest, FlagAnswersByDispidLandInTheirSlots) {
    // Members 1, 4 to 7, 11 and 14 are absent because their answers are text, lists or counters;
    // the next test covers them.
    const std::pair<com::DISPID, std::int32_t AnswerSlots::*> flags[] = {
        {2, &AnswerSlots::debuggerActive},     {3, &AnswerSlots::openedDocIsModified},
        {8, &AnswerSlots::addSrcHdrFilesOk},   {9, &AnswerSlots::delSrcHdrFilesOk},
        {10, &AnswerSlots::editEventHdlDecOk}, {12, &AnswerSlots::changeDefaultStateOk},
        {13, &AnswerSlots::getEventIdListOk},  {15, &AnswerSlots::createAppFilesOk},
        {16, &AnswerSlots::addAppAtomic},      {17, &AnswerSlots::addStateAtomic},
        {18, &AnswerSlots::delStateAtomic},    {19, &AnswerSlots::addEventAtomic},
        {20, &AnswerSlots::delEventAtomic},    {21, &AnswerSlots::moveStateAtomic},
        {22, &AnswerSlots::executeCommandOk},  {23, &AnswerSlots::openFileAndMoveLineToOk},
        {24, &AnswerSlots::fileOpen},          {25, &AnswerSlots::openFileOk},
    };
    auto control = TestControl::Create();
    for (const auto &[dispid, slot] : flags) {
        SCOPED_TRACE(std::string(CtrlMethodName(dispid)));
        // The rows share one control, so flags set earlier are still 1 here. Copying the current
        // slots and changing one field makes the comparison cover the whole set: at member 17,
        // addStateAtomic must become 1 while the other slots stay as they were.
        AnswerSlots expected = control->Slots();
        expected.*slot = 1;
        com::DispatchArgBuilder args;
        args.Int32(1);
        EXPECT_EQ(Invoke(*control.Get(), dispid, args), com::S_OK);
        EXPECT_EQ(control->Slots(), expected);
    }
}

TEST(CtrlDispatchTest, StringListAndCounterAnswersByDispid) {
    auto control = TestControl::Create();
    const std::pair<com::DISPID, std::string AnswerSlots::*> strings[] = {
        {1, &AnswerSlots::slnName}, {4, &AnswerSlots::activeProjectName}, {5, &AnswerSlots::projectDir}};
    for (const auto &[dispid, slot] : strings) {
        com::DispatchArgBuilder args;
        // The text differs per member, so a value left by an earlier row cannot pass for this
        // row's answer.
        args.String("text " + std::to_string(dispid));
        EXPECT_EQ(Invoke(*control.Get(), dispid, args), com::S_OK);
        EXPECT_EQ(control->Slots().*slot, "text " + std::to_string(dispid));
    }
    com::Bstr a("A"), b("B");
    // These are bare pointers borrowed from a and b, which have to stay alive until the last call
    // below has read them.
    BSTR names[] = {a.Get(), b.Get()};
    const std::pair<com::DISPID, NameList AnswerSlots::*> lists[] = {
        {6, &AnswerSlots::projectList}, {7, &AnswerSlots::projectFileList}, {14, &AnswerSlots::eventIdList}};
    for (const auto &[dispid, slot] : lists) {
        com::DispatchArgBuilder args;
        // The builder takes arguments in declared order, the array first and then its length. The
        // 16-bit count tells the control how many names to read from the array.
        args.Variant(com::VariantFromBstrArray(names)).Int16(2);
        EXPECT_EQ(Invoke(*control.Get(), dispid, args), com::S_OK);
        EXPECT_EQ(control->Slots().*slot, (NameList{"A", "B"}));
    }
    std::uint32_t counters[4] = {};
    std::uint32_t line = 0;
    com::DispatchArgBuilder parse;
    parse.Int32(1).Variant(com::VariantFromUIntPointer(counters)).Variant(com::VariantFromUIntPointer(&line));
    EXPECT_EQ(Invoke(*control.Get(), 11, parse), com::S_OK);
    EXPECT_EQ(control->Slots().parseCommentState.isOk, 1);
    // This and the next check compare addresses, not contents: the slots must hold the very
    // pointers that travelled inside the variants.
    EXPECT_EQ(control->Slots().parseCommentState.countResultArray, counters);
    EXPECT_EQ(control->Slots().parseCommentState.funcPosLine, &line);
}

TEST(CtrlDispatchTest, NotificationsByDispid) {
    auto control = TestControl::Create();
    const struct {
        com::DISPID dispid;
        std::function<void(com::DispatchArgBuilder &)> args;
        const char *noted;
    } cases[] = {
        {26, [](auto &a) { a.String("/s/A.c"); }, "OnDocumentSaved(/s/A.c) in 0 request(s)"},
        {27, [](auto &a) { a.Int32(0); }, "OnProjectUpdated(0) in 0 request(s)"},
        {28, [](auto &a) { a.String("/s/B.c"); }, "OnItemAdded(/s/B.c) in 0 request(s)"},
        {29, [](auto &a) { a.String("/s/C.h"); }, "OnItemRemoved(/s/C.h) in 0 request(s)"},
        {30, [](auto &) {}, "OnDebuggerModeChanged() in 0 request(s)"},
    };
    for (const auto &c : cases) {
        // Emptied for each row, so that comparing with a one-element list also catches a
        // notification delivered twice.
        control->notifications.clear();
        com::DispatchArgBuilder args;
        c.args(args);
        EXPECT_EQ(Invoke(*control.Get(), c.dispid, args), com::S_OK);
        EXPECT_EQ(control->notifications, std::vector<std::string>{c.noted});
    }
}

TEST(CtrlDispatchTest, CallsThatDoNotFitAreRefusedAndChangeNothing) {
    auto control = TestControl::Create();
    const AnswerSlots before = control->Slots();
    // The refusals cover an unknown member, a wrong number of arguments, a wrong type and a value
    // out of range. The string "1" is not converted to the number 1. A count of 40000 exceeds
    // 32767, the largest signed 16-bit value, and must be refused instead of wrapping to -25536.
    const struct {
        const char *what;
        com::DISPID dispid;
        std::function<void(com::DispatchArgBuilder &)> args;
        HRESULT expected;
    } cases[] = {
        {"no such member", 31, [](auto &) {}, com::DISP_E_MEMBERNOTFOUND},
        {"member 0", 0, [](auto &) {}, com::DISP_E_MEMBERNOTFOUND},
        {"a string for a flag", 17, [](auto &a) { a.String("1"); }, com::DISP_E_TYPEMISMATCH},
        {"a flag for a string", 1, [](auto &a) { a.Int32(1); }, com::DISP_E_TYPEMISMATCH},
        {"a missing argument", 6, [](auto &a) { a.Int16(2); }, com::DISP_E_BADPARAMCOUNT},
        {"a count that does not fit 16 bits", 6,
         [](auto &a) { a.Variant(com::VariantFromBstrArray(nullptr)).Int32(40000); }, com::DISP_E_OVERFLOW},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        com::DispatchArgBuilder args;
        c.args(args);
        EXPECT_EQ(Invoke(*control.Get(), c.dispid, args), c.expected);
    }
    // One check after the loop serves all rows, because they share the control and a slot changed
    // by a refused call would still show here.
    EXPECT_EQ(control->Slots(), before);
}

TEST(CtrlDispatchTest, NamesMapToDispidsWithoutRegardToCase) {
    auto control = TestControl::Create();
    const std::pair<const char16_t *, com::DISPID> cases[] = {
        {u"SetSlnName", 1}, {u"setaddstateatomic", 17}, {u"OnDebuggerModeChanged", 30}};
    for (const auto &[name, dispid] : cases) {
        // GetIDsOfNames takes pointers to non-const text, hence the cast on a literal.
        com::OLECHAR *names[] = {const_cast<com::OLECHAR *>(name)};
        com::DISPID id = 0;
        EXPECT_EQ(control->GetIDsOfNames(com::GUID_NULL, names, 1, 0, &id), com::S_OK);
        EXPECT_EQ(id, dispid);
    }
    // GetSlnName is a request that the worker serves, not a member of the control. The lookup must
    // fail and also replace the 0 in id with DISPID_UNKNOWN.
    com::OLECHAR *unknown[] = {const_cast<com::OLECHAR *>(u"GetSlnName")};
    com::DISPID id = 0;
    EXPECT_EQ(control->GetIDsOfNames(com::GUID_NULL, unknown, 1, 0, &id), com::DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, com::DISPID_UNKNOWN);
}

TEST(CtrlDispatchTest, ControlGivesItsInterfacesAndOneConnectionPoint) {
    auto control = TestControl::Create();
    IRamuloCtrl *asCtrl = control.Get();
    for (const com::IID &iid : {com::IUnknown::kIid, com::IDispatch::kIid, IRamuloCtrl::kIid}) {
        void *object = nullptr;
        EXPECT_EQ(asCtrl->QueryInterface(iid, &object), com::S_OK);
        EXPECT_EQ(object, static_cast<void *>(asCtrl));
        // A successful QueryInterface hands out a reference, which has to be given back or the
        // control would outlive the test.
        asCtrl->Release();
    }
    auto container = com::ComPtr<IRamuloCtrl>(asCtrl).As<com::IConnectionPointContainer>();
    ASSERT_TRUE(container);
    com::ComPtr<com::IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(DIID__IRamuloCtrlEvents, point.Put()), com::S_OK);
    com::IID outgoing{};
    point->GetConnectionInterface(&outgoing);
    EXPECT_EQ(outgoing, DIID__IRamuloCtrlEvents);
    com::ComPtr<com::IConnectionPoint> none;
    // The control's own interface takes calls and raises no events, so it has no connection point.
    EXPECT_EQ(container->FindConnectionPoint(IRamuloCtrl::kIid, none.Put()), com::CONNECT_E_NOCONNECTION);
    void *object = nullptr;
    // The control calls the events interface but does not implement it. A client reaches it
    // through the connection point container, not through QueryInterface.
    EXPECT_EQ(asCtrl->QueryInterface(DIID__IRamuloCtrlEvents, &object), com::E_NOINTERFACE);
}

class SinkDispatchTest : public ::testing::Test {
  protected:
    void SetUp() override { sink_->Connect(control_.Get()); }
    // Runs before the members are destroyed, so the link between sink and control is cut while
    // both still exist.
    void TearDown() override { sink_->Disconnect(); }

    // Declared before the sink, which is created from it. Members are destroyed in reverse order,
    // so the fixture lets go of the sink before the worker disappears.
    RecordingWorker worker_;
    com::ComPtr<TestControl> control_ = TestControl::Create();
    com::ComPtr<RamuloEventsSink> sink_ = RamuloEventsSink::Create(worker_);
};

TEST_F(SinkDispatchTest, MalformedRequestsReachNoWorkerAndNameTheArgument) {
    const struct {
        const char *what;
        com::DISPID dispid;
        std::function<void(com::DispatchArgBuilder &)> args;
        HRESULT expected;
        // An index into the argument array, which is stored last-first. Of two arguments, the path
        // declared first has index 1 and the line number index 0; the comment state, second of
        // four, has index 2. The value 99 is the marker set before the call, and finding it
        // unchanged means that no argument was named.
        std::uint32_t argError;
    } cases[] = {
        {"unknown request", 28, [](auto &) {}, com::DISP_E_MEMBERNOTFOUND, 99},
        {"number for a path", 23, [](auto &a) { a.Int32(5).UInt32(1); }, com::DISP_E_TYPEMISMATCH, 1},
        {"path for a line", 23, [](auto &a) { a.String("/s/A.c").String("1"); }, com::DISP_E_TYPEMISMATCH, 0},
        {"too many arguments", 27, [](auto &a) { a.Int32(1); }, com::DISP_E_BADPARAMCOUNT, 99},
        {"comment state beyond 16 bits", 11,
         [](auto &a) { a.String("x").UInt32(70000).Address(nullptr).Address(nullptr); }, com::DISP_E_OVERFLOW,
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        com::DispatchArgBuilder args;
        c.args(args);
        std::uint32_t argError = 99;
        EXPECT_EQ(Invoke(*sink_.Get(), c.dispid, args, &argError), c.expected);
        EXPECT_EQ(argError, c.argError);
    }
    EXPECT_TRUE(worker_.calls.empty());
    // The control is connected to the sink, so an answer sent in spite of the refusal would show
    // in its slots.
    EXPECT_EQ(control_->Slots(), AnswerSlots());
}

TEST_F(SinkDispatchTest, AddressArgumentsOfAnotherFormAreNotTakenForAddresses) {
    // A number where an address belongs must never be dereferenced.
    com::DispatchArgBuilder args;
    // The two numbers stand where the list addresses belong. They turn into empty lists and the
    // request still goes ahead, whereas a wrong type for a path or a line number is refused.
    args.Int32(0x1234).Int32(0x5678).String("/s/A.h").String("/s/A.c").String("App").String("Top");
    EXPECT_EQ(Invoke(*sink_.Get(), 18, args), com::S_OK);
    EXPECT_EQ(worker_.calls,
              std::vector<std::string>{"CheckDelStateAtomic([], [], /s/A.h, /s/A.c, App, Top)"});

    worker_.calls.clear();
    com::DispatchArgBuilder parse;
    // The third argument is a number and the fourth a real null address; the worker sees both as
    // null.
    parse.String("x").UInt16(0).Int32(0x1234).Address(nullptr);
    EXPECT_EQ(Invoke(*sink_.Get(), 11, parse), com::S_OK);
    EXPECT_EQ(worker_.calls, std::vector<std::string>{"ParseCommentState(x, 0, null, null)"});
}

TEST_F(SinkDispatchTest, RequestNamesMapToDispids) {
    // By COM convention the first name is the member and the names after it are its arguments.
    com::OLECHAR *names[] = {const_cast<com::OLECHAR *>(u"checkaddstateatomic"),
                             const_cast<com::OLECHAR *>(u"sSrcFilePath")};
    com::DISPID ids[2] = {0, 0};
    // Argument names are not known; the member still is.
    EXPECT_EQ(sink_->GetIDsOfNames(com::GUID_NULL, names, 2, 0, ids), com::DISP_E_UNKNOWNNAME);
    // The control takes the answer to this request under 17 too, as SetAddStateAtomic.
    EXPECT_EQ(ids[0], 17);
    EXPECT_EQ(ids[1], com::DISPID_UNKNOWN);
    EXPECT_EQ(RequestName(27), "CleanPane");
    // Request 27 is the last one; a number past it gives an empty name.
    EXPECT_EQ(RequestName(28), "");
}

} // namespace
} // namespace velmora::ramulo
