// The IDE services that answer the tree control's questions about the solution, its projects
// and documents, and carry out its requests to add and remove project files, open files, run
// commands and write to the output pane. Everything goes through the IDE's automation model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lumbrix/services/output_pane.h"
#include "lumbrix/services/user_messages.h"

namespace velmora::ide {
class Document;
class Ide;
class Project;
} // namespace velmora::ide

namespace velmora::lumbrix {

// OpenFileAndMoveLineTo's line number that leaves the caret where it is.
inline constexpr std::uint32_t kKeepCaret = 0xFFFFFFFFu;

// The solution's name from its full name: the text between the last "/" (or backslash) and the last
// "."; empty for a name shorter than 5 characters or without both.
std::string SolutionNameOf(std::string_view fullName);

class IdeServices {
  public:
    IdeServices(ide::Ide &ide, UserMessages &messages);

    // The solution file's name without folder and extension; empty when there is none.
    std::string SolutionName() const;
    // Anything but design mode.
    bool IsDebuggerActive() const;
    // Whether the open document of that path (compared without regard to case) has unsaved
    // changes; with autoSave it is saved (a failed save is reported in the output pane, with its
    // reason). False when no such document is open.
    bool TestOpenedDocIsModified(std::string_view path, bool autoSave);
    // The start-up project, else the first of the active projects; empty when there is none.
    std::string ActiveProjectName();
    // The first project of that name, compared without regard to case.
    ide::Project *FindProject(std::string_view name) const;
    // The folder of the named project's file; empty for an empty name, no such project or a
    // project without folder.
    std::string ProjectDirectory(std::string_view name) const;
    // The names of the solution's projects that have a file and a name, in solution order.
    std::vector<std::string> ProjectNames() const;
    // The project's headers, then its .c and .cpp sources, from every folder, in walk order.
    std::vector<std::string> ProjectFiles(ide::Project &project) const;
    // Saves all documents, then adds the event identifier file alone when it is given, else
    // the source and the header; a failed addition is reported in a message box.
    void AddFilesToProject(ide::Project &project, std::string_view source, std::string_view header,
                           std::string_view eventIdFile);
    // Saves all documents, then takes the two files out of the project (they stay on disk).
    void RemoveFilesFromProject(ide::Project &project, std::string_view source, std::string_view header);
    bool ExecuteCommand(std::string_view command);
    // Opens (or finds open) the file, activates it and, unless the line is kKeepCaret, puts the
    // caret at the start of that line.
    bool OpenFileAndMoveLineTo(std::string_view path, std::uint32_t line);
    bool IsFileOpen(std::string_view path) const;
    bool OpenFile(std::string_view path);

    OutputPane &GetOutputPane() { return pane_; }
    UserMessages &Messages() { return messages_; }
    ide::Ide &GetIde() { return ide_; }

  private:
    void SaveReportingFailure(ide::Document &document);

    ide::Ide &ide_;
    UserMessages &messages_;
    OutputPane pane_;
};

} // namespace velmora::lumbrix
