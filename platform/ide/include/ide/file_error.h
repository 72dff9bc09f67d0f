#pragma once
// The error of a solution or project file that cannot be read, is broken or cannot be
// written. It names the file and, for a broken file, the line: "demo.vmsln:4: unknown
// keyword "projct"".

#include <stdexcept>
#include <string>

namespace velmora::ide {

class FileError : public std::runtime_error {
  public:
    FileError(std::string file, int line, std::string message);

    const std::string &File() const { return file_; }
    int Line() const { return line_; } // 0 when the error is not on one line
    const std::string &Message() const { return message_; }

  private:
    std::string file_;
    int line_;
    std::string message_;
};

} // namespace velmora::ide
