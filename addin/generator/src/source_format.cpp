#include "velmora/generator/source_format.h"

#include <algorithm>

#include "velmora/generator/compacted_text.h"

namespace velmora::lumbrix::generator {

namespace {

const std::string kParameters = "(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)";

std::string str(std::string_view s) {
    return std::string(s);
}

// A body as creation writes it: a tab before "return 0;" and no leading line break.
std::string createdFunctionBody(std::string_view name) {
    return functionSignature(name) + "\n{\n\treturn 0;\n}\n\n";
}

} // namespace

bool isFunction(std::string_view name) {
    return name != kNoFunction;
}

bool isCIdentifier(std::string_view name) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return !name.empty() && letter(name.front()) &&
           std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || digit(c); });
}

std::string_view sourceExtension(std::optional<long> fileTypeSetting) {
    return fileTypeSetting.value_or(0) == 0 ? ".cpp" : ".c";
}

std::string headerFileText(std::string_view app, std::string_view entry, std::string_view exit) {
    const std::string a = str(app);
    const std::string guard = upperCased(app) + "_H";
    std::string text = "/*\nFILE:" + a + ".h\n" + str(kNoteLine) + "\n*/\n\n#ifndef " + guard + "\n#define " +
                       guard + "\n\n#include \"sme.h\"\n\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n";
    text += "SME_BEGIN_STATE_DECLARE(" + a + ")\n\t" + marker::declareOpen(app) + "\n\t" +
            stateDeclareLine(app) + "\n\t" + maxStateLine(app) + "\n\t" + str(marker::kDeclareClose) +
            "\nSME_END_STATE_DECLARE\n\n";
    text += marker::handlerOpen(app) + "\n";
    if (isFunction(entry)) text += functionDeclaration(entry);
    if (isFunction(exit)) text += functionDeclaration(exit);
    text += str(marker::kHandlerClose) + "\n\n#ifdef __cplusplus\n}\n#endif\n\n#endif\n\n";
    return text;
}

std::string sourceFileText(std::string_view app, std::string_view entry, std::string_view exit) {
    const std::string a = str(app);
    std::string text = "/*\nFILE: " + a + ".c/cpp\n" + str(kNoteLine) +
                       "\n*/\n\n#include \"sme.h\"\n#include \"" + a + ".h\"\n\n";
    text += beginStateDefLine(app, app) + "\n\t" + marker::stateDefOpen(app, app) +
            "\n\tSME_STATE_ENTRY_FUNC(" + str(entry) + ")\n\tSME_STATE_EXIT_FUNC(" + str(exit) + ")\n\t" +
            str(marker::kStateDefClose) + "\n" + str(kEndStateDef) + "\n\n";
    text += str(marker::kSeparator) + "\n\n";
    text += "SME_BEGIN_STATE_TREE_DEF(" + a + ")\n\t" + marker::treeOpen(app) + "\n\tSME_STATE(" + a + "," +
            a + ",SME_INVALID_STATE,-1)\n\t" + str(marker::kTreeClose) + "\nSME_END_STATE_TREE_DEF\n\n";
    text += str(marker::kDecImpSeparator) + "\n\nSME_APPLICATION_DEF(" + a + ", \"" + a + "\")\n\n";
    if (isFunction(entry)) text += createdFunctionBody(entry);
    if (isFunction(exit)) text += createdFunctionBody(exit);
    return text;
}

std::string eventIdGuard(std::string_view fileName) {
    std::string guard = upperCased(fileName);
    std::replace(guard.begin(), guard.end(), '.', '_');
    return guard;
}

std::string eventIdFileText(std::string_view fileName) {
    const std::string guard = eventIdGuard(fileName);
    std::string text = "/*\nFILE:" + str(fileName) + "\n" + str(kNoteLine) + "\n*/\n\n#ifndef " + guard +
                       "\n#define " + guard +
                       "\n\n#include \"sme.h\"\n\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n";
    text += "enum\n{\n\t" + str(marker::kEventIdOpen) + "\n";
    text += "\t" + str(marker::kEventIdClose) + "\n};\n\n#ifdef __cplusplus\n}\n#endif\n\n#endif\n\n";
    return text;
}

namespace marker {
std::string declareOpen(std::string_view app) {
    return "/*{{SME_STATE_DECLARE(" + str(app) + ")*/";
}
std::string handlerOpen(std::string_view app) {
    return "/*{{SME_BEGIN_EVENT_HANDLER(" + str(app) + ")*/";
}
std::string stateDefOpen(std::string_view app, std::string_view state, bool withCommentEnd) {
    return "/*{{SME_STATE_DEF(" + str(app) + "," + str(state) + ")" + (withCommentEnd ? "*/" : "");
}
std::string treeOpen(std::string_view app) {
    return "/*{{SME_STATE_TREE_DEF(" + str(app) + ")*/";
}
} // namespace marker

std::string stateDeclareLine(std::string_view state) {
    return "SME_STATE_DECLARE(" + str(state) + ")";
}
std::string maxStateLine(std::string_view app) {
    return "SME_MAX_STATE(" + str(app) + ")";
}
std::string treeRowPrefix(std::string_view app, std::string_view state) {
    return "SME_STATE(" + str(app) + "," + str(state);
}
std::string treeRow(std::string_view app, std::string_view state, std::string_view parent) {
    return treeRowPrefix(app, state) + "," + str(parent) + ",-1)";
}
std::string beginStateDefLine(std::string_view app, std::string_view state) {
    return str(kBeginStateDef) + "(" + str(app) + "," + str(state) + ")";
}
std::string handlerLinePrefix(std::string_view event) {
    return "SME_ON_EVENT(" + str(event) + ",";
}
std::string handlerLine(std::string_view event, std::string_view action, std::string_view destination) {
    return handlerLinePrefix(event) + str(action) + "," + str(destination) + ")";
}

std::string functionSignature(std::string_view name) {
    return "int " + str(name) + kParameters;
}
std::string functionDeclaration(std::string_view name) {
    return functionSignature(name) + ";\n";
}

std::string stateDefinitionBlock(std::string_view app, std::string_view state, std::string_view entry,
                                 std::string_view exit) {
    return "\n" + beginStateDefLine(app, state) + "\n\t" + marker::stateDefOpen(app, state) +
           "\nSME_STATE_ENTRY_FUNC(" + str(entry) + ")\nSME_STATE_EXIT_FUNC(" + str(exit) + ")\n" +
           str(marker::kStateDefClose) + "\n";
}

std::string appendedFunctionBody(std::string_view name) {
    return "\n" + functionSignature(name) + "\n{\nreturn 0;\n}\n\n";
}

} // namespace velmora::lumbrix::generator
