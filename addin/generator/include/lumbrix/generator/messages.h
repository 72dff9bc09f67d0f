// Where the generator's requests report problems: a message box with the error icon and the
// add-in's output pane "Velmora". The texts of every diagnostic form are built here.
#pragma once

#include <string>
#include <string_view>

namespace velmora::lumbrix::generator {

enum class BoxTitle {
    System,      // the system's default title
    Application, // the add-in's application title
};

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    // A modal message box with the error icon.
    virtual void ErrorBox(std::string_view text, BoxTitle title) = 0;
    // One line in the output pane "Velmora"; the pane adds the line break.
    virtual void PaneLine(std::string_view text) = 0;
};

enum class FileRole { Header, Source };

namespace message {
std::string OpenFailure(std::string_view app, FileRole role);
std::string ExpectedShort(std::string_view file, std::string_view expected);  // box
std::string ExpectedSpaced(std::string_view file, std::string_view expected); // box
std::string MacroExpansion(std::string_view file, std::string_view expected); // pane
std::string Separator(std::string_view file, std::string_view expected);      // pane
std::string PaneExpectedShort(std::string_view file, std::string_view expected);
std::string PaneExpectedSpaced(std::string_view file, std::string_view expected);
std::string LineShape(std::string_view file, int line, std::string_view expected);
std::string BeginLineBox(std::string_view file);
std::string BeginLinePane(std::string_view file);
std::string MissingLine(std::string_view file, std::string_view expected);
std::string MissingBlock(std::string_view file, std::string_view expected);
std::string MissingDeclarationWarning(std::string_view file, std::string_view function);
std::string MissingDeclarationError(std::string_view file, std::string_view function);
std::string ActionExists(std::string_view action);      // "Error! The action f already exists."
std::string ActionExistsPlain(std::string_view action); // "The action f already exists."
std::string EventIdFileOpenFailure(std::string_view file);
// Why a file was not read: "<file>: is not a regular file".
std::string FileRefused(std::string_view file, std::string_view reason);
} // namespace message

} // namespace velmora::lumbrix::generator
