#pragma once
// The project file: its text, read into a tree of folders and files, and written back.
//
//   velmora project 1
//   name Crossing
//   program build/crossing
//   file main.c
//   folder Source Files
//       file src/crossing.c
//   end
//   program build/crossing
//   arguments day.txt
//
// File paths are relative to the project file's folder (absolute ones are allowed).

#include <string>
#include <vector>

#include "ide/text_file.h"

namespace velmora::ide {

struct ProjectNode {
    bool folder = false;
    std::string text; // a folder's name, a file's path as written
    int line = 0;
    std::vector<ProjectNode> children;
};

struct ProjectFileData {
    std::string name;
    std::vector<ProjectNode> items;
    std::string program{};   // the program the project builds and runs, as written; empty for none
    std::string arguments{}; // its arguments, as written; empty for none
};

inline constexpr const char *kProjectHeader = "velmora project 1";

// Throws FileError naming the file and the line of the first fault.
ProjectFileData ParseProjectFile(const std::string &fileName, const QString &text);
QString FormatProjectFile(const ProjectFileData &data);

} // namespace velmora::ide
