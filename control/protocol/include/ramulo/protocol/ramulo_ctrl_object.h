// The control object's automation half: the answer methods of IRamuloCtrl, which store into the
// answer slots, its dispatch surface, and the connection point of _IRamuloCtrlEvents through
// which Requests() raises the control's requests. The control (its window, tree and the five
// notifications) derives from it.
//
// Notifications are ordinary calls: they are accepted at any time, also while a request of the
// control is running in the add-in, and are handled then and there.
#pragma once

#include "com/connection_point.h"
#include "control/protocol/answer_slots.h"
#include "control/protocol/ramulo_ctrl.h"
#include "control/protocol/ramulo_requests.h"

namespace velmora::ramulo {

class RamuloCtrlObject : public IRamuloCtrl, public com::IConnectionPointContainer {
public:
    RamuloCtrlObject();
    RamuloCtrlObject(const RamuloCtrlObject &) = delete;
    RamuloCtrlObject &operator=(const RamuloCtrlObject &) = delete;

    // IUnknown: IUnknown, IDispatch, IRamuloCtrl and IConnectionPointContainer. The object
    // is created with one reference and deletes itself when the last one goes.
    HRESULT QueryInterface(const com::IID &iid, void **object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    // IDispatch: no type information; names and calls by DISPID.
    HRESULT GetTypeInfoCount(std::uint32_t *count) override;
    HRESULT GetTypeInfo(std::uint32_t index, com::LCID locale, com::ITypeInfo **info) override;
    HRESULT GetIDsOfNames(const com::IID &reserved, com::OLECHAR **names, std::uint32_t count, com::LCID locale,
                          com::DISPID *ids) override;
    HRESULT Invoke(com::DISPID member, const com::IID &reserved, com::LCID locale, std::uint16_t flags,
                   com::DISPPARAMS *params, com::VARIANT *result, com::EXCEPINFO *exception,
                   std::uint32_t *argError) override;

    // IConnectionPointContainer: the one connection point, for _IRamuloCtrlEvents.
    HRESULT FindConnectionPoint(const com::IID &iid, com::IConnectionPoint **point) override;

    // The answers: each stores its arguments in its slot and returns S_OK.
    HRESULT SetSlnName(BSTR slnName) override;
    HRESULT SetDebuggerActive(std::int32_t isActive) override;
    HRESULT SetOpenedDocIsModified(std::int32_t isModified) override;
    HRESULT SetActiveProjectName(BSTR sPrjName) override;
    HRESULT SetProjectDir(BSTR sPrjDir) override;
    HRESULT SetProjectList(BSTR *psProjectName, std::int16_t iProjectCount) override;
    HRESULT SetProjectFileList(BSTR *psFileName, std::int16_t iFileCount) override;
    HRESULT SetAddSrcHdrFilesOk(std::int32_t isOk) override;
    HRESULT SetDelSrcHdrFilesOk(std::int32_t isOk) override;
    HRESULT SetEditEventHdlDecOk(std::int32_t isOk) override;
    HRESULT SetParseCommentState(std::int32_t isOk, std::uint32_t *CountResultArray,
                                 std::uint32_t *nFuncPosLine) override;
    HRESULT SetChangeDefaultStateOk(std::int32_t isOk) override;
    HRESULT SetGetEventIdListOk(std::int32_t isOk) override;
    HRESULT SetEventIdList(BSTR *psEventId, std::int16_t iEventCount) override;
    HRESULT SetCreateAppFilesOk(std::int32_t isOk) override;
    HRESULT SetAddAppAtomic(std::int32_t isAtomic) override;
    HRESULT SetAddStateAtomic(std::int32_t isAtomic) override;
    HRESULT SetDelStateAtomic(std::int32_t isAtomic) override;
    HRESULT SetAddEventAtomic(std::int32_t isAtomic) override;
    HRESULT SetDelEventAtomic(std::int32_t isAtomic) override;
    HRESULT SetMoveStateAtomic(std::int32_t isAtomic) override;
    HRESULT SetExecuteCommandOk(std::int32_t isOk) override;
    HRESULT SetOpenFileAndMoveLineToOk(std::int32_t isOk) override;
    HRESULT SetFileOpen(std::int32_t isOpen) override;
    HRESULT SetOpenFileOk(std::int32_t isOk) override;

    AnswerSlots &Slots() { return slots_; }
    const AnswerSlots &Slots() const { return slots_; }
    RamuloRequests &Requests() { return requests_; }
    com::DispatchConnectionPoint &Events() { return events_; }

protected:
    virtual ~RamuloCtrlObject();

private:
    com::RefCount refs_;
    com::DispatchConnectionPoint events_;
    AnswerSlots slots_;
    RamuloRequests requests_;
};

// Replaces `list` with narrowed copies of `count` strings of `strings`; a count of 0 or less or
// a null array leaves it empty. A null BSTR in the array is an empty name.
void CopyBstrList(BSTR *strings, std::int16_t count, NameList &list);

} // namespace velmora::ramulo
