// Function bodies appended at the end of the source file by the edit requests.
#pragma once

#include <initializer_list>
#include <string_view>

#include "lumbrix/generator/text_document.h"

namespace velmora::lumbrix::generator {

// Appends a body for each named function that is not "NULL" and whose body the file does not
// hold yet (a second body would redefine the function), then puts the caret inside the first
// new body. Answers false when the editor refused the change.
bool AppendFunctionBodies(TextDocument &source, std::initializer_list<std::string_view> names);

} // namespace velmora::lumbrix::generator
