// A source file read into memory as lines: the scanner reads the file once and goes back to
// its start for every state definition it looks up, without reading the disk again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ramulo {

class SourceText {
  public:
    // Reads the file; nullopt when it cannot be opened or read, is no regular file (a folder, a
    // device, a pipe) or is larger than any source (64 MiB). Lines end at "\n"; a "\r"
    // before it is dropped; any other byte is kept as it is.
    static std::optional<SourceText> Load(const std::string &path);
    static SourceText FromText(std::string path, std::string_view text);

    const std::string &FullPath() const { return path_; }
    std::string_view FileName() const;
    const std::vector<std::string> &Lines() const { return lines_; }

  private:
    std::string path_;
    std::vector<std::string> lines_;
};

} // namespace velmora::ramulo
