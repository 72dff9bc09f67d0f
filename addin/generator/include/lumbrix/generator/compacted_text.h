// Line comparisons shared by every generator request: lines are compared by their compacted
// text, so that indentation and blanks between macro arguments never matter.
#pragma once

#include <string>
#include <string_view>

namespace velmora::lumbrix::generator {

// The line with leading and trailing blanks trimmed and every tab and space removed.
std::string Compacted(std::string_view line);

// A line whose compacted text is empty.
bool IsBlank(std::string_view line);

std::string_view Trimmed(std::string_view text);
std::string_view TrimmedLeft(std::string_view text);
std::string_view TrimmedRight(std::string_view text);

std::string UpperCased(std::string_view text);

// Editor columns count characters; narrow strings are UTF-8, so a column is one code point.
int CharacterCount(std::string_view text);

} // namespace velmora::lumbrix::generator
