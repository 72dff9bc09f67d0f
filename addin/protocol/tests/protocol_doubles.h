// Test doubles of both ends of the host protocol: a control that records its notifications,
// a request worker that records its calls and answers with values that tell the requests
// apart, and a sink that records the wire form of every raised request.
#pragma once

#include "lumbrix/protocol/request_worker.h"
#include "ramulo/protocol/answer_slots.h"
#include "ramulo/protocol/ramulo_ctrl_object.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::ramulo::testing {

std::string Join(const NameList &list);

// The control, with notifications that note what arrived and how many requests were running.
class TestControl final : public RamuloCtrlObject {
  public:
    // Attach takes over the reference that the new object is born with, so the count is not raised
    // a second time. With the constructor and destructor private, a test cannot put the control on
    // the stack, where its lifetime would ignore the reference count.
    static com::ComPtr<TestControl> Create() { return com::ComPtr<TestControl>::Attach(new TestControl); }

    HRESULT OnDocumentSaved(BSTR sFullName) override;
    HRESULT OnProjectUpdated(std::int32_t isOpened) override;
    HRESULT OnItemAdded(BSTR sItemName) override;
    HRESULT OnItemRemoved(BSTR sItemName) override;
    HRESULT OnDebuggerModeChanged() override;
    // Overridden to count the lists that arrive. The names must still reach the eventIdList slot,
    // because the tests read that slot after calling this setter through IRamuloCtrl.
    HRESULT SetEventIdList(BSTR *psEventId, std::int16_t iEventCount) override;

    // Entries read like "OnItemAdded(/s/App.h) in 1 request(s)". The number is the count of
    // requests still running when the notification came in, so a notification held back until the
    // request had ended would show a different number.
    std::vector<std::string> notifications;
    // Stays at 0 when the worker's first answer is 0, since no list is sent back then.
    int eventIdListAnswers = 0;
    // Runs inside OnDocumentSaved, as the control's rescan would.
    std::function<void()> onSaved;

  private:
    TestControl() = default;
    ~TestControl() override = default;
    void Note(const std::string &what);
};

// The worker: each call is noted as "Name(arg, ...)"; flag answers are 100 + the request's
// DISPID, string answers are made from the arguments, so a crossed wire shows.
class RecordingWorker final : public lumbrix::RequestWorker {
  public:
    // The tests compare these strings whole, so spacing and argument order matter. Lists appear as
    // "[S1|S2]", and counter pointers as "addr" or "null", because real addresses change from run
    // to run.
    std::vector<std::string> calls;
    // When false, the requests with an optional answer are noted as usual but give no value, so
    // the control's slots stay as they were.
    bool projectExists = true;
    // The first member is the flag answer and the second the new list. The flag is 1 here, not 114
    // as the rule of 100 + DISPID would give, and with 0 the list is not delivered.
    EventIdListAnswer eventIds{1, NameList{"EV_A", "EV_B"}};
    // The second name ends in a two-byte UTF-8 character, so a conversion that works for ASCII
    // alone would change it on the way to the slot.
    NameList lists{"Alpha", "Beta \xC3\x9C"};
    // Runs inside every call, before it returns.
    std::function<void(const std::string &request)> during;

    std::string GetSlnName() override;
    std::int32_t IsDebuggerActive() override;
    // The flag crosses the wire as an I4 and has to be a bool again by the time it gets here.
    std::int32_t TestOpenedDocIsModified(const std::string &fullPath, bool autoSave) override;
    std::string GetActiveProjectName() override;
    std::string GetProjectDir(const std::string &projectName) override;
    NameList GetProjectList() override;
    // An empty optional and an empty list differ: the first means no answer, so the slot keeps its
    // old names, while the second is an answer that clears them.
    std::optional<NameList> GetProjectFileList(const std::string &projectName) override;
    std::optional<std::int32_t> AddSrcHdrFilesToPrj(const std::string &projectName,
                                                    const std::string &srcFile, const std::string &headFile,
                                                    const std::string &eventIdFile) override;
    std::optional<std::int32_t> DelSrcHdrFilesFromPrj(const std::string &projectName,
                                                      const std::string &srcFile,
                                                      const std::string &headFile) override;
    std::int32_t EditEventHdlDec(const std::string &srcFilePath, const std::string &hdrFilePath,
                                 const std::string &appName, const std::string &stateName,
                                 const std::string &originEvent, const std::string &eventName,
                                 const std::string &destState, const std::string &actionName) override;
    // The counters belong to the caller and are changed in place, so they must outlive the call. A
    // null counters pointer is valid input and selects strip mode.
    ParseCommentStateAnswer ParseCommentState(const std::string &cleanLine, std::uint16_t commentState,
                                              std::uint32_t *counters, std::uint32_t *lineCounter) override;
    void CreateServiceFile(const std::string &filePath) override;
    std::int32_t ChangeDefaultState(const std::string &srcFilePath, const std::string &app,
                                    const std::string &parent, const std::string &selected) override;
    // The list received is a copy of the control's names as they stood when the request was
    // raised; replacing the control's list afterwards does not alter what was noted.
    EventIdListAnswer GetEventIdList(const std::string &serviceHdrPath, const NameList &currentList) override;
    std::int32_t CreateAppFiles(const std::string &prjName, const std::string &appName,
                                const std::string &entryFuncName, const std::string &exitFuncName) override;
    std::int32_t CheckAddAppAtomic(const std::string &prjName, const std::string &appName) override;
    std::int32_t CheckAddStateAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                     const std::string &stateName, const std::string &parent,
                                     const std::string &appName, const std::string &defChild,
                                     std::uint32_t siblingChildNum, const std::string &entryFuncName,
                                     const std::string &exitFuncName) override;
    std::int32_t CheckDelStateAtomic(const NameList &delStateList, const NameList &delHandlerList,
                                     const std::string &hdrFilePath, const std::string &srcFilePath,
                                     const std::string &appName, const std::string &parentName) override;
    std::int32_t CheckAddEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                     const std::string &appName, const std::string &srcState,
                                     const std::string &destState, const std::string &eventId,
                                     const std::string &handlerName) override;
    std::int32_t CheckDelEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                     const std::string &appName, const std::string &stateName,
                                     const std::string &eventName, const std::string &delAction) override;
    std::int32_t CheckMoveStateAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                      const std::string &stateName, const std::string &newParent,
                                      const std::string &newSibling, const std::string &appName,
                                      std::uint32_t nState) override;
    std::int32_t ExecuteCommand(const std::string &commandName) override;
    std::int32_t OpenFileAndMoveLineTo(const std::string &filePath, std::uint32_t lineNumber) override;
    std::int32_t IsFileOpen(const std::string &fileName) override;
    std::int32_t OpenFile(const std::string &fileName) override;
    void OutPutStringToPane(const std::string &text) override;
    void CleanPane() override;

  private:
    // Arguments are joined with ", ", and an empty one still takes its place: an empty fourth
    // argument leaves the text ending in ", )".
    void Note(const std::string &request, const std::vector<std::string> &args);
};

// A sink that notes each raised request as "17 BSTR BSTR UI4 ..." (DISPID, then the argument
// tags in declaration order) and checks the call's shape.
class WireRecorder final : public com::IDispatch {
  public:
    static com::ComPtr<WireRecorder> Create() { return com::ComPtr<WireRecorder>::Attach(new WireRecorder); }

    HRESULT QueryInterface(const com::IID &iid, void **object) override;
    std::uint32_t AddRef() override { return refs_.Add(); }
    std::uint32_t Release() override;
    HRESULT GetTypeInfoCount(std::uint32_t *count) override;
    HRESULT GetTypeInfo(std::uint32_t, com::LCID, com::ITypeInfo **) override { return com::DISP_E_BADINDEX; }
    HRESULT GetIDsOfNames(const com::IID &, com::OLECHAR **, std::uint32_t, com::LCID,
                          com::DISPID *) override {
        // Requests are raised by DISPID, so looking names up is refused and Invoke is the one way
        // in.
        return com::DISP_E_UNKNOWNNAME;
    }
    // IDispatch passes positional arguments last first, so they have to be read from the end of
    // the array to note the tags in declaration order.
    HRESULT Invoke(com::DISPID member, const com::IID &, com::LCID locale, std::uint16_t flags,
                   com::DISPPARAMS *params, com::VARIANT *, com::EXCEPINFO *, std::uint32_t *) override;

    // One entry for each Invoke, in order of arrival. A request without arguments is just its
    // number, such as "27".
    std::vector<std::string> raised;

  private:
    WireRecorder() = default;
    ~WireRecorder() = default;
    // The destructor is private and not virtual, so the object has to be destroyed from within the
    // class, once this count has fallen to zero.
    com::RefCount refs_;
};

} // namespace velmora::ramulo::testing

namespace velmora::ramulo {
// Shows the slots that differ from a fresh control's, for readable failures.
void PrintTo(const AnswerSlots &slots, std::ostream *out);
} // namespace velmora::ramulo
