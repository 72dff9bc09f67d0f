// Reading text line by line. Files may come with "\n" or "\r\n" line ends; every reader takes
// both, so a line never ends in the "\r" of a "\r\n".
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace vbase {

// The line without the "\r" of a "\r\n" line end.
std::string_view WithoutCarriageReturn(std::string_view line);

// std::getline, then the "\r" removed. False at the end of the input.
bool ReadLine(std::istream &in, std::string &line);

// The lines of text. A final "\n" ends the last line and starts no empty one.
std::vector<std::string_view> SplitLines(std::string_view text);

} // namespace vbase
