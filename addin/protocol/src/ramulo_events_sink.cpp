#include "control/protocol/ramulo_events_sink.h"

#include "control/protocol/member_names.h"
#include "control/protocol/name_list.h"

#include <limits>
#include <vector>

namespace velmora::ramulo {

namespace {

using com::S_OK;

std::string Narrow(BSTR text) { return com::Utf8FromBstr(text); }

// The address carried by an address-form VARIANT; null for any other form, so that a
// malformed argument is never taken for an address.
void *AddressOf(const VARIANT &v) { return v.vt == com::VT_VARIANT ? v.byref : nullptr; }

// The worker's own copy of a list the control passed by address (empty for none).
NameList CopyOfList(const VARIANT &v) {
    const auto *list = static_cast<const NameList *>(AddressOf(v));
    return list == nullptr ? NameList() : *list;
}

// A list as the answer methods take it: an array of new BSTRs, freed when it goes. The count
// is 16-bit: a longer list is sent as its first 32767 names.
class BstrArray {
public:
    explicit BstrArray(const NameList &names) {
        const std::size_t count = std::min<std::size_t>(names.Count(), std::numeric_limits<std::int16_t>::max());
        for (std::size_t i = 0; i < count; ++i) strings_.push_back(com::BstrFromUtf8(names.At(i)));
    }
    BstrArray(const BstrArray &) = delete;
    BstrArray &operator=(const BstrArray &) = delete;
    ~BstrArray() {
        for (BSTR s : strings_) com::SysFreeString(s);
    }
    BSTR *Data() { return strings_.empty() ? nullptr : strings_.data(); }
    std::int16_t Count() const { return static_cast<std::int16_t>(strings_.size()); }

private:
    std::vector<BSTR> strings_;
};

} // namespace

com::ComPtr<RamuloEventsSink> RamuloEventsSink::Create(RequestWorker &worker) {
    return com::ComPtr<RamuloEventsSink>::Attach(new RamuloEventsSink(worker));
}

HRESULT RamuloEventsSink::QueryInterface(const com::IID &iid, void **object) {
    if (object == nullptr) return com::E_POINTER;
    if (iid == com::IUnknown::kIid || iid == com::IDispatch::kIid || iid == _IRamuloCtrlEvents::kIid) {
        *object = static_cast<_IRamuloCtrlEvents *>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return com::E_NOINTERFACE;
}

std::uint32_t RamuloEventsSink::AddRef() { return refs_.Add(); }

std::uint32_t RamuloEventsSink::Release() {
    const std::uint32_t left = refs_.Drop();
    if (left == 0) delete this;
    return left;
}

HRESULT RamuloEventsSink::GetTypeInfoCount(std::uint32_t *count) {
    if (count == nullptr) return com::E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT RamuloEventsSink::GetTypeInfo(std::uint32_t, com::LCID, com::ITypeInfo **info) {
    if (info != nullptr) *info = nullptr;
    return com::DISP_E_BADINDEX;
}

HRESULT RamuloEventsSink::GetIDsOfNames(const com::IID &, com::OLECHAR **names, std::uint32_t count, com::LCID,
                                        com::DISPID *ids) {
    return LookUpNames(&RequestIdOf, names, count, ids);
}

HRESULT RamuloEventsSink::Invoke(com::DISPID member, const com::IID &, com::LCID, std::uint16_t flags,
                                 com::DISPPARAMS *params, com::VARIANT *result, com::EXCEPINFO *,
                                 std::uint32_t *argError) {
    return InvokeRamuloCtrlEvents(*this, member, flags, params, result, argError);
}

HRESULT RamuloEventsSink::GetSlnName() {
    if (!Connected()) return S_OK;
    const com::Bstr name(worker_.GetSlnName());
    if (auto ctrl = Answerer()) ctrl->SetSlnName(name.Get());
    return S_OK;
}

HRESULT RamuloEventsSink::IsDebuggerActive() {
    if (!Connected()) return S_OK;
    const std::int32_t active = worker_.IsDebuggerActive();
    if (auto ctrl = Answerer()) ctrl->SetDebuggerActive(active);
    return S_OK;
}

HRESULT RamuloEventsSink::TestOpenedDocIsModified(BSTR sFullPath, std::int32_t bAutoSave) {
    if (!Connected()) return S_OK;
    const std::int32_t modified = worker_.TestOpenedDocIsModified(Narrow(sFullPath), bAutoSave != 0);
    if (auto ctrl = Answerer()) ctrl->SetOpenedDocIsModified(modified);
    return S_OK;
}

HRESULT RamuloEventsSink::GetActiveProjectName() {
    if (!Connected()) return S_OK;
    const com::Bstr name(worker_.GetActiveProjectName());
    if (auto ctrl = Answerer()) ctrl->SetActiveProjectName(name.Get());
    return S_OK;
}

HRESULT RamuloEventsSink::GetProjectDir(BSTR sProjectName) {
    if (!Connected()) return S_OK;
    const com::Bstr folder(worker_.GetProjectDir(Narrow(sProjectName)));
    if (auto ctrl = Answerer()) ctrl->SetProjectDir(folder.Get());
    return S_OK;
}

HRESULT RamuloEventsSink::GetProjectList() {
    if (!Connected()) return S_OK;
    BstrArray names(worker_.GetProjectList());
    if (auto ctrl = Answerer()) ctrl->SetProjectList(names.Data(), names.Count());
    return S_OK;
}

HRESULT RamuloEventsSink::GetProjectFileList(BSTR sProjectName) {
    if (!Connected()) return S_OK;
    const auto files = worker_.GetProjectFileList(Narrow(sProjectName));
    if (!files) return S_OK; // no such project: no answer
    BstrArray names(*files);
    if (auto ctrl = Answerer()) ctrl->SetProjectFileList(names.Data(), names.Count());
    return S_OK;
}

HRESULT RamuloEventsSink::AddSrcHdrFilesToPrj(BSTR sProjectName, BSTR sSrcFile, BSTR sHeadFile, BSTR EventIdFile) {
    if (!Connected()) return S_OK;
    const auto ok = worker_.AddSrcHdrFilesToPrj(Narrow(sProjectName), Narrow(sSrcFile), Narrow(sHeadFile),
                                                Narrow(EventIdFile));
    if (!ok) return S_OK;
    if (auto ctrl = Answerer()) ctrl->SetAddSrcHdrFilesOk(*ok);
    return S_OK;
}

HRESULT RamuloEventsSink::DelSrcHdrFilesFromPrj(BSTR sProjectName, BSTR sSrcFile, BSTR sHeadFile) {
    if (!Connected()) return S_OK;
    const auto ok = worker_.DelSrcHdrFilesFromPrj(Narrow(sProjectName), Narrow(sSrcFile), Narrow(sHeadFile));
    if (!ok) return S_OK;
    if (auto ctrl = Answerer()) ctrl->SetDelSrcHdrFilesOk(*ok);
    return S_OK;
}

HRESULT RamuloEventsSink::EditEventHdlDec(BSTR sSrcFilePath, BSTR sHdrFilePath, BSTR sAppName, BSTR sStateName,
                                          BSTR sOriginEvent, BSTR sEventName, BSTR sDestState, BSTR sActionName) {
    if (!Connected()) return S_OK;
    const std::int32_t ok = worker_.EditEventHdlDec(Narrow(sSrcFilePath), Narrow(sHdrFilePath), Narrow(sAppName),
                                                    Narrow(sStateName), Narrow(sOriginEvent), Narrow(sEventName),
                                                    Narrow(sDestState), Narrow(sActionName));
    if (auto ctrl = Answerer()) ctrl->SetEditEventHdlDecOk(ok);
    return S_OK;
}

HRESULT RamuloEventsSink::ParseCommentState(BSTR sCleanLine, std::uint16_t nCommentState, VARIANT CountResultArray,
                                            VARIANT pFuncPosLine) {
    if (!Connected()) return S_OK;
    auto *counters = static_cast<std::uint32_t *>(AddressOf(CountResultArray));
    auto *lineCounter = static_cast<std::uint32_t *>(AddressOf(pFuncPosLine));
    const std::int32_t ok = worker_.ParseCommentState(Narrow(sCleanLine), nCommentState, counters, lineCounter);
    if (auto ctrl = Answerer()) ctrl->SetParseCommentState(ok, counters, lineCounter);
    return S_OK;
}

HRESULT RamuloEventsSink::CreateServiceFile(BSTR sFilePath) {
    if (!Connected()) return S_OK;
    worker_.CreateServiceFile(Narrow(sFilePath));
    return S_OK;
}

HRESULT RamuloEventsSink::ChangeDefaultState(BSTR sSrcFilePath, BSTR sApp, BSTR sParent, BSTR sSelected) {
    if (!Connected()) return S_OK;
    const std::int32_t ok =
        worker_.ChangeDefaultState(Narrow(sSrcFilePath), Narrow(sApp), Narrow(sParent), Narrow(sSelected));
    if (auto ctrl = Answerer()) ctrl->SetChangeDefaultStateOk(ok);
    return S_OK;
}

HRESULT RamuloEventsSink::GetEventIdList(BSTR sServiceHdrPath, VARIANT pEventIdList) {
    if (!Connected()) return S_OK;
    const NameList current = CopyOfList(pEventIdList);
    const EventIdListAnswer answer = worker_.GetEventIdList(Narrow(sServiceHdrPath), current);
    auto ctrl = Answerer();
    if (!ctrl) return S_OK;
    ctrl->SetGetEventIdListOk(answer.isOk);
    if (answer.isOk != 0) {
        BstrArray ids(answer.ids);
        ctrl->SetEventIdList(ids.Data(), ids.Count());
    }
    return S_OK;
}

HRESULT RamuloEventsSink::CreateAppFiles(BSTR sPrjName, BSTR sAppName, BSTR sEntryFuncName, BSTR sExitFuncName) {
    if (!Connected()) return S_OK;
    const std::int32_t ok =
        worker_.CreateAppFiles(Narrow(sPrjName), Narrow(sAppName), Narrow(sEntryFuncName), Narrow(sExitFuncName));
    if (auto ctrl = Answerer()) ctrl->SetCreateAppFilesOk(ok);
    return S_OK;
}

HRESULT RamuloEventsSink::CheckAddAppAtomic(BSTR sPrjName, BSTR sAppName) {
    if (!Connected()) return S_OK;
    const std::int32_t atomic = worker_.CheckAddAppAtomic(Narrow(sPrjName), Narrow(sAppName));
    if (auto ctrl = Answerer()) ctrl->SetAddAppAtomic(atomic);
    return S_OK;
}

HRESULT RamuloEventsSink::CheckAddStateAtomic(BSTR sSrcFilePath, BSTR sHdrFilePath, BSTR sStateName, BSTR sParent,
                                              BSTR sAppName, BSTR sDefChild, std::uint32_t siblingChildNum,
                                              BSTR sEntryFuncName, BSTR sExitFuncName) {
    if (!Connected()) return S_OK;
    const std::int32_t atomic = worker_.CheckAddStateAtomic(
        Narrow(sSrcFilePath), Narrow(sHdrFilePath), Narrow(sStateName), Narrow(sParent), Narrow(sAppName),
        Narrow(sDefChild), siblingChildNum, Narrow(sEntryFuncName), Narrow(sExitFuncName));
    if (auto ctrl = Answerer()) ctrl->SetAddStateAtomic(atomic);
    return S_OK;
}

HRESULT RamuloEventsSink::CheckDelStateAtomic(VARIANT pDelStateList, VARIANT pDelHanderList, BSTR sHdrFilePath,
                                              BSTR sSrcFilePath, BSTR sAppName, BSTR sParentName) {
    if (!Connected()) return S_OK;
    const NameList states = CopyOfList(pDelStateList);
    const NameList functions = CopyOfList(pDelHanderList);
    const std::int32_t atomic = worker_.CheckDelStateAtomic(states, functions, Narrow(sHdrFilePath),
                                                            Narrow(sSrcFilePath), Narrow(sAppName), Narrow(sParentName));
    if (auto ctrl = Answerer()) ctrl->SetDelStateAtomic(atomic);
    return S_OK;
}

HRESULT RamuloEventsSink::CheckAddEventAtomic(BSTR sSrcFilePath, BSTR sHdrFilePath, BSTR sAppName, BSTR sSrcState,
                                              BSTR sDestState, BSTR sEventID, BSTR sHandlerName) {
    if (!Connected()) return S_OK;
    const std::int32_t atomic =
        worker_.CheckAddEventAtomic(Narrow(sSrcFilePath), Narrow(sHdrFilePath), Narrow(sAppName), Narrow(sSrcState),
                                    Narrow(sDestState), Narrow(sEventID), Narrow(sHandlerName));
    if (auto ctrl = Answerer()) ctrl->SetAddEventAtomic(atomic);
    return S_OK;
}

HRESULT RamuloEventsSink::CheckDelEventAtomic(BSTR sSrcFilePath, BSTR sHdrFilePath, BSTR sAppName, BSTR sStateName,
                                              BSTR sEventName, BSTR sDelAction) {
    if (!Connected()) return S_OK;
    const std::int32_t atomic = worker_.CheckDelEventAtomic(Narrow(sSrcFilePath), Narrow(sHdrFilePath),
                                                            Narrow(sAppName), Narrow(sStateName), Narrow(sEventName),
                                                            Narrow(sDelAction));
    if (auto ctrl = Answerer()) ctrl->SetDelEventAtomic(atomic);
    return S_OK;
}

HRESULT RamuloEventsSink::CheckMoveStateAtomic(BSTR sSrcFilePath, BSTR sHdrFilePath, BSTR sStateName,
                                               BSTR sNewParent, BSTR sNewSibling, BSTR sAppName, std::uint32_t nState) {
    if (!Connected()) return S_OK;
    const std::int32_t atomic =
        worker_.CheckMoveStateAtomic(Narrow(sSrcFilePath), Narrow(sHdrFilePath), Narrow(sStateName),
                                     Narrow(sNewParent), Narrow(sNewSibling), Narrow(sAppName), nState);
    if (auto ctrl = Answerer()) ctrl->SetMoveStateAtomic(atomic);
    return S_OK;
}

HRESULT RamuloEventsSink::ExecuteCommand(BSTR sCommandName) {
    if (!Connected()) return S_OK;
    const std::int32_t ok = worker_.ExecuteCommand(Narrow(sCommandName));
    if (auto ctrl = Answerer()) ctrl->SetExecuteCommandOk(ok);
    return S_OK;
}

HRESULT RamuloEventsSink::OpenFileAndMoveLineTo(BSTR sFilePath, std::uint32_t lineNumber) {
    if (!Connected()) return S_OK;
    const std::int32_t ok = worker_.OpenFileAndMoveLineTo(Narrow(sFilePath), lineNumber);
    if (auto ctrl = Answerer()) ctrl->SetOpenFileAndMoveLineToOk(ok);
    return S_OK;
}

HRESULT RamuloEventsSink::IsFileOpen(BSTR sFileName) {
    if (!Connected()) return S_OK;
    const std::int32_t open = worker_.IsFileOpen(Narrow(sFileName));
    if (auto ctrl = Answerer()) ctrl->SetFileOpen(open);
    return S_OK;
}

HRESULT RamuloEventsSink::OpenFile(BSTR sFileName) {
    if (!Connected()) return S_OK;
    const std::int32_t ok = worker_.OpenFile(Narrow(sFileName));
    if (auto ctrl = Answerer()) ctrl->SetOpenFileOk(ok);
    return S_OK;
}

HRESULT RamuloEventsSink::OutPutStringToPane(BSTR bstrText) {
    if (!Connected()) return S_OK;
    worker_.OutPutStringToPane(Narrow(bstrText));
    return S_OK;
}

HRESULT RamuloEventsSink::CleanPane() {
    if (!Connected()) return S_OK;
    worker_.CleanPane();
    return S_OK;
}

} // namespace velmora::ramulo
