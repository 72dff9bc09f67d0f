// Late-bound calls of IRamuloCtrl: each DISPID's arguments read and handed to its method.
#include "control/protocol/ramulo_ctrl.h"

#include "com/dispatch_args.h"

namespace velmora::ramulo {

namespace {

using com::DispatchArgSequence;
using com::Failed;

// The answer methods that take one 32-bit flag, by DISPID.
HRESULT (IRamuloCtrl::*FlagSetter(CtrlMethodId id))(std::int32_t) {
    switch (id) {
    case CtrlMethodId::SetDebuggerActive: return &IRamuloCtrl::SetDebuggerActive;
    case CtrlMethodId::SetOpenedDocIsModified: return &IRamuloCtrl::SetOpenedDocIsModified;
    case CtrlMethodId::SetAddSrcHdrFilesOk: return &IRamuloCtrl::SetAddSrcHdrFilesOk;
    case CtrlMethodId::SetDelSrcHdrFilesOk: return &IRamuloCtrl::SetDelSrcHdrFilesOk;
    case CtrlMethodId::SetEditEventHdlDecOk: return &IRamuloCtrl::SetEditEventHdlDecOk;
    case CtrlMethodId::SetChangeDefaultStateOk: return &IRamuloCtrl::SetChangeDefaultStateOk;
    case CtrlMethodId::SetGetEventIdListOk: return &IRamuloCtrl::SetGetEventIdListOk;
    case CtrlMethodId::SetCreateAppFilesOk: return &IRamuloCtrl::SetCreateAppFilesOk;
    case CtrlMethodId::SetAddAppAtomic: return &IRamuloCtrl::SetAddAppAtomic;
    case CtrlMethodId::SetAddStateAtomic: return &IRamuloCtrl::SetAddStateAtomic;
    case CtrlMethodId::SetDelStateAtomic: return &IRamuloCtrl::SetDelStateAtomic;
    case CtrlMethodId::SetAddEventAtomic: return &IRamuloCtrl::SetAddEventAtomic;
    case CtrlMethodId::SetDelEventAtomic: return &IRamuloCtrl::SetDelEventAtomic;
    case CtrlMethodId::SetMoveStateAtomic: return &IRamuloCtrl::SetMoveStateAtomic;
    case CtrlMethodId::SetExecuteCommandOk: return &IRamuloCtrl::SetExecuteCommandOk;
    case CtrlMethodId::SetOpenFileAndMoveLineToOk: return &IRamuloCtrl::SetOpenFileAndMoveLineToOk;
    case CtrlMethodId::SetFileOpen: return &IRamuloCtrl::SetFileOpen;
    case CtrlMethodId::SetOpenFileOk: return &IRamuloCtrl::SetOpenFileOk;
    case CtrlMethodId::OnProjectUpdated: return &IRamuloCtrl::OnProjectUpdated;
    default: return nullptr;
    }
}

// The methods that take one string.
HRESULT (IRamuloCtrl::*StringSetter(CtrlMethodId id))(BSTR) {
    switch (id) {
    case CtrlMethodId::SetSlnName: return &IRamuloCtrl::SetSlnName;
    case CtrlMethodId::SetActiveProjectName: return &IRamuloCtrl::SetActiveProjectName;
    case CtrlMethodId::SetProjectDir: return &IRamuloCtrl::SetProjectDir;
    case CtrlMethodId::OnDocumentSaved: return &IRamuloCtrl::OnDocumentSaved;
    case CtrlMethodId::OnItemAdded: return &IRamuloCtrl::OnItemAdded;
    case CtrlMethodId::OnItemRemoved: return &IRamuloCtrl::OnItemRemoved;
    default: return nullptr;
    }
}

// The list answers: an array of BSTR and its count.
HRESULT (IRamuloCtrl::*ListSetter(CtrlMethodId id))(BSTR *, std::int16_t) {
    switch (id) {
    case CtrlMethodId::SetProjectList: return &IRamuloCtrl::SetProjectList;
    case CtrlMethodId::SetProjectFileList: return &IRamuloCtrl::SetProjectFileList;
    case CtrlMethodId::SetEventIdList: return &IRamuloCtrl::SetEventIdList;
    default: return nullptr;
    }
}

} // namespace

HRESULT InvokeRamuloCtrl(IRamuloCtrl &ctrl, com::DISPID member, std::uint16_t flags, com::DISPPARAMS *params,
                         com::VARIANT *result, std::uint32_t *argError) {
    if (result != nullptr) com::VariantInit(result);
    const auto id = static_cast<CtrlMethodId>(member);
    if (auto setter = FlagSetter(id)) {
        std::int32_t flag = 0;
        DispatchArgSequence args(params, flags, 1, argError);
        if (Failed(args.Int32(flag).Result())) return args.Result();
        return (ctrl.*setter)(flag);
    }
    if (auto setter = StringSetter(id)) {
        BSTR text = nullptr;
        DispatchArgSequence args(params, flags, 1, argError);
        if (Failed(args.String(text).Result())) return args.Result();
        return (ctrl.*setter)(text);
    }
    if (auto setter = ListSetter(id)) {
        BSTR *strings = nullptr;
        std::int16_t count = 0;
        DispatchArgSequence args(params, flags, 2, argError);
        if (Failed(args.BstrArray(strings).Int16(count).Result())) return args.Result();
        return (ctrl.*setter)(strings, count);
    }
    if (id == CtrlMethodId::SetParseCommentState) {
        std::int32_t isOk = 0;
        std::uint32_t *counters = nullptr;
        std::uint32_t *lineCounter = nullptr;
        DispatchArgSequence args(params, flags, 3, argError);
        if (Failed(args.Int32(isOk).UIntPointer(counters).UIntPointer(lineCounter).Result())) return args.Result();
        return ctrl.SetParseCommentState(isOk, counters, lineCounter);
    }
    if (id == CtrlMethodId::OnDebuggerModeChanged) {
        DispatchArgSequence args(params, flags, 0, argError);
        if (Failed(args.Result())) return args.Result();
        return ctrl.OnDebuggerModeChanged();
    }
    return com::DISP_E_MEMBERNOTFOUND;
}

} // namespace velmora::ramulo
