// The protocol's request worker: IDE questions go to IdeServices, ParseCommentState to the
// classifier, the file requests straight to the source generator's requests on IdeGeneratorAccess,
// each editing request inside one RequestUndoStep. A generator request's message box title is
// "Error" for the system's default title and "Lumbrix" for the add-in's application title.
#include "lumbrix/services/lumbrix_request_worker.h"

#include "ide/ide.h"
#include "ide/project.h"
#include "lumbrix/classifier/parse_comment_state.h"
#include "lumbrix/settings/settings.h"
#include "lumbrix/generator/requests.h"

namespace velmora::lumbrix {
namespace {

namespace gen = velmora::lumbrix::generator;

// The control expects numbers, not bools. The bool parameter also folds a non-zero number to 1, so
// an argument of 5 would be answered as 1.
std::int32_t Flag(bool value) {
    return value ? 1 : 0;
}

// The FileType setting, for the requests that create application files.
std::optional<long> FileType() {
    // Asked for at each request and not stored in the worker; an empty optional goes on to the
    // generator as it is.
    return ProcessSettings::Instance().FileType();
}

} // namespace

// Called back by the generator through IdeGeneratorAccess. False means that no project has that
// name, and then nothing is saved or added. True says that the addition was tried: a file the
// project refuses leads to a message box, not to false.
bool LumbrixRequestWorker::GeneratorIde::AddFilesToProject(const std::string &project,
                                                           const std::string &source,
                                                           const std::string &header,
                                                           const std::string &eventIdFile) {
    ide::Project *found = services_.FindProject(project);
    if (!found) return false;
    services_.AddFilesToProject(*found, source, header, eventIdFile);
    return true;
}

// The generator names a kind of title, and the caption is chosen here: System becomes "Error",
// everything else "Lumbrix".
void LumbrixRequestWorker::GeneratorMessages::ErrorBox(std::string_view text, gen::BoxTitle title) {
    services_.Messages().ShowError(title == gen::BoxTitle::System ? "Error" : "Lumbrix", text);
}

void LumbrixRequestWorker::GeneratorMessages::PaneLine(std::string_view text) {
    services_.GetOutputPane().WriteLine(text);
}

// The two adapters keep their own references to the same services, so these must outlive the
// worker. The generator calls take the adapters by name, which is why they are members that last
// between requests.
LumbrixRequestWorker::LumbrixRequestWorker(IdeServices &services)
    : services_(services), generatorIde_(services), generatorMessages_(services) {}

// For a solution "/p/Motor.sln" the last separator is at 2 and the last dot at 8, so the five
// characters from 3 on, "Motor", are the answer. Without a usable name the control gets an empty
// string.
std::string LumbrixRequestWorker::GetSlnName() {
    return services_.SolutionName();
}

std::int32_t LumbrixRequestWorker::IsDebuggerActive() {
    return Flag(services_.IsDebuggerActive());
}

// Answers with the state found before any save: a modified document that autoSave has just saved
// still gives 1. A failed save also gives 1, after a second try and a line in the pane. A document
// without changes gives 0 and is not saved again.
std::int32_t LumbrixRequestWorker::TestOpenedDocIsModified(const std::string &fullPath, bool autoSave) {
    return Flag(services_.TestOpenedDocIsModified(fullPath, autoSave));
}

// The first start-up entry is compared, in lower case, with the end of each project's full name,
// so "motor/motor.vcxproj" finds "/w/Motor/Motor.vcxproj". When no project matches, the first
// active project is used instead.
std::string LumbrixRequestWorker::GetActiveProjectName() {
    return services_.ActiveProjectName();
}

// The folder comes without a closing separator: "/w/Motor/Motor.vcxproj" gives "/w/Motor". An
// unknown project gives an empty string, not a missing answer as in GetProjectFileList.
std::string LumbrixRequestWorker::GetProjectDir(const std::string &projectName) {
    return services_.ProjectDirectory(projectName);
}

// Projects without a file or a name are left out, so positions in this list need not match the
// IDE's project numbers.
NameList LumbrixRequestWorker::GetProjectList() {
    return NameList(services_.ProjectNames());
}

// No such project gives no list at all, whereas a project without matching files gives an empty
// one. Headers come first whatever the project order: a.c, b.h, c.cpp is answered as b.h, a.c,
// c.cpp.
std::optional<NameList> LumbrixRequestWorker::GetProjectFileList(const std::string &projectName) {
    ide::Project *project = services_.FindProject(projectName);
    if (!project) return std::nullopt;
    return NameList(services_.ProjectFiles(*project));
}

// The 1 means that the project exists and the additions were tried; failures show up in message
// boxes. When eventIdFile is not empty, it is the one file added, and srcFile and headFile are
// ignored.
std::optional<std::int32_t> LumbrixRequestWorker::AddSrcHdrFilesToPrj(const std::string &projectName,
                                                                      const std::string &srcFile,
                                                                      const std::string &headFile,
                                                                      const std::string &eventIdFile) {
    ide::Project *project = services_.FindProject(projectName);
    if (!project) return std::nullopt;
    services_.AddFilesToProject(*project, srcFile, headFile, eventIdFile);
    return 1;
}

// Paths are compared in lower case, and the whole item tree is searched. The answer is 1 even when
// neither file was found in the project; only an unknown project gives no answer.
std::optional<std::int32_t> LumbrixRequestWorker::DelSrcHdrFilesFromPrj(const std::string &projectName,
                                                                        const std::string &srcFile,
                                                                        const std::string &headFile) {
    ide::Project *project = services_.FindProject(projectName);
    if (!project) return std::nullopt;
    services_.RemoveFilesFromProject(*project, srcFile, headFile);
    return 1;
}

// The undo step must be opened before the generator call and stay in scope until it returns, so
// that the edits in the documents are undone together. The same pattern holds for the other
// editing requests below.
std::int32_t LumbrixRequestWorker::EditEventHdlDec(const std::string &srcFilePath,
                                                   const std::string &hdrFilePath, const std::string &appName,
                                                   const std::string &stateName,
                                                   const std::string &originEvent,
                                                   const std::string &eventName, const std::string &destState,
                                                   const std::string &actionName) {
    const gen::RequestUndoStep step(services_.GetIde());
    return Flag(gen::EditEventHdlDec(
        generatorIde_, generatorMessages_,
        {srcFilePath, hdrFilePath, appName, stateName, originEvent, eventName, destState, actionName}));
}

// Only isOk is taken from the classifier's answer; the pointers sent back are the caller's own.
// The classifier has finished before the answer is built, so whatever it writes through them is in
// place by then.
ParseCommentStateAnswer LumbrixRequestWorker::ParseCommentState(const std::string &cleanLine,
                                                                std::uint16_t commentState,
                                                                std::uint32_t *counters,
                                                                std::uint32_t *lineCounter) {
    const std::int32_t ok =
        classifier::AnswerParseCommentState(cleanLine, commentState, counters, lineCounter).isOk;
    return {ok, counters, lineCounter};
}

// There is no result to send back; the generator can report through the message sink alone.
void LumbrixRequestWorker::CreateServiceFile(const std::string &filePath) {
    gen::CreateServiceFile(generatorMessages_, filePath);
}

std::int32_t LumbrixRequestWorker::ChangeDefaultState(const std::string &srcFilePath, const std::string &app,
                                                      const std::string &parent,
                                                      const std::string &selected) {
    const gen::RequestUndoStep step(services_.GetIde());
    return Flag(
        gen::ChangeDefaultState(generatorIde_, generatorMessages_, {srcFilePath, app, parent, selected}));
}

// The names are moved out of the local answer whether or not ok is set, so the flag decides if
// they count.
EventIdListAnswer LumbrixRequestWorker::GetEventIdList(const std::string &serviceHdrPath,
                                                       const NameList &currentList) {
    gen::EventIdListAnswer answer =
        gen::GetEventIdList(generatorIde_, generatorMessages_, serviceHdrPath, currentList.Names());
    return {Flag(answer.ok), NameList(std::move(answer.ids))};
}

// Opens no undo step, unlike the requests that edit states and events. The generator reaches the
// project through generatorIde_, whose AddFilesToProject also saves all documents first.
std::int32_t LumbrixRequestWorker::CreateAppFiles(const std::string &prjName, const std::string &appName,
                                                  const std::string &entryFuncName,
                                                  const std::string &exitFuncName) {
    return Flag(gen::CreateAppFiles(generatorIde_, generatorMessages_,
                                    {prjName, appName, entryFuncName, exitFuncName, FileType()}));
}

// The text "NULL" fills the places of the entry and exit function names, which this request does
// not carry. They must stay real strings, since the fields are filled by position just as in
// CreateAppFiles.
std::int32_t LumbrixRequestWorker::CheckAddAppAtomic(const std::string &prjName, const std::string &appName) {
    return Flag(gen::CheckAddAppAtomic(generatorIde_, generatorMessages_,
                                       {prjName, appName, "NULL", "NULL", FileType()}));
}

std::int32_t LumbrixRequestWorker::CheckAddStateAtomic(
    const std::string &srcFilePath, const std::string &hdrFilePath, const std::string &stateName,
    const std::string &parent, const std::string &appName, const std::string &defChild,
    std::uint32_t siblingChildNum, const std::string &entryFuncName, const std::string &exitFuncName) {
    const gen::RequestUndoStep step(services_.GetIde());
    return Flag(gen::CheckAddStateAtomic(generatorIde_, generatorMessages_,
                                         {srcFilePath, hdrFilePath, stateName, parent, appName, defChild,
                                          siblingChildNum, entryFuncName, exitFuncName}));
}

// The header path precedes the source path in both the parameters and the braced list. Putting
// them in the usual order in one place alone would still compile and exchange the two files.
std::int32_t
LumbrixRequestWorker::CheckDelStateAtomic(const NameList &delStateList, const NameList &delHandlerList,
                                          const std::string &hdrFilePath, const std::string &srcFilePath,
                                          const std::string &appName, const std::string &parentName) {
    const gen::RequestUndoStep step(services_.GetIde());
    return Flag(gen::CheckDelStateAtomic(
        generatorIde_, generatorMessages_,
        {delStateList.Names(), delHandlerList.Names(), hdrFilePath, srcFilePath, appName, parentName}));
}

std::int32_t
LumbrixRequestWorker::CheckAddEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                          const std::string &appName, const std::string &srcState,
                                          const std::string &destState, const std::string &eventId,
                                          const std::string &handlerName) {
    const gen::RequestUndoStep step(services_.GetIde());
    return Flag(gen::CheckAddEventAtomic(
        generatorIde_, generatorMessages_,
        {srcFilePath, hdrFilePath, appName, srcState, destState, eventId, handlerName}));
}

std::int32_t
LumbrixRequestWorker::CheckDelEventAtomic(const std::string &srcFilePath, const std::string &hdrFilePath,
                                          const std::string &appName, const std::string &stateName,
                                          const std::string &eventName, const std::string &delAction) {
    const gen::RequestUndoStep step(services_.GetIde());
    return Flag(
        gen::CheckDelEventAtomic(generatorIde_, generatorMessages_,
                                 {srcFilePath, hdrFilePath, appName, stateName, eventName, delAction}));
}

// nState is passed on unchanged as the last field; no range is checked here.
std::int32_t LumbrixRequestWorker::CheckMoveStateAtomic(const std::string &srcFilePath,
                                                        const std::string &hdrFilePath,
                                                        const std::string &stateName,
                                                        const std::string &newParent,
                                                        const std::string &newSibling,
                                                        const std::string &appName, std::uint32_t nState) {
    const gen::RequestUndoStep step(services_.GetIde());
    return Flag(gen::CheckMoveStateAtomic(
        generatorIde_, generatorMessages_,
        {srcFilePath, hdrFilePath, stateName, newParent, newSibling, appName, nState}));
}

std::int32_t LumbrixRequestWorker::ExecuteCommand(const std::string &commandName) {
    return Flag(services_.ExecuteCommand(commandName));
}

std::int32_t LumbrixRequestWorker::OpenFileAndMoveLineTo(const std::string &filePath,
                                                         std::uint32_t lineNumber) {
    return Flag(services_.OpenFileAndMoveLineTo(filePath, lineNumber));
}

// Asks about the code view, the same view that OpenFile opens, so the two answers fit together.
std::int32_t LumbrixRequestWorker::IsFileOpen(const std::string &fileName) {
    return Flag(services_.IsFileOpen(fileName));
}

std::int32_t LumbrixRequestWorker::OpenFile(const std::string &fileName) {
    return Flag(services_.OpenFile(fileName));
}

// WriteLine adds the line break itself, so the text needs none at its end. Without an Output
// window the text is dropped and the control is not told.
void LumbrixRequestWorker::OutPutStringToPane(const std::string &text) {
    services_.GetOutputPane().WriteLine(text);
}

void LumbrixRequestWorker::CleanPane() {
    services_.GetOutputPane().Clear();
}

} // namespace velmora::lumbrix
