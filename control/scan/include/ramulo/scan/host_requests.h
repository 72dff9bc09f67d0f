// The requests to the host (the add-in) that the scanner and the loading of the solution
// raise. Each call returns once the host has answered, with the value of the answer slot;
// a std::nullopt list means the host sent no answer (or, for the event identifiers, refused).
// The control's protocol half implements this over the control's event interface; tests
// implement it directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ramulo {

using NameVector = std::vector<std::string>;

class HostRequests {
  public:
    virtual ~HostRequests() = default;

    // The host classifies one raw line: it advances *lineCounter by one and answers 1 when the
    // code continues on the next line (a trailing backslash outside any comment).
    virtual int ParseCommentState(std::string_view line, std::uint16_t commentState,
                                  std::uint32_t *countResults, std::uint32_t *lineCounter) = 0;
    virtual void OutPutStringToPane(std::string_view text) = 0;
    virtual std::optional<NameVector> GetEventIdList(std::string_view eventIdFilePath) = 0;

    virtual std::string GetSlnName() = 0;
    virtual std::optional<NameVector> GetProjectList() = 0;
    virtual std::optional<NameVector> GetProjectFileList(std::string_view projectName) = 0;
    virtual int ExecuteCommand(std::string_view commandName) = 0;
    virtual int TestOpenedDocIsModified(std::string_view fullPath, bool autoSave) = 0;
};

// Message boxes the scanner shows itself (not a host request).
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    virtual void ShowError(std::string_view text, std::string_view caption) = 0;
};

} // namespace velmora::ramulo
