// C and C++ source files of a folder tree, read into memory once so that the classifier is timed
// on its own work and not on the disk.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct SourceFile {
    std::filesystem::path path;
    std::vector<std::string> lines; // line ends removed
};

// Every .c, .h and .cpp file under `root`, in path order.
std::vector<SourceFile> LoadSourceTree(const std::filesystem::path &root);
