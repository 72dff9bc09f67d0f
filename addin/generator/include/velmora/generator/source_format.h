// The text of the generated files: the three file templates, the marker comments that bound the
// machine-maintained regions, and the lines and blocks that later edits add.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::lumbrix::generator {

// A C identifier: a letter or "_", then letters, digits and "_".
bool isCIdentifier(std::string_view name);

// The function name that stands for "no such function" (exact, case-sensitive).
inline constexpr std::string_view kNoFunction = "NULL";
bool isFunction(std::string_view name);

inline constexpr std::string_view kNoteLine =
    "NOTE: The Velmora will add mapping macros between /*{{ and /*}}. Do NOT modify manually.";

// The generated-file-type setting (FileType in section StateChart): 0 or no value selects
// ".cpp", any other number ".c".
std::string_view sourceExtension(std::optional<long> fileTypeSetting);

// ---- Whole files, as created -------------------------------------------------------------

std::string headerFileText(std::string_view app, std::string_view entry, std::string_view exit);
std::string sourceFileText(std::string_view app, std::string_view entry, std::string_view exit);
// fileName: the list file's name with its extension and without its folder.
std::string eventIdFileText(std::string_view fileName);
// The include guard of an event identifier list file: its name, dots turned to underscores,
// in upper case.
std::string eventIdGuard(std::string_view fileName);

// ---- Markers -------------------------------------------------------------------------------

namespace marker {
std::string declareOpen(std::string_view app); // "/*{{SME_STATE_DECLARE(A)*/"
inline constexpr std::string_view kDeclareClose = "/*}}SME_STATE_DECLARE*/";
std::string handlerOpen(std::string_view app); // "/*{{SME_BEGIN_EVENT_HANDLER(A)*/"
inline constexpr std::string_view kHandlerClose = "/*}}SME_END_EVENT_HANDLER*/";
// "/*{{SME_STATE_DEF(A,S)*/"; without its "*/" when the caller matches a prefix of it.
std::string stateDefOpen(std::string_view app, std::string_view state, bool withCommentEnd = true);
inline constexpr std::string_view kStateDefClose = "/*}}SME_STATE_DEF*/";
inline constexpr std::string_view kSeparator = "/*{{SME_STATE_RAMULO_SEPARATOR}}*/";
std::string treeOpen(std::string_view app); // "/*{{SME_STATE_TREE_DEF(A)*/"
inline constexpr std::string_view kTreeClose = "/*}}SME_STATE_TREE_DEF*/";
inline constexpr std::string_view kDecImpSeparator = "/*{{SME_DEC_IMP_SEPARATOR}}*/";
inline constexpr std::string_view kEventIdOpen = "/*{{SME_EVENT_ID_LIST_DECLARE*/";
inline constexpr std::string_view kEventIdClose = "/*}}SME_EVENT_ID_LIST_DECLARE*/";
} // namespace marker

// ---- Machine-read lines (without indentation) -----------------------------------------------

inline constexpr std::string_view kBeginStateDef = "SME_BEGIN_STATE_DEF";
inline constexpr std::string_view kEndStateDef = "SME_END_STATE_DEF";
inline constexpr std::string_view kDeclareKeyword = "SME_STATE_DECLARE";
inline constexpr std::string_view kTreeRowKeyword = "SME_STATE";
inline constexpr std::string_view kInternalTransition = "SME_INTERNAL_TRAN";

std::string stateDeclareLine(std::string_view state); // SME_STATE_DECLARE(S)
std::string maxStateLine(std::string_view app);       // SME_MAX_STATE(A)
// "SME_STATE(A,S": rows are matched by this prefix followed by a comma.
std::string treeRowPrefix(std::string_view app, std::string_view state);
std::string treeRow(std::string_view app, std::string_view state, std::string_view parent);
std::string beginStateDefLine(std::string_view app, std::string_view state);
// "SME_ON_EVENT(E,": handler lines are matched by this prefix.
std::string handlerLinePrefix(std::string_view event);
std::string handlerLine(std::string_view event, std::string_view action, std::string_view destination);

// "int f(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);" followed by a line break.
std::string functionDeclaration(std::string_view name);
// The block a new state gets, from its leading line break to its "/*}}SME_STATE_DEF*/" line;
// its "SME_END_STATE_DEF" line is written separately.
std::string stateDefinitionBlock(std::string_view app, std::string_view state, std::string_view entry,
                                 std::string_view exit);
// A body appended at the end of the source file by an edit (not by creation).
std::string appendedFunctionBody(std::string_view name);
// The signature line that opens a function body, used to tell whether a body is already there.
std::string functionSignature(std::string_view name);

} // namespace velmora::lumbrix::generator
