// The add-in's request worker as the control event sink sees it: one operation per request,
// on narrow (UTF-8) strings, returning what the answer carries. The add-in implements it (the
// IDE services, the generator, the line classifier); the sink converts, calls and answers.
#pragma once

#include "control/protocol/name_list.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmora::ramulo {

// GetEventIdList's two answers: SetGetEventIdListOk(isOk), then, when isOk is not 0,
// SetEventIdList(ids).
struct EventIdListAnswer {
    std::int32_t isOk = 0;
    NameList ids;
};

class RequestWorker {
public:
    virtual ~RequestWorker() = default;

    virtual std::string GetSlnName() = 0;
    virtual std::int32_t IsDebuggerActive() = 0;
    virtual std::int32_t TestOpenedDocIsModified(const std::string &fullPath, bool autoSave) = 0;
    virtual std::string GetActiveProjectName() = 0;
    virtual std::string GetProjectDir(const std::string &projectName) = 0;
    virtual NameList GetProjectList() = 0;
    // The three project-scoped requests give nullopt when no project has that name: the sink
    // then sends no answer.
    virtual std::optional<NameList> GetProjectFileList(const std::string &projectName) = 0;
    virtual std::optional<std::int32_t> AddSrcHdrFilesToPrj(const std::string &projectName, const std::string &srcFile,
                                                            const std::string &headFile,
                                                            const std::string &eventIdFile) = 0;
    virtual std::optional<std::int32_t> DelSrcHdrFilesFromPrj(const std::string &projectName,
                                                              const std::string &srcFile,
                                                              const std::string &headFile) = 0;
    virtual std::int32_t EditEventHdlDec(const std::string &srcFilePath, const std::string &hdrFilePath,
                                         const std::string &appName, const std::string &stateName,
                                         const std::string &originEvent, const std::string &eventName,
                                         const std::string &destState, const std::string &actionName) = 0;
    // `counters` is the caller's LineCounterArray, or null for strip mode; `lineCounter` may be
    // null too. Both are updated in place.
    virtual std::int32_t ParseCommentState(const std::string &cleanLine, std::uint16_t commentState,
                                           std::uint32_t *counters, std::uint32_t *lineCounter) = 0;
    virtual void CreateServiceFile(const std::string &filePath) = 0;
    virtual std::int32_t ChangeDefaultState(const std::string &srcFilePath, const std::string &app,
                                            const std::string &parent, const std::string &selected) = 0;
    // `currentList` is the worker's own copy of the control's list.
    virtual EventIdListAnswer GetEventIdList(const std::string &serviceHdrPath, const NameList &currentList) = 0;
    virtual std::int32_t CreateAppFiles(const std::string &prjName, const std::string &appName,
                                        const std::string &entryFuncName, const std::string &exitFuncName) = 0;
    virtual std::int32_t CheckAddAppAtomic(const std::string &prjName, const std::string &appName) = 0;
    virtual std::int32_t CheckAddStateAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                             const std::string &stateName, const std::string &parent,
                                             const std::string &appName, const std::string &defChild,
                                             std::uint32_t siblingChildNum, const std::string &entryFuncName,
                                             const std::string &exitFuncName) = 0;
    // The lists are the worker's own copies of the control's lists.
    virtual std::int32_t CheckDelStateAtomic(const NameList &delStateList, const NameList &delHandlerList,
                                             const std::string &hdrFilePath, const std::string &srcFilePath,
                                             const std::string &appName, const std::string &parentName) = 0;
    virtual std::int32_t CheckAddEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                             const std::string &appName, const std::string &srcState,
                                             const std::string &destState, const std::string &eventId,
                                             const std::string &handlerName) = 0;
    virtual std::int32_t CheckDelEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                             const std::string &appName, const std::string &stateName,
                                             const std::string &eventName, const std::string &delAction) = 0;
    virtual std::int32_t CheckMoveStateAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                              const std::string &stateName, const std::string &newParent,
                                              const std::string &newSibling, const std::string &appName,
                                              std::uint32_t nState) = 0;
    virtual std::int32_t ExecuteCommand(const std::string &commandName) = 0;
    virtual std::int32_t OpenFileAndMoveLineTo(const std::string &filePath, std::uint32_t lineNumber) = 0;
    virtual std::int32_t IsFileOpen(const std::string &fileName) = 0;
    virtual std::int32_t OpenFile(const std::string &fileName) = 0;
    virtual void OutPutStringToPane(const std::string &text) = 0;
    virtual void CleanPane() = 0;
};

} // namespace velmora::ramulo
