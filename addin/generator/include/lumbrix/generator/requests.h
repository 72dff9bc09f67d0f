// The generator's requests: one function per request of the tree control that creates or
// edits state machine files. Each takes the request's arguments (narrow strings, already
// converted from the wire), the IDE it works in and the sink for its messages, and answers
// true (1 on the wire) when done.
//
// Requests that edit existing files check every marker and line they will touch before their
// first change: a refused request leaves both documents exactly as they were. Their changes
// land in the open documents, unsaved and undoable.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lumbrix/generator/messages.h"
#include "lumbrix/generator/text_document.h"

namespace velmora::lumbrix::generator {

// The project services that file creation needs (the IDE services of the add-in).
class ProjectAccess {
  public:
    virtual ~ProjectAccess() = default;
    // The folder of the named project's file; nothing when there is no such project.
    virtual std::optional<std::string> ProjectDirectory(const std::string &project) = 0;
    // Full paths of the project's files.
    virtual std::vector<std::string> ProjectFiles(const std::string &project) = 0;
    // Adds the files (names relative to the project; an empty name adds nothing).
    virtual bool AddFilesToProject(const std::string &project, const std::string &source,
                                   const std::string &header, const std::string &eventIdFile) = 0;
};

// What the requests reach of the IDE: its text documents and its projects.
class GeneratorIde : public TextDocuments, public ProjectAccess {};

// ---- Application files (written to disk directly) --------------------------------------------

struct AppFilesRequest {
    std::string project;
    std::string app;
    std::string entry = "NULL";   // CreateAppFiles only
    std::string exit = "NULL";    // CreateAppFiles only
    std::optional<long> fileType; // the FileType setting; nothing when it has no value
};
// CheckAddAppAtomic: refuses a taken name, else creates both files empty and adds them to the project.
bool CheckAddAppAtomic(ProjectAccess &ide, MessageSink &sink, const AppFilesRequest &request);
// CreateAppFiles: writes the header and source templates into the two files.
bool CreateAppFiles(ProjectAccess &ide, MessageSink &sink, const AppFilesRequest &request);

// The paths of an application's files in a project folder.
std::string HeaderPath(const std::string &projectDirectory, const std::string &app);
std::string SourcePath(const std::string &projectDirectory, const std::string &app,
                       std::optional<long> fileType);

// ---- Event identifier list file ----------------------------------------------------------------

// CreateServiceFile: writes an empty event identifier list file (no answer on the wire).
void CreateServiceFile(MessageSink &sink, const std::string &path);

struct EventIdListAnswer {
    bool ok = false;              // SetGetEventIdListOk
    std::vector<std::string> ids; // SetEventIdList, sent only when ok
};
// GetEventIdList: the identifiers of the file, read from its open document when there is one;
// the current list comes back when the file cannot be parsed.
EventIdListAnswer GetEventIdList(TextDocuments &ide, MessageSink &sink, const std::string &path,
                                 const std::vector<std::string> &currentList);

// ---- State edits ---------------------------------------------------------------------------------

struct AddStateRequest {
    std::string source, header;
    std::string state, parent, app;
    std::string defaultChild; // empty, or the name that becomes the parent's default child
    unsigned position = 0;    // non-blank lines before the new state's line, from the app's own line
    std::string entry = "NULL", exit = "NULL";
};
bool CheckAddStateAtomic(TextDocuments &ide, MessageSink &sink, const AddStateRequest &request);

struct DeleteStatesRequest {
    std::vector<std::string> states;    // the states to delete
    std::vector<std::string> functions; // the functions whose declarations go with them
    std::string header, source, app, parent;
};
bool CheckDelStateAtomic(TextDocuments &ide, MessageSink &sink, const DeleteStatesRequest &request);

struct MoveStateRequest {
    std::string source, header;
    std::string state, newParent;
    std::optional<std::string> newSibling; // the state S goes in front of; nothing (or empty): the end
    std::string app;
    unsigned count = 1; // S and all of its descendants
};
bool CheckMoveStateAtomic(TextDocuments &ide, MessageSink &sink, const MoveStateRequest &request);

// ---- Event handler edits ----------------------------------------------------------------------------

struct AddHandlerRequest {
    std::string source, header, app, state;
    std::string destination; // empty: an internal transition
    std::string event;
    std::string action = "NULL";
};
bool CheckAddEventAtomic(TextDocuments &ide, MessageSink &sink, const AddHandlerRequest &request);

struct DeleteHandlerRequest {
    std::string source, header, app, state, event;
    std::string action = "NULL"; // the action whose declaration goes
};
bool CheckDelEventAtomic(TextDocuments &ide, MessageSink &sink, const DeleteHandlerRequest &request);

struct EditHandlerRequest {
    std::string source, header, app, state;
    std::string oldEvent, newEvent;
    std::string destination; // empty after trimming: an internal transition
    std::string newAction = "NULL";
};
bool EditEventHdlDec(TextDocuments &ide, MessageSink &sink, const EditHandlerRequest &request);

// ---- Default state -------------------------------------------------------------------------------------

struct ChangeDefaultRequest {
    std::string source, app;
    std::string parent;     // the state whose default changes (the app for its own row)
    std::string newDefault; // a child's name, or "-1" for none
};
bool ChangeDefaultState(TextDocuments &ide, MessageSink &sink, const ChangeDefaultRequest &request);

} // namespace velmora::lumbrix::generator
