// The product's own messages: every line goes to standard error, prefixed "velmora: ", so that
// standard output holds only what a command prints for its user (the tree, a chart, a report).
#pragma once

#include <string_view>

namespace velmora::cli {

void Report(std::string_view text);

} // namespace velmora::cli
