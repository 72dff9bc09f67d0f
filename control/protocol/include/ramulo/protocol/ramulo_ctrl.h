// IRamuloCtrl: the tree control's interface, called by the add-in. It is dual: these 30
// methods follow IUnknown's and IDispatch's seven in the vtable, in DISPID order, and Invoke
// reaches the same methods by DISPID. Methods 1 to 25 answer the control's requests
// (_IRamuloCtrlEvents); 26 to 30 are the add-in's notifications. Every method returns S_OK.
#pragma once

#include "com/dispatch.h"
#include "control/protocol/ramulo_ids.h"

#include <cstdint>

namespace velmora::ramulo {

using com::BSTR;
using com::HRESULT;

enum class CtrlMethodId : com::DISPID {
    SetSlnName = 1,
    SetDebuggerActive,
    SetOpenedDocIsModified,
    SetActiveProjectName,
    SetProjectDir,
    SetProjectList,
    SetProjectFileList,
    SetAddSrcHdrFilesOk,
    SetDelSrcHdrFilesOk,
    SetEditEventHdlDecOk,
    SetParseCommentState,
    SetChangeDefaultStateOk,
    SetGetEventIdListOk,
    SetEventIdList,
    SetCreateAppFilesOk,
    SetAddAppAtomic,
    SetAddStateAtomic,
    SetDelStateAtomic,
    SetAddEventAtomic,
    SetDelEventAtomic,
    SetMoveStateAtomic,
    SetExecuteCommandOk,
    SetOpenFileAndMoveLineToOk,
    SetFileOpen,
    SetOpenFileOk,
    OnDocumentSaved,
    OnProjectUpdated,
    OnItemAdded,
    OnItemRemoved,
    OnDebuggerModeChanged,
};
constexpr int kCtrlMethodCount = 30;

class IRamuloCtrl : public com::IDispatch {
public:
    static constexpr com::IID kIid = IID_IRamuloCtrl;

    // Answers.
    virtual HRESULT SetSlnName(BSTR slnName) = 0;
    virtual HRESULT SetDebuggerActive(std::int32_t isActive) = 0;
    virtual HRESULT SetOpenedDocIsModified(std::int32_t isModified) = 0;
    virtual HRESULT SetActiveProjectName(BSTR sPrjName) = 0;
    virtual HRESULT SetProjectDir(BSTR sPrjDir) = 0;
    virtual HRESULT SetProjectList(BSTR *psProjectName, std::int16_t iProjectCount) = 0;
    virtual HRESULT SetProjectFileList(BSTR *psFileName, std::int16_t iFileCount) = 0;
    virtual HRESULT SetAddSrcHdrFilesOk(std::int32_t isOk) = 0;
    virtual HRESULT SetDelSrcHdrFilesOk(std::int32_t isOk) = 0;
    virtual HRESULT SetEditEventHdlDecOk(std::int32_t isOk) = 0;
    virtual HRESULT SetParseCommentState(std::int32_t isOk, std::uint32_t *CountResultArray,
                                         std::uint32_t *nFuncPosLine) = 0;
    virtual HRESULT SetChangeDefaultStateOk(std::int32_t isOk) = 0;
    virtual HRESULT SetGetEventIdListOk(std::int32_t isOk) = 0;
    virtual HRESULT SetEventIdList(BSTR *psEventId, std::int16_t iEventCount) = 0;
    virtual HRESULT SetCreateAppFilesOk(std::int32_t isOk) = 0;
    virtual HRESULT SetAddAppAtomic(std::int32_t isAtomic) = 0;
    virtual HRESULT SetAddStateAtomic(std::int32_t isAtomic) = 0;
    virtual HRESULT SetDelStateAtomic(std::int32_t isAtomic) = 0;
    virtual HRESULT SetAddEventAtomic(std::int32_t isAtomic) = 0;
    virtual HRESULT SetDelEventAtomic(std::int32_t isAtomic) = 0;
    virtual HRESULT SetMoveStateAtomic(std::int32_t isAtomic) = 0;
    virtual HRESULT SetExecuteCommandOk(std::int32_t isOk) = 0;
    virtual HRESULT SetOpenFileAndMoveLineToOk(std::int32_t isOk) = 0;
    virtual HRESULT SetFileOpen(std::int32_t isOpen) = 0;
    virtual HRESULT SetOpenFileOk(std::int32_t isOk) = 0;

    // Notifications.
    virtual HRESULT OnDocumentSaved(BSTR sFullName) = 0;
    virtual HRESULT OnProjectUpdated(std::int32_t isOpened) = 0;
    virtual HRESULT OnItemAdded(BSTR sItemName) = 0;
    virtual HRESULT OnItemRemoved(BSTR sItemName) = 0;
    virtual HRESULT OnDebuggerModeChanged() = 0;

protected:
    ~IRamuloCtrl() = default;
};

// Carries out a dispatch call on `ctrl`: the member by DISPID, its arguments read from
// `params` (last first). What Invoke of a control object does.
HRESULT InvokeRamuloCtrl(IRamuloCtrl &ctrl, com::DISPID member, std::uint16_t flags, com::DISPPARAMS *params,
                         com::VARIANT *result, std::uint32_t *argError);

} // namespace velmora::ramulo
