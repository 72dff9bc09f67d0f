// What the user's gestures on an item mean, by the item's kind: the context menu of a right
// click, the action of a double click, and the weight and colour its label is painted in.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ramulo/model/state_tree.h"
#include "ramulo/shell/command_table.h"
#include "vui/menu.h"
#include "vui/tree_view.h"

namespace velmora::ramulo::shell {

// The context menu of a node; an empty menu (no entries) for kinds that have none: the
// solution, entry and exit, transition, action, file, function and folder nodes.
velmora::ui::Menu ContextMenuFor(const StateTree &tree, Node node);

// What a double click on the node runs; nothing for kinds that have no action, and for a
// function node whose label names no function after its last ":".
std::optional<Trigger> DoubleClickAction(const StateTree &tree, Node node);

// The label's look: bold for states and applications, and for a project node whose label
// contains the active project's name (asked for each such node at each paint); red
// RGB(200, 0, 0) for a node showing the current-state image.
inline constexpr std::uint32_t kCurrentStateRgb = 0xC80000;
velmora::ui::LabelStyle LabelStyleFor(const StateTree &tree, Node node,
                                      const std::function<std::string()> &activeProjectName);

} // namespace velmora::ramulo::shell
