#include "lumbrix_request_worker.h"

#include "ide/project.h"
#include "parse_comment_state.h"

namespace velmora::lumbrix {
namespace {

std::int32_t flag(bool value) { return value ? 1 : 0; }

}  // namespace

std::string LumbrixRequestWorker::GetSlnName() { return services_.solutionName(); }

std::int32_t LumbrixRequestWorker::IsDebuggerActive() { return flag(services_.isDebuggerActive()); }

std::int32_t LumbrixRequestWorker::TestOpenedDocIsModified(const std::string &fullPath, bool autoSave) {
    return flag(services_.testOpenedDocIsModified(fullPath, autoSave));
}

std::string LumbrixRequestWorker::GetActiveProjectName() { return services_.activeProjectName(); }

std::string LumbrixRequestWorker::GetProjectDir(const std::string &projectName) {
    return services_.projectDirectory(projectName);
}

ramulo::NameList LumbrixRequestWorker::GetProjectList() { return ramulo::NameList(services_.projectNames()); }

std::optional<ramulo::NameList> LumbrixRequestWorker::GetProjectFileList(const std::string &projectName) {
    ide::Project *project = services_.findProject(projectName);
    if (!project) return std::nullopt;
    return ramulo::NameList(services_.projectFiles(*project));
}

std::optional<std::int32_t> LumbrixRequestWorker::AddSrcHdrFilesToPrj(const std::string &projectName,
                                                                      const std::string &srcFile,
                                                                      const std::string &headFile,
                                                                      const std::string &eventIdFile) {
    ide::Project *project = services_.findProject(projectName);
    if (!project) return std::nullopt;
    services_.addFilesToProject(*project, srcFile, headFile, eventIdFile);
    return 1;
}

std::optional<std::int32_t> LumbrixRequestWorker::DelSrcHdrFilesFromPrj(const std::string &projectName,
                                                                        const std::string &srcFile,
                                                                        const std::string &headFile) {
    ide::Project *project = services_.findProject(projectName);
    if (!project) return std::nullopt;
    services_.removeFilesFromProject(*project, srcFile, headFile);
    return 1;
}

std::int32_t LumbrixRequestWorker::EditEventHdlDec(const std::string &srcFilePath, const std::string &hdrFilePath,
                                                   const std::string &appName, const std::string &stateName,
                                                   const std::string &originEvent, const std::string &eventName,
                                                   const std::string &destState, const std::string &actionName) {
    return generator_.editEventHdlDec(srcFilePath, hdrFilePath, appName, stateName, originEvent, eventName,
                                      destState, actionName);
}

std::int32_t LumbrixRequestWorker::ParseCommentState(const std::string &cleanLine, std::uint16_t commentState,
                                                     std::uint32_t *counters, std::uint32_t *lineCounter) {
    return classifier::answerParseCommentState(cleanLine, commentState, counters, lineCounter).isOk;
}

void LumbrixRequestWorker::CreateServiceFile(const std::string &filePath) { generator_.createServiceFile(filePath); }

std::int32_t LumbrixRequestWorker::ChangeDefaultState(const std::string &srcFilePath, const std::string &app,
                                                      const std::string &parent, const std::string &selected) {
    return generator_.changeDefaultState(srcFilePath, app, parent, selected);
}

ramulo::EventIdListAnswer LumbrixRequestWorker::GetEventIdList(const std::string &serviceHdrPath,
                                                               const ramulo::NameList &currentList) {
    GeneratorRequests::EventIdList answer = generator_.getEventIdList(serviceHdrPath, currentList.Names());
    return {answer.isOk, ramulo::NameList(std::move(answer.ids))};
}

std::int32_t LumbrixRequestWorker::CreateAppFiles(const std::string &prjName, const std::string &appName,
                                                  const std::string &entryFuncName,
                                                  const std::string &exitFuncName) {
    return generator_.createAppFiles(prjName, appName, entryFuncName, exitFuncName);
}

std::int32_t LumbrixRequestWorker::CheckAddAppAtomic(const std::string &prjName, const std::string &appName) {
    return generator_.checkAddAppAtomic(prjName, appName);
}

std::int32_t LumbrixRequestWorker::CheckAddStateAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                                       const std::string &stateName, const std::string &parent,
                                                       const std::string &appName, const std::string &defChild,
                                                       std::uint32_t siblingChildNum,
                                                       const std::string &entryFuncName,
                                                       const std::string &exitFuncName) {
    return generator_.checkAddStateAtomic(srcFilePath, hdrFilePath, stateName, parent, appName, defChild,
                                          siblingChildNum, entryFuncName, exitFuncName);
}

std::int32_t LumbrixRequestWorker::CheckDelStateAtomic(const ramulo::NameList &delStateList,
                                                       const ramulo::NameList &delHandlerList,
                                                       const std::string &hdrFilePath, const std::string &srcFilePath,
                                                       const std::string &appName, const std::string &parentName) {
    return generator_.checkDelStateAtomic(delStateList.Names(), delHandlerList.Names(), hdrFilePath, srcFilePath,
                                          appName, parentName);
}

std::int32_t LumbrixRequestWorker::CheckAddEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                                       const std::string &appName, const std::string &srcState,
                                                       const std::string &destState, const std::string &eventId,
                                                       const std::string &handlerName) {
    return generator_.checkAddEventAtomic(srcFilePath, hdrFilePath, appName, srcState, destState, eventId,
                                          handlerName);
}

std::int32_t LumbrixRequestWorker::CheckDelEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                                       const std::string &appName, const std::string &stateName,
                                                       const std::string &eventName, const std::string &delAction) {
    return generator_.checkDelEventAtomic(srcFilePath, hdrFilePath, appName, stateName, eventName, delAction);
}

std::int32_t LumbrixRequestWorker::CheckMoveStateAtomic(const std::string &srcFilePath,
                                                        const std::string &hdrFilePath, const std::string &stateName,
                                                        const std::string &newParent, const std::string &newSibling,
                                                        const std::string &appName, std::uint32_t nState) {
    return generator_.checkMoveStateAtomic(srcFilePath, hdrFilePath, stateName, newParent, newSibling, appName,
                                           nState);
}

std::int32_t LumbrixRequestWorker::ExecuteCommand(const std::string &commandName) {
    return flag(services_.executeCommand(commandName));
}

std::int32_t LumbrixRequestWorker::OpenFileAndMoveLineTo(const std::string &filePath, std::uint32_t lineNumber) {
    return flag(services_.openFileAndMoveLineTo(filePath, lineNumber));
}

std::int32_t LumbrixRequestWorker::IsFileOpen(const std::string &fileName) {
    return flag(services_.isFileOpen(fileName));
}

std::int32_t LumbrixRequestWorker::OpenFile(const std::string &fileName) { return flag(services_.openFile(fileName)); }

void LumbrixRequestWorker::OutPutStringToPane(const std::string &text) { services_.outputPane().writeLine(text); }

void LumbrixRequestWorker::CleanPane() { services_.outputPane().clear(); }

}  // namespace velmora::lumbrix
