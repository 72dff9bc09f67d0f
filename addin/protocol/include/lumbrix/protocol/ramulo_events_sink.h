// The add-in's control event sink: it receives every request of the control, converts the
// arguments to narrow strings (and copies the lists passed by address), hands the request to
// the request worker and calls the matching IRamuloCtrl answer with the worker's result before
// it returns. While it holds no IRamuloCtrl pointer it returns at once and answers nothing.
#pragma once

#include "com/unknown.h"
#include "control/protocol/ramulo_ctrl.h"
#include "control/protocol/ramulo_ctrl_events.h"
#include "control/protocol/request_worker.h"

namespace velmora::ramulo {

class RamuloEventsSink final : public _IRamuloCtrlEvents {
public:
    // A new sink with one reference; `worker` must outlive it.
    static com::ComPtr<RamuloEventsSink> Create(RequestWorker &worker);

    // Starts or ends answering through `ctrl`.
    void Connect(IRamuloCtrl *ctrl) { ctrl_ = com::ComPtr<IRamuloCtrl>(ctrl); }
    void Disconnect() { ctrl_.Reset(); }
    bool Connected() const { return static_cast<bool>(ctrl_); }

    HRESULT QueryInterface(const com::IID &iid, void **object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    HRESULT GetTypeInfoCount(std::uint32_t *count) override;
    HRESULT GetTypeInfo(std::uint32_t index, com::LCID locale, com::ITypeInfo **info) override;
    HRESULT GetIDsOfNames(const com::IID &reserved, com::OLECHAR **names, std::uint32_t count, com::LCID locale,
                          com::DISPID *ids) override;
    HRESULT Invoke(com::DISPID member, const com::IID &reserved, com::LCID locale, std::uint16_t flags,
                   com::DISPPARAMS *params, com::VARIANT *result, com::EXCEPINFO *exception,
                   std::uint32_t *argError) override;

    HRESULT GetSlnName() override;
    HRESULT IsDebuggerActive() override;
    HRESULT TestOpenedDocIsModified(BSTR sFullPath, std::int32_t bAutoSave) override;
    HRESULT GetActiveProjectName() override;
    HRESULT GetProjectDir(BSTR sProjectName) override;
    HRESULT GetProjectList() override;
    HRESULT GetProjectFileList(BSTR sProjectName) override;
    HRESULT AddSrcHdrFilesToPrj(BSTR sProjectName, BSTR sSrcFile, BSTR sHeadFile, BSTR EventIdFile) override;
    HRESULT DelSrcHdrFilesFromPrj(BSTR sProjectName, BSTR sSrcFile, BSTR sHeadFile) override;
    HRESULT EditEventHdlDec(BSTR sSrcFilePath, BSTR sHdrFilePath, BSTR sAppName, BSTR sStateName, BSTR sOriginEvent,
                            BSTR sEventName, BSTR sDestState, BSTR sActionName) override;
    HRESULT ParseCommentState(BSTR sCleanLine, std::uint16_t nCommentState, VARIANT CountResultArray,
                              VARIANT pFuncPosLine) override;
    HRESULT CreateServiceFile(BSTR sFilePath) override;
    HRESULT ChangeDefaultState(BSTR sSrcFilePath, BSTR sApp, BSTR sParent, BSTR sSelected) override;
    HRESULT GetEventIdList(BSTR sServiceHdrPath, VARIANT pEventIdList) override;
    HRESULT CreateAppFiles(BSTR sPrjName, BSTR sAppName, BSTR sEntryFuncName, BSTR sExitFuncName) override;
    HRESULT CheckAddAppAtomic(BSTR sPrjName, BSTR sAppName) override;
    HRESULT CheckAddStateAtomic(BSTR sSrcFilePath, BSTR sHdrFilePath, BSTR sStateName, BSTR sParent, BSTR sAppName,
                                BSTR sDefChild, std::uint32_t siblingChildNum, BSTR sEntryFuncName,
                                BSTR sExitFuncName) override;
    HRESULT CheckDelStateAtomic(VARIANT pDelStateList, VARIANT pDelHanderList, BSTR sHdrFilePath,
                                BSTR sSrcFilePath, BSTR sAppName, BSTR sParentName) override;
    HRESULT CheckAddEventAtomic(BSTR sSrcFilePath, BSTR sHdrFilePath, BSTR sAppName, BSTR sSrcState,
                                BSTR sDestState, BSTR sEventID, BSTR sHandlerName) override;
    HRESULT CheckDelEventAtomic(BSTR sSrcFilePath, BSTR sHdrFilePath, BSTR sAppName, BSTR sStateName,
                                BSTR sEventName, BSTR sDelAction) override;
    HRESULT CheckMoveStateAtomic(BSTR sSrcFilePath, BSTR sHdrFilePath, BSTR sStateName, BSTR sNewParent,
                                 BSTR sNewSibling, BSTR sAppName, std::uint32_t nState) override;
    HRESULT ExecuteCommand(BSTR sCommandName) override;
    HRESULT OpenFileAndMoveLineTo(BSTR sFilePath, std::uint32_t lineNumber) override;
    HRESULT IsFileOpen(BSTR sFileName) override;
    HRESULT OpenFile(BSTR sFileName) override;
    HRESULT OutPutStringToPane(BSTR bstrText) override;
    HRESULT CleanPane() override;

private:
    explicit RamuloEventsSink(RequestWorker &worker) : worker_(worker) {}
    ~RamuloEventsSink() = default;

    // The control to answer, taken after the work: a disconnection during the work means no
    // answer; the reference keeps the control alive through the answer call.
    com::ComPtr<IRamuloCtrl> Answerer() const { return ctrl_; }

    com::RefCount refs_;
    RequestWorker &worker_;
    com::ComPtr<IRamuloCtrl> ctrl_;
};

} // namespace velmora::ramulo
