/*
 * Composes the texts that report a failed open, a missing line or marker, an action that already
 * exists or a refused file. Each function joins its arguments with fixed wording and returns a new
 * string, so there is no state and no order of calls to keep. Variants of one sentence differ in
 * blanks, tabs and the closing full stop, so the caller's choice of function fixes the exact text.
 * The two texts about missing declarations take the declaration from FunctionDeclaration, which
 * keeps them in step with what is written to the header.
 */
#include "lumbrix/generator/messages.h"

#include "lumbrix/generator/source_format.h"

namespace velmora::lumbrix::generator::message {

namespace {
std::string Str(std::string_view s) {
    return std::string(s);
}
} // namespace

// Any role other than FileRole::Header is reported as the source file.
std::string OpenFailure(std::string_view app, FileRole role) {
    return "Application " + Str(app) + (role == FileRole::Header ? "'s header file" : "'s source file") +
           " failed to open.";
}
std::string ExpectedShort(std::string_view file, std::string_view expected) {
    return Str(file) + "  error:" + Str(expected) + " expected.";
}
std::string ExpectedSpaced(std::string_view file, std::string_view expected) {
    return Str(file) + "  error: " + Str(expected) + " expected.";
}
std::string MacroExpansion(std::string_view file, std::string_view expected) {
    return Str(file) + "\t\terror: unexpected composition in macro expansion " + Str(expected);
}
std::string Separator(std::string_view file, std::string_view expected) {
    return Str(file) + "\t\terror: unexpected composition in seperater flag " + Str(expected);
}
std::string PaneExpectedShort(std::string_view file, std::string_view expected) {
    return Str(file) + "  error:" + Str(expected) + " expected";
}
std::string PaneExpectedSpaced(std::string_view file, std::string_view expected) {
    return Str(file) + "  error: " + Str(expected) + " expected";
}
std::string LineShape(std::string_view file, int line, std::string_view expected) {
    return Str(file) + "(Line " + std::to_string(line) + ")\terror: " + Str(expected) + " expected.";
}
std::string BeginLineBox(std::string_view file) {
    return Str(file) + "  error: SME_BEGIN_STATE_DEF expected.";
}
std::string BeginLinePane(std::string_view file) {
    return Str(file) + "\t\terror: unexpected composition in macro expansion SME_BEGIN_STATE_DEF";
}
std::string MissingLine(std::string_view file, std::string_view expected) {
    return Str(file) + "  Warning: " + Str(expected) + " not found";
}
// CheckDefinitionBlock passes the opening marker without its comment end here, then lets the
// deletion go on without that block.
std::string MissingBlock(std::string_view file, std::string_view expected) {
    return Str(file) + "\t\tWarning: macro expansion " + Str(expected) + " not found";
}
std::string MissingDeclarationWarning(std::string_view file, std::string_view function) {
    std::string declaration = FunctionDeclaration(function);
    declaration.pop_back(); // the declaration's own line break
    return Str(file) + "\t\tWarning:  " + declaration + " not found";
}
std::string MissingDeclarationError(std::string_view file, std::string_view function) {
    std::string declaration = FunctionDeclaration(function);
    // Drops only the line break that ends the declaration; the semicolon stays in the message.
    declaration.pop_back();
    return Str(file) + "  Error!  " + declaration + " not found.";
}
std::string ActionExists(std::string_view action) {
    return "Error! The action " + Str(action) + " already exists.";
}
std::string ActionExistsPlain(std::string_view action) {
    return "The action " + Str(action) + " already exists.";
}
std::string EventIdFileOpenFailure(std::string_view file) {
    return Str(file) + "\t\terror: unexpected failure to open this file. \n";
}
std::string FileRefused(std::string_view file, std::string_view reason) {
    return Str(file) + ": " + Str(reason);
}

} // namespace velmora::lumbrix::generator::message
