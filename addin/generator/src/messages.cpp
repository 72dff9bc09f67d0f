#include "velmora/generator/messages.h"

#include "velmora/generator/source_format.h"

namespace velmora::lumbrix::generator::message {

namespace {
std::string str(std::string_view s) {
    return std::string(s);
}
} // namespace

std::string openFailure(std::string_view app, FileRole role) {
    return "Application " + str(app) + (role == FileRole::Header ? "'s header file" : "'s source file") +
           " failed to open.";
}
std::string expectedShort(std::string_view file, std::string_view expected) {
    return str(file) + "  error:" + str(expected) + " expected.";
}
std::string expectedSpaced(std::string_view file, std::string_view expected) {
    return str(file) + "  error: " + str(expected) + " expected.";
}
std::string macroExpansion(std::string_view file, std::string_view expected) {
    return str(file) + "\t\terror: unexpected composition in macro expansion " + str(expected);
}
std::string separator(std::string_view file, std::string_view expected) {
    return str(file) + "\t\terror: unexpected composition in seperater flag " + str(expected);
}
std::string paneExpectedShort(std::string_view file, std::string_view expected) {
    return str(file) + "  error:" + str(expected) + " expected";
}
std::string paneExpectedSpaced(std::string_view file, std::string_view expected) {
    return str(file) + "  error: " + str(expected) + " expected";
}
std::string lineShape(std::string_view file, int line, std::string_view expected) {
    return str(file) + "(Line " + std::to_string(line) + ")\terror: " + str(expected) + " expected.";
}
std::string beginLineBox(std::string_view file) {
    return str(file) + "  error: SME_BEGIN_STATE_DEF expected.";
}
std::string beginLinePane(std::string_view file) {
    return str(file) + "\t\terror: unexpected composition in macro expansion SME_BEGIN_STATE_DEF";
}
std::string missingLine(std::string_view file, std::string_view expected) {
    return str(file) + "  Warning: " + str(expected) + " not found";
}
std::string missingBlock(std::string_view file, std::string_view expected) {
    return str(file) + "\t\tWarning: macro expansion " + str(expected) + " not found";
}
std::string missingDeclarationWarning(std::string_view file, std::string_view function) {
    std::string declaration = functionDeclaration(function);
    declaration.pop_back(); // the declaration's own line break
    return str(file) + "\t\tWarning:  " + declaration + " not found";
}
std::string missingDeclarationError(std::string_view file, std::string_view function) {
    std::string declaration = functionDeclaration(function);
    declaration.pop_back();
    return str(file) + "  Error!  " + declaration + " not found.";
}
std::string actionExists(std::string_view action) {
    return "Error! The action " + str(action) + " already exists.";
}
std::string actionExistsPlain(std::string_view action) {
    return "The action " + str(action) + " already exists.";
}
std::string eventIdFileOpenFailure(std::string_view file) {
    return str(file) + "\t\terror: unexpected failure to open this file. \n";
}
std::string fileRefused(std::string_view file, std::string_view reason) {
    return str(file) + ": " + str(reason);
}

} // namespace velmora::lumbrix::generator::message
