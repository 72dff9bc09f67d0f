#include "control/protocol/ramulo_ctrl_object.h"

#include "control/protocol/member_names.h"

namespace velmora::ramulo {

void CopyBstrList(BSTR *strings, std::int16_t count, NameList &list) {
    list.Clear();
    if (strings == nullptr || count <= 0) return;
    for (std::int16_t i = 0; i < count; ++i) list.Add(com::Utf8FromBstr(strings[i]));
}

RamuloCtrlObject::RamuloCtrlObject()
    : events_(*this, DIID__IRamuloCtrlEvents), requests_(events_, slots_) {}

RamuloCtrlObject::~RamuloCtrlObject() { events_.UnadviseAll(); }

HRESULT RamuloCtrlObject::QueryInterface(const com::IID &iid, void **object) {
    if (object == nullptr) return com::E_POINTER;
    if (iid == com::IUnknown::kIid || iid == com::IDispatch::kIid || iid == IRamuloCtrl::kIid) {
        *object = static_cast<IRamuloCtrl *>(this);
    } else if (iid == com::IConnectionPointContainer::kIid) {
        *object = static_cast<com::IConnectionPointContainer *>(this);
    } else {
        *object = nullptr;
        return com::E_NOINTERFACE;
    }
    AddRef();
    return com::S_OK;
}

std::uint32_t RamuloCtrlObject::AddRef() { return refs_.Add(); }

std::uint32_t RamuloCtrlObject::Release() {
    const std::uint32_t left = refs_.Drop();
    if (left == 0) delete this;
    return left;
}

HRESULT RamuloCtrlObject::GetTypeInfoCount(std::uint32_t *count) {
    if (count == nullptr) return com::E_POINTER;
    *count = 0;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::GetTypeInfo(std::uint32_t, com::LCID, com::ITypeInfo **info) {
    if (info != nullptr) *info = nullptr;
    return com::DISP_E_BADINDEX;
}

HRESULT RamuloCtrlObject::GetIDsOfNames(const com::IID &, com::OLECHAR **names, std::uint32_t count, com::LCID,
                                        com::DISPID *ids) {
    return LookUpNames(&CtrlMethodId, names, count, ids);
}

HRESULT RamuloCtrlObject::Invoke(com::DISPID member, const com::IID &, com::LCID, std::uint16_t flags,
                                 com::DISPPARAMS *params, com::VARIANT *result, com::EXCEPINFO *,
                                 std::uint32_t *argError) {
    return InvokeRamuloCtrl(*this, member, flags, params, result, argError);
}

HRESULT RamuloCtrlObject::FindConnectionPoint(const com::IID &iid, com::IConnectionPoint **point) {
    if (point == nullptr) return com::E_POINTER;
    if (!(iid == DIID__IRamuloCtrlEvents)) {
        *point = nullptr;
        return com::CONNECT_E_NOCONNECTION;
    }
    events_.AddRef();
    *point = &events_;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetSlnName(BSTR slnName) {
    slots_.slnName = com::Utf8FromBstr(slnName);
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetDebuggerActive(std::int32_t isActive) {
    slots_.debuggerActive = isActive;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetOpenedDocIsModified(std::int32_t isModified) {
    slots_.openedDocIsModified = isModified;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetActiveProjectName(BSTR sPrjName) {
    slots_.activeProjectName = com::Utf8FromBstr(sPrjName);
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetProjectDir(BSTR sPrjDir) {
    slots_.projectDir = com::Utf8FromBstr(sPrjDir);
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetProjectList(BSTR *psProjectName, std::int16_t iProjectCount) {
    CopyBstrList(psProjectName, iProjectCount, slots_.projectList);
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetProjectFileList(BSTR *psFileName, std::int16_t iFileCount) {
    CopyBstrList(psFileName, iFileCount, slots_.projectFileList);
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetAddSrcHdrFilesOk(std::int32_t isOk) {
    slots_.addSrcHdrFilesOk = isOk;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetDelSrcHdrFilesOk(std::int32_t isOk) {
    slots_.delSrcHdrFilesOk = isOk;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetEditEventHdlDecOk(std::int32_t isOk) {
    slots_.editEventHdlDecOk = isOk;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetParseCommentState(std::int32_t isOk, std::uint32_t *CountResultArray,
                                               std::uint32_t *nFuncPosLine) {
    slots_.parseCommentStateOk = isOk;
    slots_.countResultArray = CountResultArray;
    slots_.funcPosLine = nFuncPosLine;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetChangeDefaultStateOk(std::int32_t isOk) {
    slots_.changeDefaultStateOk = isOk;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetGetEventIdListOk(std::int32_t isOk) {
    slots_.getEventIdListOk = isOk;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetEventIdList(BSTR *psEventId, std::int16_t iEventCount) {
    CopyBstrList(psEventId, iEventCount, slots_.eventIdList);
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetCreateAppFilesOk(std::int32_t isOk) {
    slots_.createAppFilesOk = isOk;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetAddAppAtomic(std::int32_t isAtomic) {
    slots_.addAppAtomic = isAtomic;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetAddStateAtomic(std::int32_t isAtomic) {
    slots_.addStateAtomic = isAtomic;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetDelStateAtomic(std::int32_t isAtomic) {
    slots_.delStateAtomic = isAtomic;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetAddEventAtomic(std::int32_t isAtomic) {
    slots_.addEventAtomic = isAtomic;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetDelEventAtomic(std::int32_t isAtomic) {
    slots_.delEventAtomic = isAtomic;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetMoveStateAtomic(std::int32_t isAtomic) {
    slots_.moveStateAtomic = isAtomic;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetExecuteCommandOk(std::int32_t isOk) {
    slots_.executeCommandOk = isOk;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetOpenFileAndMoveLineToOk(std::int32_t isOk) {
    slots_.openFileAndMoveLineToOk = isOk;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetFileOpen(std::int32_t isOpen) {
    slots_.fileOpen = isOpen;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::SetOpenFileOk(std::int32_t isOk) {
    slots_.openFileOk = isOk;
    return com::S_OK;
}

} // namespace velmora::ramulo
