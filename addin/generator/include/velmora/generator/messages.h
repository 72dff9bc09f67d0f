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
std::string openFailure(std::string_view app, FileRole role);
std::string expectedShort(std::string_view file, std::string_view expected);  // box
std::string expectedSpaced(std::string_view file, std::string_view expected); // box
std::string macroExpansion(std::string_view file, std::string_view expected); // pane
std::string separator(std::string_view file, std::string_view expected);      // pane
std::string paneExpectedShort(std::string_view file, std::string_view expected);
std::string paneExpectedSpaced(std::string_view file, std::string_view expected);
std::string lineShape(std::string_view file, int line, std::string_view expected);
std::string beginLineBox(std::string_view file);
std::string beginLinePane(std::string_view file);
std::string missingLine(std::string_view file, std::string_view expected);
std::string missingBlock(std::string_view file, std::string_view expected);
std::string missingDeclarationWarning(std::string_view file, std::string_view function);
std::string missingDeclarationError(std::string_view file, std::string_view function);
std::string actionExists(std::string_view action);      // "Error! The action f already exists."
std::string actionExistsPlain(std::string_view action); // "The action f already exists."
std::string eventIdFileOpenFailure(std::string_view file);
// Why a file was not read: "<file>: is not a regular file".
std::string fileRefused(std::string_view file, std::string_view reason);
} // namespace message

} // namespace velmora::lumbrix::generator
