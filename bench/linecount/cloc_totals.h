// Debian's cloc on a list of files: its totals, and a run whose output is thrown away (for timing).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ClocTotals {
    std::uint64_t files = 0;
    std::uint64_t blank = 0;
    std::uint64_t comment = 0;
    std::uint64_t code = 0;
};

// The file list goes to cloc through a file, so that no path is ever part of a shell command.
class ClocRun {
  public:
    explicit ClocRun(const std::vector<std::string> &files);
    ~ClocRun();
    ClocRun(const ClocRun &) = delete;
    ClocRun &operator=(const ClocRun &) = delete;

    // cloc's SUM line; nothing when cloc cannot be run.
    std::optional<ClocTotals> Totals() const;
    bool RunQuietly() const;

  private:
    std::string GetCommand(const char *options) const;
    std::string list_;
};
