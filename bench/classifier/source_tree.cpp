/*
 * Collects the matching files below a root, sorts them by path and only then reads their lines
 * into memory.
 */
#include "source_tree.h"
#include "vbase/lines.h"

#include <algorithm>
#include <fstream>

namespace {

bool IsCSource(const std::filesystem::path &path) {
    const std::string ext = path.extension().string();
    // The comparison is exact, so "A.H" or "a.hpp" isn't taken.
    return ext == ".c" || ext == ".h" || ext == ".cpp";
}

std::vector<std::string> ReadLines(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; vbase::ReadLine(in, line);)
        lines.push_back(std::move(line));
    return lines;
}

} // namespace

std::vector<SourceFile> LoadSourceTree(const std::filesystem::path &root) {
    std::vector<SourceFile> files;
    std::error_code error;
    // With the error code, a root that can't be opened gives an empty list instead of an
    // exception, and an error during the walk ends it.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file() && IsCSource(it->path())) files.push_back({it->path(), {}});
    }
    // Directory iteration has no specified order.
    std::sort(files.begin(), files.end(),
              [](const SourceFile &a, const SourceFile &b) { return a.path < b.path; });
    for (SourceFile &file : files)
        file.lines = ReadLines(file.path);
    return files;
}
