#include "control/protocol/member_names.h"

#include "control/protocol/ramulo_ctrl.h"
#include "control/protocol/ramulo_ctrl_events.h"

#include <array>
#include <strings.h>
#include <string>

namespace velmora::ramulo {

namespace {

constexpr std::array<std::string_view, kCtrlMethodCount> kCtrlMethods{
    "SetSlnName", "SetDebuggerActive", "SetOpenedDocIsModified", "SetActiveProjectName", "SetProjectDir",
    "SetProjectList", "SetProjectFileList", "SetAddSrcHdrFilesOk", "SetDelSrcHdrFilesOk",
    "SetEditEventHdlDecOk", "SetParseCommentState", "SetChangeDefaultStateOk", "SetGetEventIdListOk",
    "SetEventIdList", "SetCreateAppFilesOk", "SetAddAppAtomic", "SetAddStateAtomic", "SetDelStateAtomic",
    "SetAddEventAtomic", "SetDelEventAtomic", "SetMoveStateAtomic", "SetExecuteCommandOk",
    "SetOpenFileAndMoveLineToOk", "SetFileOpen", "SetOpenFileOk", "OnDocumentSaved", "OnProjectUpdated",
    "OnItemAdded", "OnItemRemoved", "OnDebuggerModeChanged",
};

constexpr std::array<std::string_view, kRequestCount> kRequests{
    "GetSlnName", "IsDebuggerActive", "TestOpenedDocIsModified", "GetActiveProjectName", "GetProjectDir",
    "GetProjectList", "GetProjectFileList", "AddSrcHdrFilesToPrj", "DelSrcHdrFilesFromPrj", "EditEventHdlDec",
    "ParseCommentState", "CreateServiceFile", "ChangeDefaultState", "GetEventIdList", "CreateAppFiles",
    "CheckAddAppAtomic", "CheckAddStateAtomic", "CheckDelStateAtomic", "CheckAddEventAtomic",
    "CheckDelEventAtomic", "CheckMoveStateAtomic", "ExecuteCommand", "OpenFileAndMoveLineTo", "IsFileOpen",
    "OpenFile", "OutPutStringToPane", "CleanPane",
};

template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N> &table, com::DISPID id) {
    if (id < 1 || static_cast<std::size_t>(id) > N) return {};
    return table[static_cast<std::size_t>(id) - 1];
}

template <std::size_t N>
std::optional<com::DISPID> IdOf(const std::array<std::string_view, N> &table, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i].size() == name.size() && strncasecmp(table[i].data(), name.data(), name.size()) == 0) {
            return static_cast<com::DISPID>(i + 1);
        }
    }
    return std::nullopt;
}

} // namespace

std::string_view CtrlMethodName(com::DISPID id) { return NameOf(kCtrlMethods, id); }
std::string_view RequestName(com::DISPID id) { return NameOf(kRequests, id); }
std::optional<com::DISPID> CtrlMethodId(std::string_view name) { return IdOf(kCtrlMethods, name); }
std::optional<com::DISPID> RequestIdOf(std::string_view name) { return IdOf(kRequests, name); }

com::HRESULT LookUpNames(std::optional<com::DISPID> (*lookUp)(std::string_view), com::OLECHAR **names,
                         std::uint32_t count, com::DISPID *ids) {
    if (names == nullptr || ids == nullptr || count == 0) return com::E_INVALIDARG;
    com::HRESULT hr = com::S_OK;
    for (std::uint32_t i = 0; i < count; ++i) ids[i] = com::DISPID_UNKNOWN;
    const std::string member = com::Utf8FromUtf16(names[0] == nullptr ? u"" : names[0]);
    if (auto id = lookUp(member)) {
        ids[0] = *id;
    } else {
        hr = com::DISP_E_UNKNOWNNAME;
    }
    if (count > 1) hr = com::DISP_E_UNKNOWNNAME;
    return hr;
}

} // namespace velmora::ramulo
