// Which solution a command works on: the file -s names; else the one solution file (.vmsln) in
// the current folder; else the current folder as a folder of sources, from which the IDE layer
// makes a solution (<folder>.vmsln and .vmproj) as the Studio does when it opens a folder.
// A named file that does not exist, several solution files, or a folder without sources are
// refused before anything is written.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "command_line_ui.h"
#include "session.h"

namespace velmora::cli {

struct SolutionPlace {
    enum class Kind { File, SourceFolder } kind = Kind::File;
    std::string path;
};

// Nothing (the reason reported; *usage set for a choice the user has to make) when there is
// no solution to work on.
std::optional<SolutionPlace> LocateSolution(const std::optional<std::string> &option, bool *usage);

// A started session with the solution open; nothing when the add-in could not be loaded or the
// solution could not be opened (reasons reported). *status is the exit status then.
std::unique_ptr<Session> OpenSolution(const std::optional<std::string> &option, CommandLineUi &ui,
                                      int *status);

} // namespace velmora::cli
