// Debian's cloc, run on the same files, as the peer of the line classifier.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "source_tree.h"

struct ClocFigures {
    std::uint64_t blank = 0;
    std::uint64_t comment = 0;
    std::uint64_t code = 0;
};

// Per-file figures of cloc for `files`, keyed by path; nothing when cloc cannot be run.
// Identical files are counted each time, as the classifier counts them.
std::optional<std::map<std::filesystem::path, ClocFigures>> RunCloc(const std::vector<SourceFile> &files);

// Runs cloc on `files` once with its output thrown away (for timing).
bool RunClocQuietly(const std::vector<SourceFile> &files);
