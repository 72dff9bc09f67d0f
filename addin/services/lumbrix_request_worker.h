// The add-in's request worker: carries out every request of the tree control. The IDE services
// answer the questions about the IDE and change projects; the line classifier answers
// ParseCommentState; the generator requests go to the source generator.
#pragma once

#include "control/protocol/request_worker.h"
#include "generator_requests.h"
#include "ide_services.h"

namespace velmora::lumbrix {

// Both collaborators come from outside, and GeneratorRequests is an abstract interface, so the
// generator can be replaced, for instance in a test, without touching the worker. The override
// marks tie the signatures to ramulo::RequestWorker: a change there stops the build here instead
// of silently leaving a method that is no longer called.
class LumbrixRequestWorker final : public ramulo::RequestWorker {
public:
    // Keeps references and takes no ownership, so the services and the generator must both outlive
    // the worker. When the generator comes from makeGeneratorBridge, the caller has to hold on to
    // the returned unique_ptr for as long as the worker is in use.
    LumbrixRequestWorker(IdeServices &services, GeneratorRequests &generator)
        : services_(services), generator_(generator) {}

    std::string GetSlnName() override;
    std::int32_t IsDebuggerActive() override;
    std::int32_t TestOpenedDocIsModified(const std::string &fullPath, bool autoSave) override;
    std::string GetActiveProjectName() override;
    std::string GetProjectDir(const std::string &projectName) override;
    ramulo::NameList GetProjectList() override;
    // An empty optional and an empty list are different answers and must be kept apart: a list
    // without names is still a list.
    std::optional<ramulo::NameList> GetProjectFileList(const std::string &projectName) override;
    // The optional leaves room for having no number at all beside the numeric result, so a caller
    // has to test it before reading the value.
    std::optional<std::int32_t> AddSrcHdrFilesToPrj(const std::string &projectName, const std::string &srcFile,
                                                    const std::string &headFile,
                                                    const std::string &eventIdFile) override;
    std::optional<std::int32_t> DelSrcHdrFilesFromPrj(const std::string &projectName, const std::string &srcFile,
                                                      const std::string &headFile) override;
    // Eight strings in a row: the compiler cannot notice two swapped arguments, so the order has
    // to stay in step with GeneratorRequests::editEventHdlDec.
    std::int32_t EditEventHdlDec(const std::string &srcFilePath, const std::string &hdrFilePath,
                                 const std::string &appName, const std::string &stateName,
                                 const std::string &originEvent, const std::string &eventName,
                                 const std::string &destState, const std::string &actionName) override;
    // The counters arrive as writable raw pointers, so this request can hand results back through
    // its arguments as well as through its return value.
    std::int32_t ParseCommentState(const std::string &cleanLine, std::uint16_t commentState,
                                   std::uint32_t *counters, std::uint32_t *lineCounter) override;
    void CreateServiceFile(const std::string &filePath) override;
    std::int32_t ChangeDefaultState(const std::string &srcFilePath, const std::string &app,
                                    const std::string &parent, const std::string &selected) override;
    // The generator's side of this exchange is GeneratorRequests::EventIdList, whose ids count
    // only when its isOk is not 0.
    ramulo::EventIdListAnswer GetEventIdList(const std::string &serviceHdrPath,
                                             const ramulo::NameList &currentList) override;
    std::int32_t CreateAppFiles(const std::string &prjName, const std::string &appName,
                                const std::string &entryFuncName, const std::string &exitFuncName) override;
    std::int32_t CheckAddAppAtomic(const std::string &prjName, const std::string &appName) override;
    std::int32_t CheckAddStateAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                     const std::string &stateName, const std::string &parent,
                                     const std::string &appName, const std::string &defChild,
                                     std::uint32_t siblingChildNum, const std::string &entryFuncName,
                                     const std::string &exitFuncName) override;
    // The header path comes before the source path here, the reverse of the requests that add or
    // move a state. Both are strings, so a swap would compile and name the wrong files.
    std::int32_t CheckDelStateAtomic(const ramulo::NameList &delStateList, const ramulo::NameList &delHandlerList,
                                     const std::string &hdrFilePath, const std::string &srcFilePath,
                                     const std::string &appName, const std::string &parentName) override;
    std::int32_t CheckAddEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                     const std::string &appName, const std::string &srcState,
                                     const std::string &destState, const std::string &eventId,
                                     const std::string &handlerName) override;
    std::int32_t CheckDelEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                     const std::string &appName, const std::string &stateName,
                                     const std::string &eventName, const std::string &delAction) override;
    std::int32_t CheckMoveStateAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                      const std::string &stateName, const std::string &newParent,
                                      const std::string &newSibling, const std::string &appName,
                                      std::uint32_t nState) override;
    std::int32_t ExecuteCommand(const std::string &commandName) override;
    std::int32_t OpenFileAndMoveLineTo(const std::string &filePath, std::uint32_t lineNumber) override;
    std::int32_t IsFileOpen(const std::string &fileName) override;
    std::int32_t OpenFile(const std::string &fileName) override;
    void OutPutStringToPane(const std::string &text) override;
    void CleanPane() override;

private:
    // References cannot be reseated: a worker stays with the same services and generator for its
    // whole life and cannot be copy-assigned.
    IdeServices &services_;
    GeneratorRequests &generator_;
};

}  // namespace velmora::lumbrix
