/*
 * Stands in for the parties of the protocol and writes what reaches them as short text that tests
 * can compare. The worker double records a request, runs an optional hook and then returns a
 * canned answer, while the control double notes notifications and leaves the storing of answers to
 * the real control object. A third double sits where the event sink would be and records the form
 * of a raised call, not its values. The hooks run inside the call being recorded, which lets a
 * test act in the middle of a request or notification. The last function prints answer slots for
 * failed comparisons.
 */
#include "protocol_doubles.h"

#include "ramulo/protocol/line_counters.h"
#include "ramulo/protocol/ramulo_ctrl_events.h"

#include <sstream>

namespace velmora::ramulo::testing {

namespace {

// Derives the answer from the request's number, so request 17 answers 117. An answer that ends up
// in another request's slot is then visible by its value, and it cannot be mistaken for the 0 of
// an unanswered flag.
std::int32_t FlagFor(RequestId request) {
    return 100 + static_cast<std::int32_t>(request);
}

// Real addresses change from run to run, so the record keeps only whether there was one. That lets
// tests compare whole calls as fixed text.
std::string Address(const void *p) {
    return p == nullptr ? "null" : "addr";
}

} // namespace

// Gives "[A|B]" for two names and "[]" for none. The bar keeps a list apart from the commas
// between arguments, so it reads as one argument in a recorded call.
std::string Join(const NameList &list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.Count(); ++i)
        out += (i ? "|" : "") + list.At(i);
    return out + "]";
}

// The outstanding count is read at the moment of the notification. It separates one that arrives
// on its own, "in 0 request(s)", from one that comes in while a request is still open.
void TestControl::Note(const std::string &what) {
    notifications.push_back(what + " in " + std::to_string(Requests().Outstanding()) + " request(s)");
}

HRESULT TestControl::OnDocumentSaved(BSTR sFullName) {
    Note("OnDocumentSaved(" + com::Utf8FromBstr(sFullName) + ")");
    // The hook runs after the note is taken, so requests it raises are not in the noted count.
    // They are raised while the caller is still waiting for this notification to return.
    if (onSaved) onSaved();
    return com::S_OK;
}

HRESULT TestControl::OnProjectUpdated(std::int32_t isOpened) {
    Note("OnProjectUpdated(" + std::to_string(isOpened) + ")");
    return com::S_OK;
}

HRESULT TestControl::OnItemAdded(BSTR sItemName) {
    Note("OnItemAdded(" + com::Utf8FromBstr(sItemName) + ")");
    return com::S_OK;
}

HRESULT TestControl::OnItemRemoved(BSTR sItemName) {
    Note("OnItemRemoved(" + com::Utf8FromBstr(sItemName) + ")");
    return com::S_OK;
}

HRESULT TestControl::OnDebuggerModeChanged() {
    Note("OnDebuggerModeChanged()");
    return com::S_OK;
}

// Counts the call and then lets the real control store the list. The slot shows only the latest
// list, so the counter is what reveals an answer given twice. It goes up before the base class
// looks at the arguments, and so includes calls that the base class refuses.
HRESULT TestControl::SetEventIdList(BSTR *psEventId, std::int16_t iEventCount) {
    ++eventIdListAnswers;
    return RamuloCtrlObject::SetEventIdList(psEventId, iEventCount);
}

// Builds "GetProjectDir(Prj)", or "CleanPane()" when there are no arguments. The worker's methods
// call this first and produce their answer afterwards.
void RecordingWorker::Note(const std::string &request, const std::vector<std::string> &args) {
    std::string call = request + "(";
    for (std::size_t i = 0; i < args.size(); ++i)
        call += (i ? ", " : "") + args[i];
    calls.push_back(call + ")");
    // The call is already in the list, so requests caused by the hook are recorded after the one
    // that contains them. The hook may also change lists, eventIds or projectExists, and the
    // answer in progress will use the new value.
    if (during) during(request);
}

std::string RecordingWorker::GetSlnName() {
    Note("GetSlnName", {});
    return "demo";
}

std::int32_t RecordingWorker::IsDebuggerActive() {
    Note("IsDebuggerActive", {});
    return FlagFor(RequestId::IsDebuggerActive);
}

std::int32_t RecordingWorker::TestOpenedDocIsModified(const std::string &fullPath, bool autoSave) {
    Note("TestOpenedDocIsModified", {fullPath, autoSave ? "true" : "false"});
    return FlagFor(RequestId::TestOpenedDocIsModified);
}

std::string RecordingWorker::GetActiveProjectName() {
    Note("GetActiveProjectName", {});
    // The two escaped bytes are one UTF-8 letter outside ASCII: seven letters in eight bytes. A
    // conversion that treats bytes as characters on the way to the control would change the name.
    return "Pr\xC3\xB6ject";
}

std::string RecordingWorker::GetProjectDir(const std::string &projectName) {
    Note("GetProjectDir", {projectName});
    // Contains the argument, so the answer also proves which project name arrived: "Prj" gives
    // "/src/Prj".
    return "/src/" + projectName;
}

NameList RecordingWorker::GetProjectList() {
    Note("GetProjectList", {});
    return lists;
}

std::optional<NameList> RecordingWorker::GetProjectFileList(const std::string &projectName) {
    Note("GetProjectFileList", {projectName});
    // No value means that there is no such project, which is different from a project with an
    // empty file list. The request has been recorded by then, so a test still sees that it was
    // made.
    if (!projectExists) return std::nullopt;
    return NameList{"/src/" + projectName + "/a.h", "/src/" + projectName + "/a.c"};
}

std::optional<std::int32_t> RecordingWorker::AddSrcHdrFilesToPrj(const std::string &projectName,
                                                                 const std::string &srcFile,
                                                                 const std::string &headFile,
                                                                 const std::string &eventIdFile) {
    Note("AddSrcHdrFilesToPrj", {projectName, srcFile, headFile, eventIdFile});
    // An unknown project yields no flag at all, not a flag of 0, so the caller has to handle the
    // two cases separately.
    if (!projectExists) return std::nullopt;
    return FlagFor(RequestId::AddSrcHdrFilesToPrj);
}

std::optional<std::int32_t> RecordingWorker::DelSrcHdrFilesFromPrj(const std::string &projectName,
                                                                   const std::string &srcFile,
                                                                   const std::string &headFile) {
    Note("DelSrcHdrFilesFromPrj", {projectName, srcFile, headFile});
    if (!projectExists) return std::nullopt;
    return FlagFor(RequestId::DelSrcHdrFilesFromPrj);
}

std::int32_t RecordingWorker::EditEventHdlDec(const std::string &srcFilePath, const std::string &hdrFilePath,
                                              const std::string &appName, const std::string &stateName,
                                              const std::string &originEvent, const std::string &eventName,
                                              const std::string &destState, const std::string &actionName) {
    // Eight strings of the same type can be swapped without a compiler error. Recording them in
    // declared order is what exposes a mix-up.
    Note("EditEventHdlDec",
         {srcFilePath, hdrFilePath, appName, stateName, originEvent, eventName, destState, actionName});
    return FlagFor(RequestId::EditEventHdlDec);
}

// The two pointers are both input and output: the method adds to the numbers in the caller's
// memory and returns the same pointers with the flag. Starting from zero, one call leaves
// counters[kCodeLines] and the line counter at 1, and a second call leaves them at 2. The array
// must be long enough to hold index kCodeLines.
ParseCommentStateAnswer RecordingWorker::ParseCommentState(const std::string &cleanLine,
                                                           std::uint16_t commentState,
                                                           std::uint32_t *counters,
                                                           std::uint32_t *lineCounter) {
    Note("ParseCommentState",
         {cleanLine, std::to_string(commentState), Address(counters), Address(lineCounter)});
    // Either pointer may be null on its own; the count behind it is then skipped, and the null is
    // handed back in the answer.
    if (counters != nullptr) ++counters[kCodeLines];
    if (lineCounter != nullptr) ++*lineCounter;
    return {FlagFor(RequestId::ParseCommentState), counters, lineCounter};
}

void RecordingWorker::CreateServiceFile(const std::string &filePath) {
    // This request has no answer, so the recorded call and the hook are its only effects.
    Note("CreateServiceFile", {filePath});
}

std::int32_t RecordingWorker::ChangeDefaultState(const std::string &srcFilePath, const std::string &app,
                                                 const std::string &parent, const std::string &selected) {
    Note("ChangeDefaultState", {srcFilePath, app, parent, selected});
    return FlagFor(RequestId::ChangeDefaultState);
}

EventIdListAnswer RecordingWorker::GetEventIdList(const std::string &serviceHdrPath,
                                                  const NameList &currentList) {
    // The incoming list is recorded, but it does not influence the answer, which is whatever the
    // test put in eventIds.
    Note("GetEventIdList", {serviceHdrPath, Join(currentList)});
    return eventIds;
}

std::int32_t RecordingWorker::CreateAppFiles(const std::string &prjName, const std::string &appName,
                                             const std::string &entryFuncName,
                                             const std::string &exitFuncName) {
    Note("CreateAppFiles", {prjName, appName, entryFuncName, exitFuncName});
    return FlagFor(RequestId::CreateAppFiles);
}

std::int32_t RecordingWorker::CheckAddAppAtomic(const std::string &prjName, const std::string &appName) {
    Note("CheckAddAppAtomic", {prjName, appName});
    return FlagFor(RequestId::CheckAddAppAtomic);
}

std::int32_t RecordingWorker::CheckAddStateAtomic(
    const std::string &srcFilePath, const std::string &hdrFilePath, const std::string &stateName,
    const std::string &parent, const std::string &appName, const std::string &defChild,
    std::uint32_t siblingChildNum, const std::string &entryFuncName, const std::string &exitFuncName) {
    // The sibling number becomes decimal text because the record holds strings only. It keeps its
    // declared place between the default child and the entry function.
    Note("CheckAddStateAtomic", {srcFilePath, hdrFilePath, stateName, parent, appName, defChild,
                                 std::to_string(siblingChildNum), entryFuncName, exitFuncName});
    return FlagFor(RequestId::CheckAddStateAtomic);
}

std::int32_t RecordingWorker::CheckDelStateAtomic(const NameList &delStateList,
                                                  const NameList &delHandlerList,
                                                  const std::string &hdrFilePath,
                                                  const std::string &srcFilePath, const std::string &appName,
                                                  const std::string &parentName) {
    // The header path comes before the source path here, the reverse of the order in
    // CheckAddStateAtomic. Expected texts have to follow this order.
    Note("CheckDelStateAtomic",
         {Join(delStateList), Join(delHandlerList), hdrFilePath, srcFilePath, appName, parentName});
    return FlagFor(RequestId::CheckDelStateAtomic);
}

std::int32_t RecordingWorker::CheckAddEventAtomic(const std::string &srcFilePath,
                                                  const std::string &hdrFilePath, const std::string &appName,
                                                  const std::string &srcState, const std::string &destState,
                                                  const std::string &eventId,
                                                  const std::string &handlerName) {
    Note("CheckAddEventAtomic",
         {srcFilePath, hdrFilePath, appName, srcState, destState, eventId, handlerName});
    return FlagFor(RequestId::CheckAddEventAtomic);
}

std::int32_t RecordingWorker::CheckDelEventAtomic(const std::string &srcFilePath,
                                                  const std::string &hdrFilePath, const std::string &appName,
                                                  const std::string &stateName, const std::string &eventName,
                                                  const std::string &delAction) {
    Note("CheckDelEventAtomic", {srcFilePath, hdrFilePath, appName, stateName, eventName, delAction});
    return FlagFor(RequestId::CheckDelEventAtomic);
}

std::int32_t RecordingWorker::CheckMoveStateAtomic(const std::string &srcFilePath,
                                                   const std::string &hdrFilePath,
                                                   const std::string &stateName, const std::string &newParent,
                                                   const std::string &newSibling, const std::string &appName,
                                                   std::uint32_t nState) {
    // The new parent and the new sibling are adjacent strings, so their order in the record is the
    // only thing that tells them apart.
    Note("CheckMoveStateAtomic",
         {srcFilePath, hdrFilePath, stateName, newParent, newSibling, appName, std::to_string(nState)});
    return FlagFor(RequestId::CheckMoveStateAtomic);
}

std::int32_t RecordingWorker::ExecuteCommand(const std::string &commandName) {
    Note("ExecuteCommand", {commandName});
    return FlagFor(RequestId::ExecuteCommand);
}

std::int32_t RecordingWorker::OpenFileAndMoveLineTo(const std::string &filePath, std::uint32_t lineNumber) {
    Note("OpenFileAndMoveLineTo", {filePath, std::to_string(lineNumber)});
    return FlagFor(RequestId::OpenFileAndMoveLineTo);
}

std::int32_t RecordingWorker::IsFileOpen(const std::string &fileName) {
    Note("IsFileOpen", {fileName});
    return FlagFor(RequestId::IsFileOpen);
}

std::int32_t RecordingWorker::OpenFile(const std::string &fileName) {
    Note("OpenFile", {fileName});
    return FlagFor(RequestId::OpenFile);
}

void RecordingWorker::OutPutStringToPane(const std::string &text) {
    // The text goes in unescaped, so commas or brackets inside it look the same as those of the
    // record.
    Note("OutPutStringToPane", {text});
}

void RecordingWorker::CleanPane() {
    Note("CleanPane", {});
}

HRESULT WireRecorder::QueryInterface(const com::IID &iid, void **object) {
    // The events interface is a dispinterface: it has no methods of its own beyond IDispatch, and
    // its members are reached through Invoke. One IDispatch pointer can therefore answer for all
    // three identifiers.
    if (iid == com::IUnknown::kIid || iid == com::IDispatch::kIid || iid == DIID__IRamuloCtrlEvents) {
        *object = static_cast<com::IDispatch *>(this);
        // The caller receives a reference of its own and has to release it.
        AddRef();
        return com::S_OK;
    }
    *object = nullptr;
    return com::E_NOINTERFACE;
}

// Deletes the object with its last reference, so a recorder must be created with new. The
// remaining count is kept in a local because refs_ no longer exists after the delete.
std::uint32_t WireRecorder::Release() {
    const std::uint32_t left = refs_.Drop();
    if (left == 0) delete this;
    return left;
}

HRESULT WireRecorder::GetTypeInfoCount(std::uint32_t *count) {
    *count = 0;
    // A count of 0 tells the caller that no type information is available.
    return com::S_OK;
}

// Writes the member number followed by the argument types in declared order, such as "23 BSTR
// UI4". Locale, flags and named arguments appear only when they differ from a plain method call.
// The params pointer is read unconditionally, so even a call without arguments must supply one.
HRESULT WireRecorder::Invoke(com::DISPID member, const com::IID &, com::LCID locale, std::uint16_t flags,
                             com::DISPPARAMS *params, com::VARIANT *, com::EXCEPINFO *, std::uint32_t *) {
    std::string line = std::to_string(member);
    // 1024 is the value of LOCALE_USER_DEFAULT.
    if (locale != 1024) line += " locale:" + std::to_string(locale);
    if (flags != com::DISPATCH_METHOD) line += " flags:" + std::to_string(flags);
    if (params->cNamedArgs != 0) line += " named";
    // The index is unsigned, so it is tested before it is lowered: two arguments visit 1 and then
    // 0, and none skips the loop.
    for (std::uint32_t i = params->cArgs; i-- > 0;) { // last-first on the wire: read backwards
        switch (params->rgvarg[i].vt) {
        case com::VT_BSTR:
            line += " BSTR";
            break;
        case com::VT_I4:
            line += " I4";
            break;
        case com::VT_UI2:
            line += " UI2";
            break;
        case com::VT_UI4:
            line += " UI4";
            break;
        case com::VT_VARIANT:
            line += " VARIANT";
            break;
        default:
            // Tags are matched whole, so a by-reference argument lands here too: a VT_I4 with the
            // VT_BYREF bit is written as "vt16387", that is 16384 + 3.
            line += " vt" + std::to_string(params->rgvarg[i].vt);
            break;
        }
    }
    raised.push_back(line);
    // Reports success without producing an answer, so whoever raised the request finds its slots
    // unchanged.
    return com::S_OK;
}

} // namespace velmora::ramulo::testing

namespace velmora::ramulo {

// GoogleTest finds this function through the namespace of AnswerSlots, so it must stay in this one
// and not move into testing. Only slots that differ from their initial value are printed: a fresh
// set gives "{ }", and a single flag gives "{ addStateAtomic=1 }".
void PrintTo(const AnswerSlots &s, std::ostream *out) {
    const AnswerSlots fresh;
    std::ostringstream text;
    auto field = [&](const char *name, const auto &value, const auto &initial) {
        if (!(value == initial)) text << name << "=" << value << " ";
    };
    // Lists go through Join, and an empty one is left out.
    auto list = [&](const char *name, const NameList &value) {
        if (!value.Empty()) text << name << "=" << testing::Join(value) << " ";
    };
    field("slnName", s.slnName, fresh.slnName);
    // Flags are compared with 0, so an answer of 0 is not printed and looks the same as no answer.
    field("debuggerActive", s.debuggerActive, 0);
    field("openedDocIsModified", s.openedDocIsModified, 0);
    field("activeProjectName", s.activeProjectName, fresh.activeProjectName);
    field("projectDir", s.projectDir, fresh.projectDir);
    list("projectList", s.projectList);
    list("projectFileList", s.projectFileList);
    field("addSrcHdrFilesOk", s.addSrcHdrFilesOk, 0);
    field("delSrcHdrFilesOk", s.delSrcHdrFilesOk, 0);
    field("editEventHdlDecOk", s.editEventHdlDecOk, 0);
    field("parseCommentStateOk", s.parseCommentState.isOk, 0);
    // Prints the address and does not read what it points to, so the counters need not exist any
    // more. The casts give both sides of the comparison the same type.
    field("countResultArray", static_cast<const void *>(s.parseCommentState.countResultArray),
          static_cast<const void *>(nullptr));
    field("funcPosLine", static_cast<const void *>(s.parseCommentState.funcPosLine),
          static_cast<const void *>(nullptr));
    field("changeDefaultStateOk", s.changeDefaultStateOk, 0);
    // The flag and the list below are set by separate members, 13 and 14, so either can appear
    // without the other.
    field("getEventIdListOk", s.getEventIdListOk, 0);
    list("eventIdList", s.eventIdList);
    field("createAppFilesOk", s.createAppFilesOk, 0);
    field("addAppAtomic", s.addAppAtomic, 0);
    field("addStateAtomic", s.addStateAtomic, 0);
    field("delStateAtomic", s.delStateAtomic, 0);
    field("addEventAtomic", s.addEventAtomic, 0);
    field("delEventAtomic", s.delEventAtomic, 0);
    field("moveStateAtomic", s.moveStateAtomic, 0);
    field("executeCommandOk", s.executeCommandOk, 0);
    field("openFileAndMoveLineToOk", s.openFileAndMoveLineToOk, 0);
    field("fileOpen", s.fileOpen, 0);
    field("openFileOk", s.openFileOk, 0);
    *out << "{ " << text.str() << "}";
}

} // namespace velmora::ramulo
