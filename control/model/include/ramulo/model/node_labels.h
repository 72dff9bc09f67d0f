// The label forms of the tree's nodes and the names read back from labels.
#pragma once

#include <string>
#include <string_view>

namespace velmora::ramulo {

inline constexpr std::string_view kDefaultSuffix = "  (default)";
inline constexpr std::string_view kDefaultText = "(default)";
inline constexpr std::string_view kProjectSuffix = " application(s)";
inline constexpr std::string_view kOtherFilesLabel = "Non application(s)";
inline constexpr std::string_view kStateFunctionParams =
    "(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)";
inline constexpr std::string_view kInternalTransitionLabel = "Internal Transition";
inline constexpr std::string_view kTransitPrefix = "Transit to:  ";
inline constexpr std::string_view kActionPrefix = "Action:  ";
inline constexpr std::string_view kEntryPrefix = "Entry: ";
inline constexpr std::string_view kExitPrefix = "Exit: ";

// Labels are read back through a buffer of 200 characters: at most 199 of them count.
inline constexpr std::size_t kLabelReadLimit = 199;

std::string SolutionLabel(std::string_view solutionName, int projectCount);
std::string ProjectLabel(std::string_view projectName);
std::string StateLabel(std::string_view stateName, bool isDefault);
// "Entry: " / "Exit: " / "Action:  " + function + parameters; just the prefix for no function
// (an empty name, "NULL" or "0").
std::string FunctionNodeLabel(std::string_view prefix, std::string_view function);
std::string TransitionLabel(std::string_view target); // "SME_INTERNAL_TRAN": internal

// Text helpers shared by the model and the scanner.
std::string_view Trim(std::string_view text);
std::string_view TrimFront(std::string_view text);
std::string_view TrimBack(std::string_view text);
std::string RemoveAll(std::string_view text, std::string_view what);
// The file name of a path: the text after the last "/" or "\".
std::string_view FileNameOf(std::string_view path);

// A label with "(default)" removed and blanks trimmed (the parent lookup of the scanner).
std::string LabelWithoutDefault(std::string_view label);
// A project label with " application(s)" removed and trimmed.
std::string ProjectNameOf(std::string_view projectLabel);
// The function named by an entry, exit or action label; empty when there is none.
std::string FunctionNameOf(std::string_view functionLabel);

} // namespace velmora::ramulo
