#pragma once
// The solution file: its list of projects and solution folders, and the start-up project.
//
//   velmora solution 1
//   project crossing/crossing.vmproj
//   folder Documentation
//   startup crossing/crossing.vmproj
//
// Project paths are relative to the solution file's folder (absolute ones are allowed).

#include <string>
#include <vector>

#include <QString>

namespace velmora::ide {

struct SolutionEntry {
    bool folder = false; // a solution folder (its name) or a project (its file's path as written)
    std::string text;
    int line = 0;
};

struct SolutionFileData {
    std::vector<SolutionEntry> entries;
    std::string startup; // a project's path as written; empty for none
    int startupLine = 0;
};

inline constexpr const char *kSolutionHeader = "velmora solution 1";

// Throws FileError naming the file and the line of the first fault.
SolutionFileData ParseSolutionFile(const std::string &fileName, const QString &text);
QString FormatSolutionFile(const SolutionFileData &data);

} // namespace velmora::ide
