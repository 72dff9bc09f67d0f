// _IRamuloCtrlEvents: the control's outgoing interface, its 27 requests. The control raises
// them as dispatch calls (DISPIDs 1 to 27) on every advised sink. A sink implements them as a
// dual interface: these methods follow IDispatch's in the vtable, in DISPID order, and its
// Invoke hands each call to its method through InvokeRamuloCtrlEvents.
//
// Wire forms: strings are BSTR; BOOL and I4 are 32-bit integers (VT_I4); UI2 and UI4 go as
// VT_UI2 and VT_UI4; the three address arguments are VARIANTs of the address-carrying form
// (tag VT_VARIANT, the address in the data field): a NameList* for pEventIdList,
// pDelStateList and pDelHanderList, a LineCounterArray (or null) for CountResultArray and a
// std::uint32_t* for pFuncPosLine.
#pragma once

#include "com/dispatch.h"
#include "control/protocol/ramulo_ids.h"

#include <cstdint>

namespace velmora::ramulo {

using com::BSTR;
using com::HRESULT;
using com::VARIANT;

enum class RequestId : com::DISPID {
    GetSlnName = 1,
    IsDebuggerActive,
    TestOpenedDocIsModified,
    GetActiveProjectName,
    GetProjectDir,
    GetProjectList,
    GetProjectFileList,
    AddSrcHdrFilesToPrj,
    DelSrcHdrFilesFromPrj,
    EditEventHdlDec,
    ParseCommentState,
    CreateServiceFile,
    ChangeDefaultState,
    GetEventIdList,
    CreateAppFiles,
    CheckAddAppAtomic,
    CheckAddStateAtomic,
    CheckDelStateAtomic,
    CheckAddEventAtomic,
    CheckDelEventAtomic,
    CheckMoveStateAtomic,
    ExecuteCommand,
    OpenFileAndMoveLineTo,
    IsFileOpen,
    OpenFile,
    OutPutStringToPane,
    CleanPane,
};
constexpr int kRequestCount = 27;

class _IRamuloCtrlEvents : public com::IDispatch {
public:
    static constexpr com::IID kIid = DIID__IRamuloCtrlEvents;

    virtual HRESULT GetSlnName() = 0;
    virtual HRESULT IsDebuggerActive() = 0;
    virtual HRESULT TestOpenedDocIsModified(BSTR sFullPath, std::int32_t bAutoSave) = 0;
    virtual HRESULT GetActiveProjectName() = 0;
    virtual HRESULT GetProjectDir(BSTR sProjectName) = 0;
    virtual HRESULT GetProjectList() = 0;
    virtual HRESULT GetProjectFileList(BSTR sProjectName) = 0;
    virtual HRESULT AddSrcHdrFilesToPrj(BSTR sProjectName, BSTR sSrcFile, BSTR sHeadFile, BSTR EventIdFile) = 0;
    virtual HRESULT DelSrcHdrFilesFromPrj(BSTR sProjectName, BSTR sSrcFile, BSTR sHeadFile) = 0;
    virtual HRESULT EditEventHdlDec(BSTR sSrcFilePath, BSTR sHdrFilePath, BSTR sAppName, BSTR sStateName,
                                    BSTR sOriginEvent, BSTR sEventName, BSTR sDestState, BSTR sActionName) = 0;
    virtual HRESULT ParseCommentState(BSTR sCleanLine, std::uint16_t nCommentState, VARIANT CountResultArray,
                                      VARIANT pFuncPosLine) = 0;
    virtual HRESULT CreateServiceFile(BSTR sFilePath) = 0;
    virtual HRESULT ChangeDefaultState(BSTR sSrcFilePath, BSTR sApp, BSTR sParent, BSTR sSelected) = 0;
    virtual HRESULT GetEventIdList(BSTR sServiceHdrPath, VARIANT pEventIdList) = 0;
    virtual HRESULT CreateAppFiles(BSTR sPrjName, BSTR sAppName, BSTR sEntryFuncName, BSTR sExitFuncName) = 0;
    virtual HRESULT CheckAddAppAtomic(BSTR sPrjName, BSTR sAppName) = 0;
    virtual HRESULT CheckAddStateAtomic(BSTR sSrcFilePath, BSTR sHdrFilePath, BSTR sStateName, BSTR sParent,
                                        BSTR sAppName, BSTR sDefChild, std::uint32_t siblingChildNum,
                                        BSTR sEntryFuncName, BSTR sExitFuncName) = 0;
    virtual HRESULT CheckDelStateAtomic(VARIANT pDelStateList, VARIANT pDelHanderList, BSTR sHdrFilePath,
                                        BSTR sSrcFilePath, BSTR sAppName, BSTR sParentName) = 0;
    virtual HRESULT CheckAddEventAtomic(BSTR sSrcFilePath, BSTR sHdrFilePath, BSTR sAppName, BSTR sSrcState,
                                        BSTR sDestState, BSTR sEventID, BSTR sHandlerName) = 0;
    virtual HRESULT CheckDelEventAtomic(BSTR sSrcFilePath, BSTR sHdrFilePath, BSTR sAppName, BSTR sStateName,
                                        BSTR sEventName, BSTR sDelAction) = 0;
    virtual HRESULT CheckMoveStateAtomic(BSTR sSrcFilePath, BSTR sHdrFilePath, BSTR sStateName, BSTR sNewParent,
                                         BSTR sNewSibling, BSTR sAppName, std::uint32_t nState) = 0;
    virtual HRESULT ExecuteCommand(BSTR sCommandName) = 0;
    virtual HRESULT OpenFileAndMoveLineTo(BSTR sFilePath, std::uint32_t lineNumber) = 0;
    virtual HRESULT IsFileOpen(BSTR sFileName) = 0;
    virtual HRESULT OpenFile(BSTR sFileName) = 0;
    virtual HRESULT OutPutStringToPane(BSTR bstrText) = 0;
    virtual HRESULT CleanPane() = 0;

protected:
    ~_IRamuloCtrlEvents() = default;
};

// Carries out a dispatch call on a sink: the request by DISPID, its arguments read from
// `params` (last first). What Invoke of a sink does.
HRESULT InvokeRamuloCtrlEvents(_IRamuloCtrlEvents &sink, com::DISPID member, std::uint16_t flags,
                               com::DISPPARAMS *params, com::VARIANT *result, std::uint32_t *argError);

} // namespace velmora::ramulo
