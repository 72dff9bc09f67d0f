// The tree editing operations. Each checks what it can in the model, asks for the change with
// one request to the add-in (which edits the files in the IDE's documents, unsaved and
// undoable), reads the answer, and only when it is positive changes the tree to match the
// files. A refusal, a cancelled confirmation or a failed check leaves the tree as it was.
//
// The commands (the first group) open the dialogs whose OK step is the operation; the others
// act on the node they are given, which the command selected.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ramulo/dialogs/app_state_dialog.h"
#include "ramulo/dialogs/event_handler_dialog.h"
#include "ramulo/editing/editing_context.h"

namespace velmora::ramulo::editing {

// The nesting limit of states: a node this deep below its application gets no child.
inline constexpr int kMaxNewStateDepth = 15;
inline constexpr std::string_view kDepthLimitMessage =
    "The selected state depth already reaches the maximum(16).";

// "New Application" on a project node, "New State" on an application or state node: the depth
// check, then the Add Application (State) dialog.
void NewApplicationCommand(EditingContext &context, Node project);
void NewStateCommand(EditingContext &context, Node parent);
// "Add Event Handler" on an application or state, "Edit Event Handler" on a handler.
void AddEventHandlerCommand(EditingContext &context, Node owner);
void EditEventHandlerCommand(EditingContext &context, Node handler);
// The tree window's message for the Create Event ID List File dialog.
void CreateEventIdFileCommand(EditingContext &context);

// The dialogs' OK steps. AddApplication and AddState answer whether the dialog closes.
bool AddApplication(EditingContext &context, Node project, const dialogs::AppStateValues &values);
bool AddState(EditingContext &context, Node parent, const dialogs::AppStateValues &values);
void AddHandler(EditingContext &context, Node owner, const dialogs::HandlerValues &values);
void EditHandler(EditingContext &context, Node handler, const std::string &oldEvent,
                 const dialogs::HandlerValues &values);
// The Set Default State dialog's OK: `selected` is the child state the dialog was opened on.
void ChooseDefault(EditingContext &context, Node selected, const std::string &chosen);

void DeleteHandler(EditingContext &context, Node handler);
void DeleteState(EditingContext &context, Node state);
void SetAsDefault(EditingContext &context, Node state);
void RemoveApplication(EditingContext &context, Node application);
// Moves `state` with its subtree under `newParent` (a state or application of the same
// application that is neither the state, nor its parent, nor inside it).
void MoveState(EditingContext &context, Node state, Node newParent);

// Jumps to a function's definition through the tag database: `declaration` as a node shows
// it, the project by name, the paths the file must contain (one or two fragments).
void GoToImplementation(EditingContext &context, std::string_view declaration, std::string_view projectName,
                        const std::vector<std::string> &fileFilters);
// The double click's jump: an entry, exit, action or function node.
void GoToNode(EditingContext &context, Node node);

inline constexpr std::string_view kNoImplementationMessage =
    "The function implementation does not exist yet!";
inline constexpr std::string_view kOpenFailedMessage = "Failure in open document object!\n";
inline constexpr std::string_view kRemoveFailedMessage = "Fail to remove application!";

} // namespace velmora::ramulo::editing
