// The scanner's and the loader's requests over the control's protocol and its answer slots.
//
// - A ParseCommentState answer counts only when it hands back the counter address just sent, so a
//   stale slot is never read through.
// - The slots of the list requests (project list, file list, event identifiers) are cleared before
//   they are raised: an unanswered request reads as an empty list, never as another project's
//   files.
#include "ramulo/loading/protocol_host_requests.h"

namespace velmora::ramulo {

using velmora::ramulo::RequestId;

int ProtocolHostRequests::ParseCommentState(std::string_view line, std::uint16_t commentState,
                                            std::uint32_t *countResults, std::uint32_t *lineCounter) {
    velmora::ramulo::ParseCommentStateAnswer answer =
        requests_.Raise<RequestId::ParseCommentState>(line, commentState, countResults, lineCounter);
    // A slot left from an earlier line (no host answered) may hold an address that is gone.
    if (answer.funcPosLine != lineCounter) return 0;
    return answer.isOk;
}

void ProtocolHostRequests::OutPutStringToPane(std::string_view text) {
    requests_.Raise<RequestId::OutPutStringToPane>(text);
}

std::optional<NameVector> ProtocolHostRequests::GetEventIdList(std::string_view eventIdFilePath) {
    slots_.getEventIdListOk = 0;
    slots_.eventIdList.Clear();
    if (requests_.Raise<RequestId::GetEventIdList>(eventIdFilePath, slots_.eventIdList) == 0)
        return std::nullopt;
    return slots_.eventIdList.Names();
}

std::string ProtocolHostRequests::GetSlnName() {
    return requests_.Raise<RequestId::GetSlnName>();
}

std::optional<NameVector> ProtocolHostRequests::GetProjectList() {
    slots_.projectList.Clear();
    return requests_.Raise<RequestId::GetProjectList>().Names();
}

std::optional<NameVector> ProtocolHostRequests::GetProjectFileList(std::string_view projectName) {
    slots_.projectFileList.Clear();
    return requests_.Raise<RequestId::GetProjectFileList>(projectName).Names();
}

int ProtocolHostRequests::ExecuteCommand(std::string_view commandName) {
    return requests_.Raise<RequestId::ExecuteCommand>(commandName);
}

int ProtocolHostRequests::TestOpenedDocIsModified(std::string_view fullPath, bool autoSave) {
    return requests_.Raise<RequestId::TestOpenedDocIsModified>(fullPath, autoSave);
}

} // namespace velmora::ramulo
