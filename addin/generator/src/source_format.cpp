/*
 * Builds the text of new header, source and event id files, and the single lines, markers and
 * blocks that later edits insert. The edits also search for text from these same builders, so a
 * changed blank or comma here alters both what is written and what is found, and files written
 * earlier may no longer match. The whole-file builders are assembled from the smaller ones, which
 * depend only on their arguments and shared constants.
 */
#include "lumbrix/generator/source_format.h"

#include <algorithm>

#include "lumbrix/generator/compacted_text.h"

namespace velmora::lumbrix::generator {

namespace {

// Shared by declarations and bodies through FunctionSignature, so the two cannot drift apart.
const std::string kParameters = "(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)";

std::string Str(std::string_view s) {
    return std::string(s);
}

// A body as creation writes it: a tab before "return 0;" and no leading line break.
std::string CreatedFunctionBody(std::string_view name) {
    return FunctionSignature(name) + "\n{\n\treturn 0;\n}\n\n";
}

} // namespace

// Guards the writing of declarations and bodies only; the entry and exit lines of a state carry
// the name even when it is kNoFunction.
bool IsFunction(std::string_view name) {
    return name != kNoFunction;
}

// Compares against ASCII ranges, so the result doesn't depend on the locale. "a1" passes and "1a"
// fails; C keywords are not excluded.
bool IsCIdentifier(std::string_view name) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The empty test must come first, because front() on an empty view is undefined.
    return !name.empty() && letter(name.front()) &&
           std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || digit(c); });
}

// A missing setting counts as 0 and gives ".cpp"; any other number gives ".c".
std::string_view SourceExtension(std::optional<long> fileTypeSetting) {
    return fileTypeSetting.value_or(0) == 0 ? ".cpp" : ".c";
}

std::string HeaderFileText(std::string_view app, std::string_view entry, std::string_view exit) {
    const std::string a = Str(app);
    const std::string guard = UpperCased(app) + "_H";
    std::string text = "/*\nFILE:" + a + ".h\n" + Str(kNoteLine) + "\n*/\n\n#ifndef " + guard + "\n#define " +
                       guard + "\n\n#include \"sme.h\"\n\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n";
    // The application is declared as its own first state. CheckAddStateAtomic counts positions
    // from that line and uses the SME_MAX_STATE line as the limit, so both must stand between the
    // markers in this order.
    text += "SME_BEGIN_STATE_DECLARE(" + a + ")\n\t" + marker::DeclareOpen(app) + "\n\t" +
            StateDeclareLine(app) + "\n\t" + MaxStateLine(app) + "\n\t" + Str(marker::kDeclareClose) +
            "\nSME_END_STATE_DECLARE\n\n";
    // Each declaration brings its own line break, so the closing marker starts a new line with
    // none, one or two functions.
    text += marker::HandlerOpen(app) + "\n";
    if (IsFunction(entry)) text += FunctionDeclaration(entry);
    if (IsFunction(exit)) text += FunctionDeclaration(exit);
    text += Str(marker::kHandlerClose) + "\n\n#ifdef __cplusplus\n}\n#endif\n\n#endif\n\n";
    return text;
}

std::string SourceFileText(std::string_view app, std::string_view entry, std::string_view exit) {
    const std::string a = Str(app);
    std::string text = "/*\nFILE: " + a + ".c/cpp\n" + Str(kNoteLine) +
                       "\n*/\n\n#include \"sme.h\"\n#include \"" + a + ".h\"\n\n";
    text += BeginStateDefLine(app, app) + "\n\t" + marker::StateDefOpen(app, app) +
            "\n\tSME_STATE_ENTRY_FUNC(" + Str(entry) + ")\n\tSME_STATE_EXIT_FUNC(" + Str(exit) + ")\n\t" +
            Str(marker::kStateDefClose) + "\n" + Str(kEndStateDef) + "\n\n";
    // CheckAddStateAtomic finds this line again to place new definition blocks ahead of it.
    text += Str(marker::kSeparator) + "\n\n";
    // The application's own row has SME_INVALID_STATE as parent. Its -1 is what
    // CheckAddStateAtomic replaces with the default child when the application is the parent.
    text += "SME_BEGIN_STATE_TREE_DEF(" + a + ")\n\t" + marker::TreeOpen(app) + "\n\tSME_STATE(" + a + "," +
            a + ",SME_INVALID_STATE,-1)\n\t" + Str(marker::kTreeClose) + "\nSME_END_STATE_TREE_DEF\n\n";
    text += Str(marker::kDecImpSeparator) + "\n\nSME_APPLICATION_DEF(" + a + ", \"" + a + "\")\n\n";
    if (IsFunction(entry)) text += CreatedFunctionBody(entry);
    if (IsFunction(exit)) text += CreatedFunctionBody(exit);
    return text;
}

// Turns "my.events.h" into "MY_EVENTS_H"; every dot is replaced, not just the last.
std::string EventIdGuard(std::string_view fileName) {
    std::string guard = UpperCased(fileName);
    std::replace(guard.begin(), guard.end(), '.', '_');
    return guard;
}

std::string EventIdFileText(std::string_view fileName) {
    const std::string guard = EventIdGuard(fileName);
    std::string text = "/*\nFILE:" + Str(fileName) + "\n" + Str(kNoteLine) + "\n*/\n\n#ifndef " + guard +
                       "\n#define " + guard +
                       "\n\n#include \"sme.h\"\n\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n";
    text += "enum\n{\n\t" + Str(marker::kEventIdOpen) + "\n";
    text += "\t" + Str(marker::kEventIdClose) + "\n};\n\n#ifdef __cplusplus\n}\n#endif\n\n#endif\n\n";
    return text;
}

namespace marker {
std::string DeclareOpen(std::string_view app) {
    return "/*{{SME_STATE_DECLARE(" + Str(app) + ")*/";
}
std::string HandlerOpen(std::string_view app) {
    return "/*{{SME_BEGIN_EVENT_HANDLER(" + Str(app) + ")*/";
}
// Without the comment end the result is a shorter search text, as CheckDefinitionBlock uses it.
std::string StateDefOpen(std::string_view app, std::string_view state, bool withCommentEnd) {
    return "/*{{SME_STATE_DEF(" + Str(app) + "," + Str(state) + ")" + (withCommentEnd ? "*/" : "");
}
std::string TreeOpen(std::string_view app) {
    return "/*{{SME_STATE_TREE_DEF(" + Str(app) + ")*/";
}
} // namespace marker

std::string StateDeclareLine(std::string_view state) {
    return "SME_STATE_DECLARE(" + Str(state) + ")";
}
std::string MaxStateLine(std::string_view app) {
    return "SME_MAX_STATE(" + Str(app) + ")";
}
// Ends without a comma, so the prefix for Run also begins a row for Running. CheckDelStateAtomic
// adds the comma itself before matching rows to delete.
std::string TreeRowPrefix(std::string_view app, std::string_view state) {
    return "SME_STATE(" + Str(app) + "," + Str(state);
}
// App, Idle and parent 0 give "SME_STATE(App,Idle,0,-1)". CheckAddStateAtomic passes 0 when the
// parent is the application itself.
std::string TreeRow(std::string_view app, std::string_view state, std::string_view parent) {
    return TreeRowPrefix(app, state) + "," + Str(parent) + ",-1)";
}
std::string BeginStateDefLine(std::string_view app, std::string_view state) {
    return Str(kBeginStateDef) + "(" + Str(app) + "," + Str(state) + ")";
}
// The trailing comma keeps a search for event EV from matching EV2.
std::string HandlerLinePrefix(std::string_view event) {
    return "SME_ON_EVENT(" + Str(event) + ",";
}
std::string HandlerLineText(std::string_view event, std::string_view action, std::string_view destination) {
    return HandlerLinePrefix(event) + Str(action) + "," + Str(destination) + ")";
}

std::string FunctionSignature(std::string_view name) {
    return "int " + Str(name) + kParameters;
}
std::string FunctionDeclaration(std::string_view name) {
    return FunctionSignature(name) + ";\n";
}

// Stops before the SME_END_STATE_DEF line, which CheckAddStateAtomic writes right after it. The
// leading line break provides the blank line that DeleteDefinitionBlocks removes together with the
// block.
std::string StateDefinitionBlock(std::string_view app, std::string_view state, std::string_view entry,
                                 std::string_view exit) {
    return "\n" + BeginStateDefLine(app, state) + "\n\t" + marker::StateDefOpen(app, state) +
           "\nSME_STATE_ENTRY_FUNC(" + Str(entry) + ")\nSME_STATE_EXIT_FUNC(" + Str(exit) + ")\n" +
           Str(marker::kStateDefClose) + "\n";
}

// Unlike the body in a newly created file, this one starts with a line break and has no tab before
// the return.
std::string AppendedFunctionBody(std::string_view name) {
    return "\n" + FunctionSignature(name) + "\n{\nreturn 0;\n}\n\n";
}

} // namespace velmora::lumbrix::generator
