// The host requests of the scanner and the loading raised through the control's event
// interface: each call raises the request on the advised sinks and reads its answer slot.
//
// Before a list request (project list, file list, event identifiers) its slots are cleared, so
// that a request nobody answers reads as an empty list rather than an earlier, unrelated one.
// A ParseCommentState answer counts only when it hands back the counter address that was sent.
#pragma once

#include "ramulo/protocol/answer_slots.h"
#include "ramulo/protocol/ramulo_requests.h"
#include "ramulo/scan/host_requests.h"

namespace velmora::ramulo {

class ProtocolHostRequests final : public HostRequests {
  public:
    ProtocolHostRequests(velmora::ramulo::RamuloRequests &requests, velmora::ramulo::AnswerSlots &slots)
        : requests_(requests), slots_(slots) {}

    int ParseCommentState(std::string_view line, std::uint16_t commentState, std::uint32_t *countResults,
                          std::uint32_t *lineCounter) override;
    void OutPutStringToPane(std::string_view text) override;
    std::optional<NameVector> GetEventIdList(std::string_view eventIdFilePath) override;
    std::string GetSlnName() override;
    std::optional<NameVector> GetProjectList() override;
    std::optional<NameVector> GetProjectFileList(std::string_view projectName) override;
    int ExecuteCommand(std::string_view commandName) override;
    int TestOpenedDocIsModified(std::string_view fullPath, bool autoSave) override;

  private:
    velmora::ramulo::RamuloRequests &requests_;
    velmora::ramulo::AnswerSlots &slots_;
};

} // namespace velmora::ramulo
