// Conversions between the wide strings of the engine's interface and UTF-8.
#pragma once

#include <string>

namespace vwin {

// UTF-8 of a NUL-terminated wide string (nullptr gives ""). Code points that are no valid
// Unicode become U+FFFD.
std::string WideToUtf8(const wchar_t *text);

} // namespace vwin
