/*
 * Builds the labels of the tree's nodes and reads names back out of them. Project, state and
 * function labels each have a reader that strips what the builder added, so a changed prefix or
 * suffix must suit both sides. The trimming helpers and FileNameOf return views into the caller's
 * text, which must outlive them.
 */
#include "ramulo/model/node_labels.h"

#include <algorithm>
#include <cctype>

namespace velmora::ramulo {
namespace {

// A fixed set, so the result does not depend on the locale, and negative char values are simply
// not blank.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsNoFunction(std::string_view name) {
    return name.empty() || name == "NULL" || name == "0";
}

} // namespace

std::string SolutionLabel(std::string_view solutionName, int projectCount) {
    return "Solution '" + std::string(solutionName) + "': " + std::to_string(projectCount) + " project(s)";
}

std::string ProjectLabel(std::string_view projectName) {
    return std::string(projectName) + std::string(kProjectSuffix);
}

std::string StateLabel(std::string_view stateName, bool isDefault) {
    std::string label(stateName);
    if (isDefault) label += kDefaultSuffix;
    return label;
}

std::string FunctionNodeLabel(std::string_view prefix, std::string_view function) {
    std::string label(prefix);
    if (!IsNoFunction(function)) {
        label += function;
        label += kStateFunctionParams;
    }
    return label;
}

std::string TransitionLabel(std::string_view target) {
    if (target == "SME_INTERNAL_TRAN") return std::string(kInternalTransitionLabel);
    return std::string(kTransitPrefix) + std::string(target);
}

std::string_view TrimFront(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view TrimBack(std::string_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view Trim(std::string_view text) {
    return TrimBack(TrimFront(text));
}

// Works in one pass from left to right and does not search the joined result again: removing "ab"
// from "aabb" leaves "ab".
std::string RemoveAll(std::string_view text, std::string_view what) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        // An empty pattern would match at 0 and remove nothing, so the loop would never end; it is
        // treated as not found.
        std::size_t at = what.empty() ? std::string_view::npos : text.find(what);
        if (at == std::string_view::npos) {
            out += text;
            break;
        }
        out += text.substr(0, at);
        text.remove_prefix(at + what.size());
    }
    return out;
}

// A path without a separator comes back whole, and one that ends in a separator gives an empty
// name.
std::string_view FileNameOf(std::string_view path) {
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string LabelWithoutDefault(std::string_view label) {
    return std::string(Trim(RemoveAll(label, kDefaultText)));
}

std::string ProjectNameOf(std::string_view projectLabel) {
    return std::string(Trim(RemoveAll(projectLabel, kProjectSuffix)));
}

// The prefixes are matched without their trailing blanks, which Trim removes later. The parameter
// text must match exactly: a label cut short inside it keeps the remainder as part of the name.
std::string FunctionNameOf(std::string_view functionLabel) {
    std::string text(functionLabel);
    for (std::string_view part : {std::string_view("Entry:"), std::string_view("Exit:"),
                                  std::string_view("Action:"), kStateFunctionParams})
        text = RemoveAll(text, part);
    return std::string(Trim(text));
}

} // namespace velmora::ramulo
