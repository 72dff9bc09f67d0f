// The text of the generated files: the three file templates, the marker comments that bound the
// machine-maintained regions, and the lines and blocks that later edits add.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::lumbrix::generator {

// A C identifier: a letter or "_", then letters, digits and "_".
bool IsCIdentifier(std::string_view name);

// The function name that stands for "no such function" (exact, case-sensitive).
inline constexpr std::string_view kNoFunction = "NULL";
bool IsFunction(std::string_view name);

inline constexpr std::string_view kNoteLine =
    "NOTE: The Velmora will add mapping macros between /*{{ and /*}}. Do NOT modify manually.";

// The generated-file-type setting (FileType in section StateChart): 0 or no value selects
// ".cpp", any other number ".c".
std::string_view SourceExtension(std::optional<long> fileTypeSetting);

// ---- Whole files, as created -------------------------------------------------------------

std::string HeaderFileText(std::string_view app, std::string_view entry, std::string_view exit);
std::string SourceFileText(std::string_view app, std::string_view entry, std::string_view exit);
// fileName: the list file's name with its extension and without its folder.
std::string EventIdFileText(std::string_view fileName);
// The include guard of an event identifier list file: its name, dots turned to underscores,
// in upper case.
std::string EventIdGuard(std::string_view fileName);

// ---- Markers -------------------------------------------------------------------------------

namespace marker {
std::string DeclareOpen(std::string_view app); // "/*{{SME_STATE_DECLARE(A)*/"
inline constexpr std::string_view kDeclareClose = "/*}}SME_STATE_DECLARE*/";
std::string HandlerOpen(std::string_view app); // "/*{{SME_BEGIN_EVENT_HANDLER(A)*/"
inline constexpr std::string_view kHandlerClose = "/*}}SME_END_EVENT_HANDLER*/";
// "/*{{SME_STATE_DEF(A,S)*/"; without its "*/" when the caller matches a prefix of it.
std::string StateDefOpen(std::string_view app, std::string_view state, bool withCommentEnd = true);
inline constexpr std::string_view kStateDefClose = "/*}}SME_STATE_DEF*/";
inline constexpr std::string_view kSeparator = "/*{{SME_STATE_RAMULO_SEPARATOR}}*/";
std::string TreeOpen(std::string_view app); // "/*{{SME_STATE_TREE_DEF(A)*/"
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

std::string StateDeclareLine(std::string_view state); // SME_STATE_DECLARE(S)
std::string MaxStateLine(std::string_view app);       // SME_MAX_STATE(A)
// "SME_STATE(A,S": rows are matched by this prefix followed by a comma.
std::string TreeRowPrefix(std::string_view app, std::string_view state);
std::string TreeRow(std::string_view app, std::string_view state, std::string_view parent);
std::string BeginStateDefLine(std::string_view app, std::string_view state);
// "SME_ON_EVENT(E,": handler lines are matched by this prefix.
std::string HandlerLinePrefix(std::string_view event);
std::string HandlerLineText(std::string_view event, std::string_view action, std::string_view destination);

// "int f(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);" followed by a line break.
std::string FunctionDeclaration(std::string_view name);
// The block a new state gets, from its leading line break to its "/*}}SME_STATE_DEF*/" line;
// its "SME_END_STATE_DEF" line is written separately.
std::string StateDefinitionBlock(std::string_view app, std::string_view state, std::string_view entry,
                                 std::string_view exit);
// A body appended at the end of the source file by an edit (not by creation).
std::string AppendedFunctionBody(std::string_view name);
// The signature line that opens a function body, used to tell whether a body is already there.
std::string FunctionSignature(std::string_view name);

} // namespace velmora::lumbrix::generator
