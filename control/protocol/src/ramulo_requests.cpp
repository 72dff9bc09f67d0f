#include "control/protocol/ramulo_requests.h"

#include "com/dispatch_args.h"

namespace velmora::ramulo {

// The arguments of one request in declaration order.
class RamuloRequests::ArgList {
public:
    ArgList &Str(const std::string &text) {
        builder_.String(text);
        return *this;
    }
    ArgList &I4(std::int32_t value) {
        builder_.Int32(value);
        return *this;
    }
    ArgList &UI2(std::uint16_t value) {
        builder_.UInt16(value);
        return *this;
    }
    ArgList &UI4(std::uint32_t value) {
        builder_.UInt32(value);
        return *this;
    }
    ArgList &Address(void *address) {
        builder_.Address(address);
        return *this;
    }
    com::DISPPARAMS *Params() { return builder_.Params(); }

private:
    com::DispatchArgBuilder builder_;
};

void RamuloRequests::Raise(RequestId request, ArgList &args) {
    struct Counting {
        int &count;
        explicit Counting(int &c) : count(c) { ++count; }
        ~Counting() { --count; }
    } counting(outstanding_);
    // The result is the last sink's; a request learns its outcome from its answer slot only.
    events_.Fire(static_cast<com::DISPID>(request), args.Params());
}

std::string RamuloRequests::GetSlnName() {
    ArgList args;
    Raise(RequestId::GetSlnName, args);
    return slots_.slnName;
}

std::int32_t RamuloRequests::IsDebuggerActive() {
    ArgList args;
    Raise(RequestId::IsDebuggerActive, args);
    return slots_.debuggerActive;
}

std::int32_t RamuloRequests::TestOpenedDocIsModified(const std::string &fullPath, bool autoSave) {
    ArgList args;
    args.Str(fullPath).I4(autoSave ? 1 : 0);
    Raise(RequestId::TestOpenedDocIsModified, args);
    return slots_.openedDocIsModified;
}

std::string RamuloRequests::GetActiveProjectName() {
    ArgList args;
    Raise(RequestId::GetActiveProjectName, args);
    return slots_.activeProjectName;
}

std::string RamuloRequests::GetProjectDir(const std::string &projectName) {
    ArgList args;
    args.Str(projectName);
    Raise(RequestId::GetProjectDir, args);
    return slots_.projectDir;
}

const NameList &RamuloRequests::GetProjectList() {
    ArgList args;
    Raise(RequestId::GetProjectList, args);
    return slots_.projectList;
}

const NameList &RamuloRequests::GetProjectFileList(const std::string &projectName) {
    ArgList args;
    args.Str(projectName);
    Raise(RequestId::GetProjectFileList, args);
    return slots_.projectFileList;
}

std::int32_t RamuloRequests::AddSrcHdrFilesToPrj(const std::string &projectName, const std::string &srcFile,
                                                 const std::string &headFile, const std::string &eventIdFile) {
    ArgList args;
    args.Str(projectName).Str(srcFile).Str(headFile).Str(eventIdFile);
    Raise(RequestId::AddSrcHdrFilesToPrj, args);
    return slots_.addSrcHdrFilesOk;
}

std::int32_t RamuloRequests::DelSrcHdrFilesFromPrj(const std::string &projectName, const std::string &srcFile,
                                                   const std::string &headFile) {
    ArgList args;
    args.Str(projectName).Str(srcFile).Str(headFile);
    Raise(RequestId::DelSrcHdrFilesFromPrj, args);
    return slots_.delSrcHdrFilesOk;
}

std::int32_t RamuloRequests::EditEventHdlDec(const std::string &srcFilePath, const std::string &hdrFilePath,
                                             const std::string &appName, const std::string &stateName,
                                             const std::string &originEvent, const std::string &eventName,
                                             const std::string &destState, const std::string &actionName) {
    ArgList args;
    args.Str(srcFilePath).Str(hdrFilePath).Str(appName).Str(stateName).Str(originEvent).Str(eventName);
    args.Str(destState).Str(actionName);
    Raise(RequestId::EditEventHdlDec, args);
    return slots_.editEventHdlDecOk;
}

ParseCommentStateAnswer RamuloRequests::ParseCommentState(const std::string &cleanLine, std::uint16_t commentState,
                                                          std::uint32_t *counters, std::uint32_t *lineCounter) {
    ArgList args;
    args.Str(cleanLine).UI2(commentState).Address(counters).Address(lineCounter);
    Raise(RequestId::ParseCommentState, args);
    return {slots_.parseCommentStateOk, slots_.countResultArray, slots_.funcPosLine};
}

void RamuloRequests::CreateServiceFile(const std::string &filePath) {
    ArgList args;
    args.Str(filePath);
    Raise(RequestId::CreateServiceFile, args);
}

std::int32_t RamuloRequests::ChangeDefaultState(const std::string &srcFilePath, const std::string &app,
                                                const std::string &parent, const std::string &selected) {
    ArgList args;
    args.Str(srcFilePath).Str(app).Str(parent).Str(selected);
    Raise(RequestId::ChangeDefaultState, args);
    return slots_.changeDefaultStateOk;
}

std::int32_t RamuloRequests::GetEventIdList(const std::string &serviceHdrPath) {
    ArgList args;
    args.Str(serviceHdrPath).Address(&slots_.eventIdList);
    Raise(RequestId::GetEventIdList, args);
    return slots_.getEventIdListOk;
}

std::int32_t RamuloRequests::CreateAppFiles(const std::string &prjName, const std::string &appName,
                                            const std::string &entryFuncName, const std::string &exitFuncName) {
    ArgList args;
    args.Str(prjName).Str(appName).Str(entryFuncName).Str(exitFuncName);
    Raise(RequestId::CreateAppFiles, args);
    return slots_.createAppFilesOk;
}

std::int32_t RamuloRequests::CheckAddAppAtomic(const std::string &prjName, const std::string &appName) {
    ArgList args;
    args.Str(prjName).Str(appName);
    Raise(RequestId::CheckAddAppAtomic, args);
    return slots_.addAppAtomic;
}

std::int32_t RamuloRequests::CheckAddStateAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                                 const std::string &stateName, const std::string &parent,
                                                 const std::string &appName, const std::string &defChild,
                                                 std::uint32_t siblingChildNum, const std::string &entryFuncName,
                                                 const std::string &exitFuncName) {
    ArgList args;
    args.Str(srcFilePath).Str(hdrFilePath).Str(stateName).Str(parent).Str(appName).Str(defChild);
    args.UI4(siblingChildNum).Str(entryFuncName).Str(exitFuncName);
    Raise(RequestId::CheckAddStateAtomic, args);
    return slots_.addStateAtomic;
}

std::int32_t RamuloRequests::CheckDelStateAtomic(NameList &delStateList, NameList &delHandlerList,
                                                 const std::string &hdrFilePath, const std::string &srcFilePath,
                                                 const std::string &appName, const std::string &parentName) {
    ArgList args;
    args.Address(&delStateList).Address(&delHandlerList).Str(hdrFilePath).Str(srcFilePath).Str(appName);
    args.Str(parentName);
    Raise(RequestId::CheckDelStateAtomic, args);
    return slots_.delStateAtomic;
}

std::int32_t RamuloRequests::CheckAddEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                                 const std::string &appName, const std::string &srcState,
                                                 const std::string &destState, const std::string &eventId,
                                                 const std::string &handlerName) {
    ArgList args;
    args.Str(srcFilePath).Str(hdrFilePath).Str(appName).Str(srcState).Str(destState).Str(eventId).Str(handlerName);
    Raise(RequestId::CheckAddEventAtomic, args);
    return slots_.addEventAtomic;
}

std::int32_t RamuloRequests::CheckDelEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                                 const std::string &appName, const std::string &stateName,
                                                 const std::string &eventName, const std::string &delAction) {
    ArgList args;
    args.Str(srcFilePath).Str(hdrFilePath).Str(appName).Str(stateName).Str(eventName).Str(delAction);
    Raise(RequestId::CheckDelEventAtomic, args);
    return slots_.delEventAtomic;
}

std::int32_t RamuloRequests::CheckMoveStateAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                                  const std::string &stateName, const std::string &newParent,
                                                  const std::string &newSibling, const std::string &appName,
                                                  std::uint32_t nState) {
    ArgList args;
    args.Str(srcFilePath).Str(hdrFilePath).Str(stateName).Str(newParent).Str(newSibling).Str(appName).UI4(nState);
    Raise(RequestId::CheckMoveStateAtomic, args);
    return slots_.moveStateAtomic;
}

std::int32_t RamuloRequests::ExecuteCommand(const std::string &commandName) {
    ArgList args;
    args.Str(commandName);
    Raise(RequestId::ExecuteCommand, args);
    return slots_.executeCommandOk;
}

std::int32_t RamuloRequests::OpenFileAndMoveLineTo(const std::string &filePath, std::uint32_t lineNumber) {
    ArgList args;
    args.Str(filePath).UI4(lineNumber);
    Raise(RequestId::OpenFileAndMoveLineTo, args);
    return slots_.openFileAndMoveLineToOk;
}

std::int32_t RamuloRequests::IsFileOpen(const std::string &fileName) {
    ArgList args;
    args.Str(fileName);
    Raise(RequestId::IsFileOpen, args);
    return slots_.fileOpen;
}

std::int32_t RamuloRequests::OpenFile(const std::string &fileName) {
    ArgList args;
    args.Str(fileName);
    Raise(RequestId::OpenFile, args);
    return slots_.openFileOk;
}

void RamuloRequests::OutPutStringToPane(const std::string &text) {
    ArgList args;
    args.Str(text);
    Raise(RequestId::OutPutStringToPane, args);
}

void RamuloRequests::CleanPane() {
    ArgList args;
    Raise(RequestId::CleanPane, args);
}

} // namespace velmora::ramulo
