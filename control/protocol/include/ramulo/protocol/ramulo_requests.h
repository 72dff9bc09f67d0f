// The control's half of the requests: each method builds the request's arguments (narrow
// strings become new BSTRs, numbers go by value, the control's lists and counters by address),
// raises it on every advised sink, frees the BSTRs when the call has returned and gives back
// what the answer slot then holds. With no sink, or a sink that does not answer, the slot keeps
// its previous value and that is what comes back.
#pragma once

#include "com/connection_point.h"
#include "control/protocol/answer_slots.h"
#include "control/protocol/ramulo_ctrl_events.h"

#include <cstdint>
#include <string>

namespace velmora::ramulo {

// The three values SetParseCommentState stored.
struct ParseCommentStateAnswer {
    std::int32_t isOk;
    std::uint32_t *countResultArray;
    std::uint32_t *funcPosLine;
};

class RamuloRequests {
public:
    RamuloRequests(com::DispatchConnectionPoint &events, AnswerSlots &slots) : events_(events), slots_(slots) {}

    // Requests raised and not yet returned (more than 1 while requests nest).
    int Outstanding() const { return outstanding_; }

    std::string GetSlnName();
    std::int32_t IsDebuggerActive();
    std::int32_t TestOpenedDocIsModified(const std::string &fullPath, bool autoSave);
    std::string GetActiveProjectName();
    std::string GetProjectDir(const std::string &projectName);
    const NameList &GetProjectList();
    const NameList &GetProjectFileList(const std::string &projectName);
    std::int32_t AddSrcHdrFilesToPrj(const std::string &projectName, const std::string &srcFile,
                                     const std::string &headFile, const std::string &eventIdFile);
    std::int32_t DelSrcHdrFilesFromPrj(const std::string &projectName, const std::string &srcFile,
                                       const std::string &headFile);
    std::int32_t EditEventHdlDec(const std::string &srcFilePath, const std::string &hdrFilePath,
                                 const std::string &appName, const std::string &stateName,
                                 const std::string &originEvent, const std::string &eventName,
                                 const std::string &destState, const std::string &actionName);
    // `counters` may be null (strip mode); both addresses must stay valid during the call.
    ParseCommentStateAnswer ParseCommentState(const std::string &cleanLine, std::uint16_t commentState,
                                              std::uint32_t *counters, std::uint32_t *lineCounter);
    void CreateServiceFile(const std::string &filePath);
    std::int32_t ChangeDefaultState(const std::string &srcFilePath, const std::string &app,
                                    const std::string &parent, const std::string &selected);
    // Passes the address of the control's event identifier list (the SetEventIdList slot) and
    // gives back SetGetEventIdListOk's slot; the list itself is then in Slots().eventIdList.
    std::int32_t GetEventIdList(const std::string &serviceHdrPath);
    std::int32_t CreateAppFiles(const std::string &prjName, const std::string &appName,
                                const std::string &entryFuncName, const std::string &exitFuncName);
    std::int32_t CheckAddAppAtomic(const std::string &prjName, const std::string &appName);
    std::int32_t CheckAddStateAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                     const std::string &stateName, const std::string &parent,
                                     const std::string &appName, const std::string &defChild,
                                     std::uint32_t siblingChildNum, const std::string &entryFuncName,
                                     const std::string &exitFuncName);
    // The lists go by address; the add-in reads them during the call only.
    std::int32_t CheckDelStateAtomic(NameList &delStateList, NameList &delHandlerList, const std::string &hdrFilePath,
                                     const std::string &srcFilePath, const std::string &appName,
                                     const std::string &parentName);
    std::int32_t CheckAddEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                     const std::string &appName, const std::string &srcState,
                                     const std::string &destState, const std::string &eventId,
                                     const std::string &handlerName);
    std::int32_t CheckDelEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                     const std::string &appName, const std::string &stateName,
                                     const std::string &eventName, const std::string &delAction);
    std::int32_t CheckMoveStateAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                      const std::string &stateName, const std::string &newParent,
                                      const std::string &newSibling, const std::string &appName,
                                      std::uint32_t nState);
    std::int32_t ExecuteCommand(const std::string &commandName);
    // lineNumber 0xFFFFFFFF opens or activates the file and leaves the caret where it is.
    std::int32_t OpenFileAndMoveLineTo(const std::string &filePath, std::uint32_t lineNumber);
    std::int32_t IsFileOpen(const std::string &fileName);
    std::int32_t OpenFile(const std::string &fileName);
    void OutPutStringToPane(const std::string &text);
    void CleanPane();

private:
    class ArgList;
    void Raise(RequestId request, ArgList &args);

    com::DispatchConnectionPoint &events_;
    AnswerSlots &slots_;
    int outstanding_ = 0;
};

} // namespace velmora::ramulo
