/*
 * Renders a tree as indented text, one line per node with its label, kinds and marks. The walk is
 * iterative and tracks depth as it moves down and up, and labels come straight from the view, so
 * they are not cut.
 */
#include "ramulo/model/tree_dump.h"

#include <utility>

namespace velmora::ramulo {

std::string KindName(std::uint32_t flags) {
    static const std::pair<std::uint32_t, const char *> kinds[] = {
        {NF_SOLUTION, "solution"},     {NF_PROJECT, "project"},    {NF_APPLICATION, "application"},
        {NF_ENTRY_EXIT, "entry-exit"}, {NF_HANDLER, "handler"},    {NF_STATE, "state"},
        {NF_TRANSITION, "transition"}, {NF_ACTION, "action"},      {NF_APP_SOURCE, "app-source"},
        {NF_APP_HEADER, "app-header"}, {NF_OTHER_FILES, "folder"}, {NF_FILE, "file"},
        {NF_FUNCTION, "function"}};
    std::string name;
    // Several kind bits are joined in table order, so state and action together give
    // "state+action".
    for (auto [bit, text] : kinds)
        if (flags & bit) name += name.empty() ? text : std::string("+") + text;
    return name.empty() ? "none" : name;
}

static std::string MarksOf(std::uint32_t flags) {
    std::string marks;
    if (flags & NF_DEFAULT) marks += " default";
    if (flags & NF_HAS_DEFAULT) marks += " has-default";
    if (flags & NF_SEEN) marks += " seen";
    return marks;
}

std::string DumpTree(const StateTree &tree, Node start) {
    std::string out;
    Node first = start == kNoNode ? tree.Root() : start;
    int depth = 0;
    for (Node at = first; at != kNoNode;) {
        out.append(2 * depth, ' ');
        out += tree.View().Label(at);
        out += "  [" + KindName(tree.Flags(at)) + MarksOf(tree.Flags(at)) + "]\n";
        if (Node child = tree.FirstChild(at); child != kNoNode) {
            at = child;
            ++depth;
            continue;
        }
        // Up to the next sibling; when the whole tree is dumped the top-level siblings count too.
        while (at != kNoNode) {
            // Tested before looking for siblings, which confines the dump to start's subtree. With
            // start kNoNode it never matches, and the loop ends once Parent runs out above the top
            // level.
            if (at == start) return out;
            if (Node next = tree.NextSibling(at); next != kNoNode) {
                at = next;
                break;
            }
            at = tree.Parent(at);
            --depth;
        }
    }
    return out;
}

} // namespace velmora::ramulo
