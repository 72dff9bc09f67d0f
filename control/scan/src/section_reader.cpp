// The scanner's reading of the state machine sections: the declaration and tree definition
// sections line by line, and each state's definition block with its entry, exit and event lines.
//
// A state's definition block is looked up through an index of the file's block headers built on
// first use, which finds the same block as reading the file again from its start. A tree definition
// whose header is followed directly by its tail closes no application: the file's functions go
// under "Non application(s)".
#include <algorithm>
#include <optional>

#include "file_scan.h"
#include "ramulo/model/node_labels.h"
#include "ramulo/scan/scanner.h"

namespace velmora::ramulo {
namespace {

bool HoldsBlank(std::string_view text) {
    return text.find_first_of(" \t") != std::string_view::npos;
}
// Looks for either marker anywhere in the field rather than comparing the whole of it, so a marker
// with other text around it still means that no state is named.
bool IsNoState(std::string_view value) {
    return value.find("SME_INVALID_STATE") != std::string_view::npos ||
           value.find("-1") != std::string_view::npos;
}
// A field of a macro line: trimmed, not empty, without blank or tab.
bool IsField(std::string_view value) {
    return !value.empty() && !HoldsBlank(value);
}

// The text between a macro's "NAME(" and its last ")", when the line has that form.
std::optional<std::string_view> MacroArgument(std::string_view line, std::string_view macro) {
    if (!line.starts_with(macro) || !line.ends_with(')') || line.size() < macro.size() + 1)
        return std::nullopt;
    return Trim(line.substr(macro.size(), line.size() - macro.size() - 1));
}

} // namespace

// Runs on each raw line before the line counter moves for it. A result of 1 lets ScanLines go on;
// 0 or less stops the file, with the reason in scan.status. A negative result carries the number
// of the offending line, while after 0 ReportError falls back on the line counter plus one.
int Scanner::ParseSectionLine(FileScan &scan, std::string_view rawLine) {
    std::string_view line = Trim(rawLine);
    if (line.empty()) return 1;
    // Opening and closing markers both record the path, as ChooseEventIdFile looks for the same
    // path twice in a row. There is no return here, so the line still goes through the section
    // checks below.
    if (line == kEventIdListOpen || line == kEventIdListClose)
        records_.eventIdMarkerFiles.push_back(scan.FullPath());
    // Tested before the declaration branch, so a tree tail inside an open declaration section also
    // stops the file.
    if (line == kTreeDefTail && scan.status != SS_IN_TREE_DEF) {
        scan.status = SS_TREE_TAIL_ONLY;
        return 0;
    }
    if (line == kDeclareTail || scan.status == SS_IN_DECLARE) {
        if (scan.status != SS_IN_DECLARE) {
            scan.status = SS_DECLARE_TAIL_ONLY;
            return 0;
        }
        if (line == kDeclareTail) {
            scan.status = SS_COMPLETE;
            // FinishFile hangs the file's functions under attachNode_, so the application is saved
            // before the stack is emptied. The stack has to be empty for the next section, whose
            // application must be at its front.
            attachNode_ = scan.stack.empty() ? kNoNode : scan.stack.front();
            scan.stack.clear();
            return 1;
        }
        // Rows of a declaration are checked for their macro name and otherwise ignored; the states
        // come from the tree definition.
        if (!line.starts_with("SME_STATE_DECLARE(") && !line.starts_with("SME_MAX_STATE(")) {
            scan.status = SS_ILLEGAL;
            return 0;
        }
        return 1;
    }
    // A completed section lets another one open, so one file can hold both the declaration and the
    // tree definition.
    if (scan.status == SS_NONE || scan.status == SS_COMPLETE) return OpenSection(scan, line);
    if (scan.status == SS_IN_TREE_DEF) return ReadTreeLine(scan, line);
    return 1;
}

int Scanner::OpenSection(FileScan &scan, std::string_view line) {
    bool treeHeader = line.starts_with(kTreeDefHead);
    bool declareHeader = line.starts_with(kDeclareHead);
    if (!treeHeader && !declareHeader) return 1; // code outside the sections
    auto illegal = [&scan] {
        scan.status = SS_ILLEGAL;
        return 0;
    };
    std::size_t commentEnd = line.find("*/");
    if (commentEnd == std::string_view::npos || commentEnd + 2 != line.size()) return illegal();
    std::string rest = RemoveAll(line, "*/").substr(treeHeader ? kTreeDefHead.size() : kDeclareHead.size());
    std::size_t close = rest.find(')');
    if (close == std::string::npos || close + 1 != rest.size()) return illegal();
    std::string app = RemoveAll(rest, ")");
    if (HoldsBlank(app)) return illegal();

    if (declareHeader) {
        if (scan.refreshSections) {
            if (Node header = tree_.FirstChildOfKind(scan.refreshItem, NF_APP_HEADER); header != kNoNode) {
                if (tree_.Label(header) != scan.FileName()) tree_.SetLabel(header, scan.FileName());
                tree_.AddFlags(header, NF_SEEN);
            }
            // The front of the stack is the node ReportError deletes, so from here on a syntax
            // error removes the rescanned application itself.
            scan.stack.push_back(scan.refreshItem);
        } else {
            // The application may already exist because its tree definition was read first; the
            // header file node then joins it.
            Node appNode = FindApplication(scan.project, app);
            if (appNode == kNoNode)
                appNode =
                    tree_.Insert(scan.project, InsertPlace::Sorted, app, IMG_APPLICATION, NF_APPLICATION);
            scan.stack.push_back(appNode);
            tree_.Insert(appNode, InsertPlace::Last, scan.FileName(), IMG_FILE, NF_APP_HEADER);
        }
        // RescanText cleared this path if it named the rescanned file. Setting it again is what
        // lets SweepAfterRescan see that the file is the header and sweep just the header's node.
        records_.AppFor(scan.projectIndex, app).headerPath = scan.FullPath();
        scan.status = SS_IN_DECLARE;
        return 1;
    }
    // An application that is not known yet is no error: its own row in the definition creates it.
    if (Node appNode = FindApplication(scan.project, app); appNode != kNoNode) scan.stack.push_back(appNode);
    records_.AppFor(scan.projectIndex, app).sourcePath = scan.FullPath();
    scan.status = SS_IN_TREE_DEF;
    return 1;
}

// Takes one row of the form SME_STATE(application, state, parent, default child). Parents must
// come before their children, because a parent is looked up among the rows already on the stack
// and a default child is recognised by a name an earlier row gave.
int Scanner::ReadTreeLine(FileScan &scan, std::string_view line) {
    if (line == kTreeDefTail) {
        scan.status = SS_COMPLETE;
        // A definition without rows leaves the stack empty: then no application closed.
        attachNode_ = scan.stack.empty() ? kNoNode : scan.stack.front();
        scan.stack.clear();
        // Default names hold for one definition; left in place, they would mark states of the same
        // name in the next one.
        scan.defaultNames.clear();
        return 1;
    }
    auto illegal = [&scan] {
        scan.status = SS_ILLEGAL;
        return 0;
    };
    if (!line.starts_with("SME_STATE")) return illegal();
    std::string rest(Trim(RemoveAll(line, "SME_STATE")));
    if (!rest.starts_with('(') || !rest.ends_with(')')) return illegal();
    rest = RemoveAll(RemoveAll(rest, "("), ")");
    std::vector<std::string_view> fields;
    for (std::string_view remaining = rest;;) {
        std::size_t comma = remaining.find(',');
        fields.push_back(Trim(remaining.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        remaining.remove_prefix(comma + 1);
    }
    // A trailing comma counts as a further, empty field, so "App,Run,0,Idle," has five and is
    // refused.
    if (fields.size() != 4) return illegal();
    for (std::string_view field : fields)
        if (HoldsBlank(field)) return illegal();
    std::string_view app = fields[0], state = fields[1], parent = fields[2], defaultChild = fields[3];
    bool hasDefault = !IsNoState(defaultChild);
    // Stored as a copy, since the fields are views into rest, which ends with this call.
    if (hasDefault) scan.defaultNames.emplace_back(defaultChild);

    Node node = kNoNode;
    if (IsNoState(parent)) { // the application's own row
        // A rescan keeps the application's node and relabels it, so renaming the application in
        // the source does not create a second one.
        if (scan.refreshSections) {
            node = scan.refreshItem;
            if (tree_.Label(node) != state) tree_.SetLabel(node, state);
            if (Node source = tree_.FirstChildOfKind(node, NF_APP_SOURCE); source != kNoNode) {
                if (tree_.Label(source) != scan.FileName()) tree_.SetLabel(source, scan.FileName());
                tree_.AddFlags(source, NF_SEEN);
            } else { // an application so far known from its header only
                tree_.Insert(node, InsertPlace::Last, scan.FileName(), IMG_FILE, NF_APP_SOURCE | NF_SEEN);
            }
            tree_.SetFlags(node, NF_APPLICATION | NF_SEEN | (hasDefault ? NF_HAS_DEFAULT : 0));
        } else {
            node = FindApplication(scan.project, state);
            if (node == kNoNode)
                node = tree_.Insert(scan.project, InsertPlace::Sorted, state, IMG_APPLICATION,
                                    NF_APPLICATION | (hasDefault ? NF_HAS_DEFAULT : 0));
            else if (hasDefault)
                tree_.SetFlags(node, NF_APPLICATION | NF_HAS_DEFAULT);
        }
        scan.stack.push_back(node);
        if (!scan.refreshSections)
            tree_.Insert(node, InsertPlace::Last, scan.FileName(), IMG_FILE, NF_APP_SOURCE);
    } else {
        bool isDefault =
            std::find(scan.defaultNames.begin(), scan.defaultNames.end(), state) != scan.defaultNames.end();
        std::string label = StateLabel(state, isDefault);
        std::uint32_t flags = NF_STATE | (isDefault ? NF_DEFAULT : 0) | (hasDefault ? NF_HAS_DEFAULT : 0);
        Node parentNode = kNoNode;
        // "0" stands for the application at the front of the stack.
        if (parent == "0") {
            if (!scan.stack.empty()) parentNode = scan.stack.front();
        } else {
            // Searches from the newest row back to index 1; index 0 is left to the "0" case. With
            // App, Run, Idle on the stack and parent Run, index 2 fails and index 1 matches. Rows
            // are not popped, so an earlier state can still take children after its siblings were
            // read.
            for (std::size_t i = scan.stack.size(); i-- > 1;)
                if (LabelWithoutDefault(tree_.Label(scan.stack[i])) == parent) {
                    parentNode = scan.stack[i];
                    break;
                }
        }
        if (parentNode == kNoNode) return illegal();
        // On a rescan the match is by label, including the default mark. A state that has become
        // the default therefore gets a new node, and the old one stays without NF_SEEN for the
        // sweep.
        node = ReuseOrInsert(scan.refreshSections, parentNode, NF_STATE, label, IMG_STATE, flags,
                             InsertPlace::Last);
        scan.stack.push_back(node);
    }

    // The application's own row needs a definition block just as a state's row does.
    int result = ReadStateDefinition(scan, node, app, state);
    if (result > 0) return 1;
    // The message is already in the pane, and SS_REPORTED keeps ReportError from adding a second
    // one; the broken application is still deleted.
    if (result == 0) {
        scan.status = SS_REPORTED;
        return 0;
    }
    scan.status = SS_ILLEGAL;
    return result;
}

// Returns 1 when the block was read up to its tail, 0 when the header or tail is missing and has
// been reported, and the negated line number when a line in the block is malformed.
int Scanner::ReadStateDefinition(FileScan &scan, Node item, std::string_view app, std::string_view state) {
    std::string header = std::string(kStateDefHead) + std::string(app) + "," + std::string(state) + ")*/";
    if (!scan.headersIndexed) {
        // try_emplace keeps the first of several equal headers. The keys are views into the loaded
        // text, which outlives the scan.
        for (std::size_t i = 0; i < scan.trimmed.size(); ++i)
            if (scan.trimmed[i].starts_with(kStateDefHead))
                scan.definitionHeaders.try_emplace(scan.trimmed[i], i);
        scan.headersIndexed = true;
    }
    auto found = scan.definitionHeaders.find(header);
    if (found == scan.definitionHeaders.end()) {
        host_.OutPutStringToPane(scan.FullPath() + ":\terror: unexpected composition in macro " + header);
        return 0;
    }
    for (std::size_t i = found->second + 1; i < scan.trimmed.size(); ++i) {
        std::string_view line = scan.trimmed[i];
        if (line.empty()) continue;
        int lineNumber = static_cast<int>(std::min<std::size_t>(i + 1, INT32_MAX));
        if (line == kStateDefTail) return 1;
        if (auto entry = MacroArgument(line, kEntryMacro)) {
            if (!IsField(*entry)) return -lineNumber;
            AddEntryExit(scan, item, kEntryPrefix, *entry);
        } else if (auto exit = MacroArgument(line, kExitMacro)) {
            if (!IsField(*exit)) return -lineNumber;
            AddEntryExit(scan, item, kExitPrefix, *exit);
        } else if (auto event = MacroArgument(line, kEventMacro)) {
            // Splitting at the first and the last comma leaves further commas to the handler:
            // "E,F(a,b),T" gives E, F(a,b) and T. Equal positions mean a single comma, so a field
            // is missing.
            std::size_t first = event->find(','), last = event->rfind(',');
            if (first == std::string_view::npos || first == last) return -lineNumber;
            std::string_view id = Trim(event->substr(0, first));
            std::string_view handler = Trim(event->substr(first + 1, last - first - 1));
            std::string_view target = Trim(event->substr(last + 1));
            if (!IsField(id) || !IsField(handler) || !IsField(target)) return -lineNumber;
            AddHandler(scan, item, id, handler, target);
        } else {
            return -lineNumber;
        }
    }
    host_.OutPutStringToPane(scan.FullPath() + ":\terror: unexpected composition in macro " +
                             std::string(kStateDefTail));
    return 0;
}

void Scanner::AddEntryExit(FileScan &scan, Node item, std::string_view prefix, std::string_view function) {
    ReuseOrInsert(scan.refreshSections, item, NF_ENTRY_EXIT, FunctionNodeLabel(prefix, function),
                  IMG_FUNCTION, NF_ENTRY_EXIT, InsertPlace::Last);
}

// A rescan finds the handler by its event and updates its transition and action in place, so a
// changed target keeps the handler's node.
void Scanner::AddHandler(FileScan &scan, Node item, std::string_view event, std::string_view handler,
                         std::string_view target) {
    std::string transition = TransitionLabel(target);
    std::string action = FunctionNodeLabel(kActionPrefix, handler);
    if (!scan.refreshSections) {
        Node node = tree_.Insert(item, InsertPlace::Last, event, IMG_HANDLER, NF_HANDLER);
        tree_.Insert(node, InsertPlace::Last, transition, IMG_TRANSITION, NF_TRANSITION);
        tree_.Insert(node, InsertPlace::Last, action, IMG_FUNCTION, NF_ACTION);
        return;
    }
    Node node = tree_.FindChild(item, NF_HANDLER, event);
    if (node == kNoNode) {
        node = tree_.Insert(item, InsertPlace::Last, event, IMG_HANDLER, NF_HANDLER | NF_SEEN);
    } else if (tree_.Is(node, NF_SEEN)) {
        boxes_.ShowError("Error!\nThe duplicate name already exists.", "warning");
    } else {
        tree_.AddFlags(node, NF_SEEN);
    }
    // A handler has one child of each kind, so the child is found by kind and not by its label,
    // which may have changed. Without NF_SEEN the sweep would take it for stale.
    auto update = [&](std::uint32_t kind, const std::string &label, int image) {
        Node child = tree_.FirstChildOfKind(node, kind);
        if (child == kNoNode) {
            tree_.Insert(node, InsertPlace::Last, label, image, kind | NF_SEEN);
            return;
        }
        if (tree_.Label(child) != label) tree_.SetLabel(child, label);
        tree_.AddFlags(child, NF_SEEN);
    };
    update(NF_TRANSITION, transition, IMG_TRANSITION);
    update(NF_ACTION, action, IMG_FUNCTION);
}

} // namespace velmora::ramulo
