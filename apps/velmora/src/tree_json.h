// The control's tree as JSON: every item an object with "label", "kind", "marks" (an array)
// and "children" (an array of items), the roots in an array. Walked without recursion.
#pragma once

#include <string>

#include "ramulo/model/state_tree.h"

namespace velmora::cli {

std::string TreeJson(const ::velmora::ramulo::StateTree &tree);
// A JSON string literal of UTF-8 text.
std::string JsonString(std::string_view text);

} // namespace velmora::cli
