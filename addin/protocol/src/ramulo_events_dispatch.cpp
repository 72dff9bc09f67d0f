// Late-bound calls of _IRamuloCtrlEvents: each request's arguments read and handed to the
// sink's method, as the control's raise lays them out.
#include "control/protocol/ramulo_ctrl_events.h"

#include "com/dispatch_args.h"

namespace velmora::ramulo {

namespace {

using com::DispatchArgSequence;
using com::Failed;

// Requests without arguments.
HRESULT (_IRamuloCtrlEvents::*NoArgRequest(RequestId id))() {
    // Null is no error here: it tells InvokeRamuloCtrlEvents to try the next group of requests.
    switch (id) {
    case RequestId::GetSlnName: return &_IRamuloCtrlEvents::GetSlnName;
    case RequestId::IsDebuggerActive: return &_IRamuloCtrlEvents::IsDebuggerActive;
    case RequestId::GetActiveProjectName: return &_IRamuloCtrlEvents::GetActiveProjectName;
    case RequestId::GetProjectList: return &_IRamuloCtrlEvents::GetProjectList;
    case RequestId::CleanPane: return &_IRamuloCtrlEvents::CleanPane;
    default: return nullptr;
    }
}

// Requests with one string.
HRESULT (_IRamuloCtrlEvents::*OneStringRequest(RequestId id))(BSTR) {
    // A request belongs in this table only if its single argument is a string, because the caller
    // reads exactly one BSTR for whatever is returned.
    switch (id) {
    case RequestId::GetProjectDir: return &_IRamuloCtrlEvents::GetProjectDir;
    case RequestId::GetProjectFileList: return &_IRamuloCtrlEvents::GetProjectFileList;
    case RequestId::CreateServiceFile: return &_IRamuloCtrlEvents::CreateServiceFile;
    case RequestId::ExecuteCommand: return &_IRamuloCtrlEvents::ExecuteCommand;
    case RequestId::IsFileOpen: return &_IRamuloCtrlEvents::IsFileOpen;
    case RequestId::OpenFile: return &_IRamuloCtrlEvents::OpenFile;
    case RequestId::OutPutStringToPane: return &_IRamuloCtrlEvents::OutPutStringToPane;
    default: return nullptr;
    }
}

// Requests with four strings.
HRESULT (_IRamuloCtrlEvents::*FourStringRequest(RequestId id))(BSTR, BSTR, BSTR, BSTR) {
    // The four strings are passed on in the order they were read, so a method listed here must
    // take them in that order.
    switch (id) {
    case RequestId::AddSrcHdrFilesToPrj: return &_IRamuloCtrlEvents::AddSrcHdrFilesToPrj;
    case RequestId::ChangeDefaultState: return &_IRamuloCtrlEvents::ChangeDefaultState;
    case RequestId::CreateAppFiles: return &_IRamuloCtrlEvents::CreateAppFiles;
    default: return nullptr;
    }
}

// Handles the requests whose arguments fit none of the three tables. Each case states its argument
// count, reads the arguments in the order of the sink's parameters and calls the sink only if the
// reading succeeded; otherwise the reading's error is returned.
HRESULT InvokeWithArguments(_IRamuloCtrlEvents &sink, RequestId id, std::uint16_t flags, com::DISPPARAMS *params,
                            std::uint32_t *argError) {
    // Shared by all cases and null until read. The widest requests use s[0] to s[7]. Nothing here
    // frees the strings, so the sink's methods get them for the length of the call.
    BSTR s[9] = {};
    switch (id) {
    case RequestId::TestOpenedDocIsModified: {
        std::int32_t autoSave = 0;
        // The count given here has to match the reads that follow: one string and one number make
        // 2. A new parameter means changing both.
        DispatchArgSequence args(params, flags, 2, argError);
        if (Failed(args.String(s[0]).Int32(autoSave).Result())) return args.Result();
        return sink.TestOpenedDocIsModified(s[0], autoSave);
    }
    case RequestId::DelSrcHdrFilesFromPrj: {
        DispatchArgSequence args(params, flags, 3, argError);
        if (Failed(args.String(s[0]).String(s[1]).String(s[2]).Result())) return args.Result();
        return sink.DelSrcHdrFilesFromPrj(s[0], s[1], s[2]);
    }
    case RequestId::EditEventHdlDec: {
        DispatchArgSequence args(params, flags, 8, argError);
        // The results of the single reads are ignored in the loop; the one test after it covers
        // all eight.
        for (int i = 0; i < 8; ++i) args.String(s[i]);
        if (Failed(args.Result())) return args.Result();
        return sink.EditEventHdlDec(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
    }
    case RequestId::ParseCommentState: {
        std::uint16_t state = 0;
        // Both VARIANTs go to the sink as they came. What they carry is not examined here.
        com::VARIANT counters{};
        com::VARIANT lineCounter{};
        DispatchArgSequence args(params, flags, 4, argError);
        if (Failed(args.String(s[0]).UInt16(state).Variant(counters).Variant(lineCounter).Result())) {
            return args.Result();
        }
        return sink.ParseCommentState(s[0], state, counters, lineCounter);
    }
    case RequestId::GetEventIdList: {
        com::VARIANT list{};
        DispatchArgSequence args(params, flags, 2, argError);
        if (Failed(args.String(s[0]).Variant(list).Result())) return args.Result();
        return sink.GetEventIdList(s[0], list);
    }
    case RequestId::CheckAddAppAtomic: {
        DispatchArgSequence args(params, flags, 2, argError);
        if (Failed(args.String(s[0]).String(s[1]).Result())) return args.Result();
        return sink.CheckAddAppAtomic(s[0], s[1]);
    }
    case RequestId::CheckAddStateAtomic: {
        // The number is the seventh of nine arguments, between s[5] and s[6]. The string index
        // therefore falls one behind the argument position after it: s[6] is the eighth argument
        // and s[7] the ninth.
        std::uint32_t siblings = 0;
        DispatchArgSequence args(params, flags, 9, argError);
        args.String(s[0]).String(s[1]).String(s[2]).String(s[3]).String(s[4]).String(s[5]);
        args.UInt32(siblings).String(s[6]).String(s[7]);
        if (Failed(args.Result())) return args.Result();
        return sink.CheckAddStateAtomic(s[0], s[1], s[2], s[3], s[4], s[5], siblings, s[6], s[7]);
    }
    case RequestId::CheckDelStateAtomic: {
        // Here the two VARIANTs come before the strings, so they must be read first; s[0] is the
        // third argument.
        com::VARIANT states{};
        com::VARIANT handlers{};
        DispatchArgSequence args(params, flags, 6, argError);
        args.Variant(states).Variant(handlers).String(s[0]).String(s[1]).String(s[2]).String(s[3]);
        if (Failed(args.Result())) return args.Result();
        return sink.CheckDelStateAtomic(states, handlers, s[0], s[1], s[2], s[3]);
    }
    case RequestId::CheckAddEventAtomic: {
        DispatchArgSequence args(params, flags, 7, argError);
        for (int i = 0; i < 7; ++i) args.String(s[i]);
        if (Failed(args.Result())) return args.Result();
        return sink.CheckAddEventAtomic(s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
    }
    case RequestId::CheckDelEventAtomic: {
        DispatchArgSequence args(params, flags, 6, argError);
        for (int i = 0; i < 6; ++i) args.String(s[i]);
        if (Failed(args.Result())) return args.Result();
        return sink.CheckDelEventAtomic(s[0], s[1], s[2], s[3], s[4], s[5]);
    }
    case RequestId::CheckMoveStateAtomic: {
        // The number comes last, after six strings, so the loop stops at 6 although the count is
        // 7.
        std::uint32_t nState = 0;
        DispatchArgSequence args(params, flags, 7, argError);
        for (int i = 0; i < 6; ++i) args.String(s[i]);
        args.UInt32(nState);
        if (Failed(args.Result())) return args.Result();
        return sink.CheckMoveStateAtomic(s[0], s[1], s[2], s[3], s[4], s[5], nState);
    }
    case RequestId::OpenFileAndMoveLineTo: {
        std::uint32_t line = 0;
        DispatchArgSequence args(params, flags, 2, argError);
        if (Failed(args.String(s[0]).UInt32(line).Result())) return args.Result();
        return sink.OpenFileAndMoveLineTo(s[0], line);
    }
    // Reached by a DISPID that neither the tables nor the cases above know. No argument has been
    // read by then.
    default:
        return com::DISP_E_MEMBERNOTFOUND;
    }
}

} // namespace

// Tries the tables for zero, one and four strings in turn and leaves the rest to
// InvokeWithArguments. The sink's own HRESULT is returned unchanged, so a caller sees either a
// reading error or the outcome of the request.
HRESULT InvokeRamuloCtrlEvents(_IRamuloCtrlEvents &sink, com::DISPID member, std::uint16_t flags,
                               com::DISPPARAMS *params, com::VARIANT *result, std::uint32_t *argError) {
    // Done before anything can fail, so the caller finds an empty VARIANT on every path.
    // VariantInit does not release an earlier content.
    if (result != nullptr) com::VariantInit(result);
    const auto id = static_cast<RequestId>(member);
    if (auto request = NoArgRequest(id)) {
        // The sequence is built with an expected count of 0 and its result tested even though
        // nothing is read, so these calls pass the same check as the others.
        DispatchArgSequence args(params, flags, 0, argError);
        if (Failed(args.Result())) return args.Result();
        return (sink.*request)();
    }
    if (auto request = OneStringRequest(id)) {
        // Starts as null and is handed on only after a successful read.
        BSTR text = nullptr;
        DispatchArgSequence args(params, flags, 1, argError);
        if (Failed(args.String(text).Result())) return args.Result();
        return (sink.*request)(text);
    }
    if (auto request = FourStringRequest(id)) {
        BSTR s[4] = {};
        DispatchArgSequence args(params, flags, 4, argError);
        if (Failed(args.String(s[0]).String(s[1]).String(s[2]).String(s[3]).Result())) return args.Result();
        return (sink.*request)(s[0], s[1], s[2], s[3]);
    }
    // Last, because its default case turns every id not matched so far into DISP_E_MEMBERNOTFOUND.
    // A request added to none of the tables or cases ends there.
    return InvokeWithArguments(sink, id, flags, params, argError);
}

} // namespace velmora::ramulo
