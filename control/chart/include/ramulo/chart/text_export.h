// "Save as TXT file": the state hierarchy below a root as an indented text diagram. Each state
// stands in the column of its depth: a first column of 20 characters for the root, then columns
// of 24 ("--->" and the label padded with spaces to 20 characters; a longer label is written
// whole and pushes the rest of its line to the right). A line follows the first-child chain; a
// connector line under it holds a "|" under the "--->" of every state that still has siblings
// to come. Lines end in CR LF; a root without child states gives its padded label alone, with
// no line end. Labels are written as the tree shows them ("(default)" kept); only state items
// count as children, and the root's own siblings are never followed.
#pragma once

#include <string>

#include "ramulo/model/state_tree.h"

namespace velmora::ramulo::chart {

inline constexpr int kTextFirstColumn = 20;
inline constexpr int kTextColumn = 24;

std::string TextDiagram(const StateTree &tree, Node root);

} // namespace velmora::ramulo::chart
