// A plain-text picture of the tree, one node a line: two blanks of indentation per level,
// the label, then the kind and the marks in brackets, for example
//   "    Idle  (default)  [state default]".
// The tests compare it with expected text; the command line host prints it.
#pragma once

#include <cstdint>
#include <string>

#include "ramulo/model/state_tree.h"

namespace velmora::ramulo {

std::string KindName(std::uint32_t flags);
// The subtree of start (the whole tree from the first root when start is kNoNode).
std::string DumpTree(const StateTree &tree, Node start = kNoNode);

} // namespace velmora::ramulo
