// Comparing text without regard to case, as the system's names (files, libraries, keys,
// settings) are compared. Only ASCII letters fold: the other bytes of UTF-8 text compare as
// they are, so the result never depends on the locale.
#pragma once

#include <string>
#include <string_view>

namespace vbase {

char LowerAscii(char c);
std::string ToLowerAscii(std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// The order of a before b with letters folded, byte by byte.
bool LessIgnoringCase(std::string_view a, std::string_view b);
bool ContainsIgnoringCase(std::string_view text, std::string_view part);
bool EndsWithIgnoringCase(std::string_view text, std::string_view end);

} // namespace vbase
