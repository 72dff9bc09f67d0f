// The values every operation computes from the node it works on, and its prompts.
#pragma once

#include <string>
#include <string_view>

#include "ramulo/editing/editing_context.h"

namespace velmora::ramulo::editing {

using velmora::ramulo::RequestId;

// The application of a node, its name and its two files (empty when the records have none).
struct AppOfNode {
    Node app = kNoNode;
    std::string name;
    std::string header;
    std::string source;
};
AppOfNode AppOf(const EditingContext &context, Node node);

// A parent's name: its label with "(default)" removed and trimmed (an application's label).
std::string ParentName(const StateTree &tree, Node parent);

// A question with OK and Cancel, Cancel the default: true only for OK.
bool Confirm(EditingContext &context, std::string text);
void ErrorBox(EditingContext &context, std::string text, std::string caption);

// Inserts the "Entry: " and "Exit: " children of a new application or state.
void InsertFunctionNodes(StateTree &tree, Node node, std::string_view entry, std::string_view exit);

// Sends the new default of a parent ("-1": it has none any more); the answer is not needed.
void SendDefault(EditingContext &context, const AppOfNode &app, const std::string &parentName,
                 const std::string &child);

// The first child state of a node; none when it has none.
Node FirstChildState(const StateTree &tree, Node node);

// Opens the forced Set Default State dialog on the first child state of `parent`, or, when it
// has none, takes the parent's "has a default" mark away.
void ChooseNewDefault(EditingContext &context, Node parent);

} // namespace velmora::ramulo::editing
