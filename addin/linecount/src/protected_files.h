// The files of the solution (its solution file, project files and every project item), which
// the calculator never writes: neither the report nor a saved copy may land on one of them.
//
// A path is one of them when it names the same path (made absolute, "." and ".." resolved), or
// when it exists and is the same file on disk (a link or another spelling of its path). The
// disk is looked at on every question, so files made or moved since the count are seen.
#pragma once

#include <string>
#include <vector>

namespace velmora::lumbrix::linecount {

class ProtectedFiles {
  public:
    explicit ProtectedFiles(std::vector<std::string> paths);
    bool Contains(const std::string &path) const;

  private:
    std::vector<std::string> paths_; // normalised
};

} // namespace velmora::lumbrix::linecount
