/*
 * Writes a state tree as indented JSON text. One loop goes down through first children and on
 * through next siblings, keeping the items still open on a stack; an item's text is begun on the
 * way down and closed when its children run out. Labels, kinds and marks all pass through the same
 * string escaping, so quotes and control characters in a label cannot break the output.
 */
#include "tree_json.h"

#include <cstdio>
#include <vector>

#include "ramulo/model/node_flags.h"
#include "ramulo/model/tree_dump.h"

namespace velmora::cli {

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    // The bytes must be unsigned: as a signed char, a UTF-8 byte from 0x80 up would be negative,
    // pass the test for c < 0x20 and be escaped instead of copied.
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

namespace {

std::string MarksJson(std::uint32_t flags) {
    std::vector<const char *> marks;
    if (flags & ::velmora::ramulo::NF_DEFAULT) marks.push_back("default");
    if (flags & ::velmora::ramulo::NF_HAS_DEFAULT) marks.push_back("has-default");
    std::string out = "[";
    for (std::size_t i = 0; i < marks.size(); ++i)
        out += (i ? ", " : "") + JsonString(marks[i]);
    return out + "]";
}

} // namespace

std::string TreeJson(const ::velmora::ramulo::StateTree &tree) {
    std::string out = "[";
    // Each open item on the way down; an item's children array closes when its last child is done.
    struct Open {
        ::velmora::ramulo::Node node;
    };
    std::vector<Open> path;
    ::velmora::ramulo::Node at = tree.Root();
    bool firstInList = true;
    while (at != ::velmora::ramulo::kNoNode || !path.empty()) {
        if (at == ::velmora::ramulo::kNoNode) {
            // The children of the innermost open item are done.
            const ::velmora::ramulo::Node done = path.back().node;
            path.pop_back();
            out += "]}";
            // Go on beside the closed item. If it was the last of its list, `at` is kNoNode and
            // the next round closes the parent; the loop ends once the stack is empty too.
            at = tree.NextSibling(done);
            firstInList = false;
            continue;
        }
        if (!firstInList) out += ",";
        // The stack's depth gives the indent: two spaces for a root, four for its children.
        out += "\n" + std::string(2 * (path.size() + 1), ' ');
        out += "{\"label\": " + JsonString(tree.Label(at)) +
               ", \"kind\": " + JsonString(::velmora::ramulo::KindName(tree.Flags(at))) +
               ", \"marks\": " + MarksJson(tree.Flags(at)) + ", \"children\": [";
        path.push_back({at});
        at = tree.FirstChild(at);
        firstInList = true;
    }
    return out + "\n]\n";
}

} // namespace velmora::cli
