/*
 * Builds an error text such as "a.txt:12: message", leaving out the line when it is not above 0.
 */
#include "ide/file_error.h"

namespace velmora::ide {
namespace {

std::string Describe(const std::string &file, int line, const std::string &message) {
    std::string text = file;
    if (line > 0) text.append(":").append(std::to_string(line));
    text.append(": ").append(message);
    return text;
}

} // namespace

// The base class is initialised first, so Describe reads the strings before they are moved.
FileError::FileError(std::string file, int line, std::string message)
    : std::runtime_error(Describe(file, line, message)), file_(std::move(file)), line_(line),
      message_(std::move(message)) {}

} // namespace velmora::ide
