// The context menu per node kind, the double click's action per kind, and the label style. The
// project node asks GetActiveProjectName on every paint; an empty active project name makes no
// project bold.
#include "ramulo/shell/tree_gestures.h"

#include "ramulo/model/node_labels.h"

namespace velmora::ramulo::shell {

namespace {

// A menu entry with the command table's name for the command.
velmora::ui::Menu &Add(velmora::ui::Menu &menu, int command, bool greyed = false) {
    const CommandEntry *entry = FindCommand(Trigger::Command(command));
    return menu.Add(entry ? entry->name : std::string_view("?"), command, greyed);
}

} // namespace

velmora::ui::Menu ContextMenuFor(const StateTree &tree, Node node) {
    velmora::ui::Menu menu;
    // Kinds are checked in this order, so a node carrying several kind bits gets the first menu.
    if (tree.Is(node, NF_PROJECT)) {
        Add(menu, kCmdNewApplication);
        Add(menu, kCmdRefresh);
    } else if (tree.Is(node, NF_APPLICATION)) {
        Add(menu, kCmdNewState);
        Add(menu, kCmdRemoveApplication);
        Add(menu, kCmdAddEventHandler).Separator();
        Add(menu, kCmdDrawStateChart);
    } else if (tree.Is(node, NF_STATE)) {
        Add(menu, kCmdNewState);
        Add(menu, kCmdSetAsDefault, (tree.Flags(node) & NF_DEFAULT) != 0);
        Add(menu, kCmdDeleteState);
        Add(menu, kCmdAddEventHandler).Separator();
        Add(menu, kCmdDrawStateChart);
    } else if (tree.Is(node, NF_HANDLER)) {
        Add(menu, kCmdEditEventHandler);
        Add(menu, kCmdDeleteEventHandler);
    }
    return menu;
}

std::optional<Trigger> DoubleClickAction(const StateTree &tree, Node node) {
    if (tree.Is(node, NF_ENTRY_EXIT | NF_ACTION | NF_FUNCTION)) {
        // "Entry: " and "Action:  " name no function.
        const std::string label = tree.Label(node);
        const std::size_t colon = label.rfind(':');
        const std::string name =
            RemoveAll(colon == std::string::npos ? label : label.substr(colon + 1), kStateFunctionParams);
        if (Trim(name).empty()) return std::nullopt;
        return Trigger::Action(kActGoToImplementation);
    }
    if (tree.Is(node, NF_APP_SOURCE | NF_APP_HEADER)) return Trigger::Action(kActOpenApplicationFile);
    if (tree.Is(node, NF_FILE)) return Trigger::Action(kActOpenOtherFile);
    return std::nullopt;
}

velmora::ui::LabelStyle LabelStyleFor(const StateTree &tree, Node node,
                                      const std::function<std::string()> &activeProjectName) {
    velmora::ui::LabelStyle style;
    if (tree.Is(node, NF_STATE | NF_APPLICATION)) {
        style.bold = true;
    } else if (tree.Is(node, NF_PROJECT) && activeProjectName) {
        const std::string active = activeProjectName();
        style.bold = !active.empty() && tree.Label(node).find(active) != std::string::npos;
    }
    if (tree.Image(node) == IMG_CURRENT_STATE) style.rgb = kCurrentStateRgb;
    return style;
}

} // namespace velmora::ramulo::shell
