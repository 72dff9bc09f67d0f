#include "ramulo/loading/protocol_host_requests.h"

namespace ramulo {

int ProtocolHostRequests::ParseCommentState(std::string_view line, std::uint16_t commentState,
                                            std::uint32_t *countResults, std::uint32_t *lineCounter) {
    velmora::ramulo::ParseCommentStateAnswer answer =
        requests_.ParseCommentState(std::string(line), commentState, countResults, lineCounter);
    // A slot left from an earlier line (no host answered) may hold an address that is gone.
    if (answer.funcPosLine != lineCounter) return 0;
    return answer.isOk;
}

void ProtocolHostRequests::OutPutStringToPane(std::string_view text) {
    requests_.OutPutStringToPane(std::string(text));
}

std::optional<NameVector> ProtocolHostRequests::GetEventIdList(std::string_view eventIdFilePath) {
    slots_.getEventIdListOk = 0;
    slots_.eventIdList.Clear();
    if (requests_.GetEventIdList(std::string(eventIdFilePath)) == 0) return std::nullopt;
    return slots_.eventIdList.Names();
}

std::string ProtocolHostRequests::GetSlnName() {
    return requests_.GetSlnName();
}

std::optional<NameVector> ProtocolHostRequests::GetProjectList() {
    slots_.projectList.Clear();
    return requests_.GetProjectList().Names();
}

std::optional<NameVector> ProtocolHostRequests::GetProjectFileList(std::string_view projectName) {
    slots_.projectFileList.Clear();
    return requests_.GetProjectFileList(std::string(projectName)).Names();
}

int ProtocolHostRequests::ExecuteCommand(std::string_view commandName) {
    return requests_.ExecuteCommand(std::string(commandName));
}

int ProtocolHostRequests::TestOpenedDocIsModified(std::string_view fullPath, bool autoSave) {
    return requests_.TestOpenedDocIsModified(std::string(fullPath), autoSave);
}

} // namespace ramulo
