// Counting one file: every line (its line end removed) goes through the line classifier in
// counting mode, with a comment state that starts at normal text and runs through the file.
// A file without lines gives zeros.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "lumbrix/linecount/line_figures.h"

namespace velmora::lumbrix::linecount {

struct FileCount {
    enum class Outcome {
        Counted,    // figures hold the file's lines
        NotCounted, // the file cannot be read; reason says why
        Stopped,    // the count was stopped while the file was read
    };
    Outcome outcome = Outcome::Counted;
    LineFigures figures;
    std::string reason;
};

// Reads the file (read-only, never created; see bounded_read.h for what is refused) and counts
// its lines. `stop`, when given, is looked at between pieces of a large file.
FileCount CountFile(const std::string &path, const std::atomic<bool> *stop = nullptr);

// The figures of a text held in memory, counted as a file of these bytes would be.
LineFigures CountText(std::string_view text);

} // namespace velmora::lumbrix::linecount
