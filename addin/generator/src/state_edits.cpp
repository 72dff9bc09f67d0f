// CheckAddStateAtomic, CheckDelStateAtomic and CheckMoveStateAtomic. Each locates and verifies
// every marker and line it will touch in both files first, and only then edits.
//
// - A state's position must land inside its list: a declaration after SME_MAX_STATE(A) or a row
//   after the closing tree marker would break the files, so such a position is refused with the
//   short-form box for SME_MAX_STATE(A) (header) or the closing tree marker (source). A move whose
//   run of n lines would reach the closing marker of its region is refused the same way (short-form
//   box with that marker), and so is an add whose separator stands on line 1.
// - A state that has entry and exit "NULL" appends no body; the caret is put into the first new
//   body only when there is one, and the request answers 1 once its changes are made (a caret move
//   is no change).
// - A move carries its run of lines by reading and re-inserting them, not through the clipboard, so
//   the user's clipboard is left alone. Afterwards blank lines are removed down to the closing
//   marker's new line (L2 plus the lines the run took, which is n unless the run held blank lines
//   of the user's).
// - Deleting states removes rows, declarations and function declarations in one pass each, with the
//   same result as deleting the first match and searching again; the rows' closing marker is the
//   one located in the checks (nothing above it changes before the rows go). The definition blocks
//   are the ones the checks found, deleted last first (shifted up by the rows that went when a
//   block stands below the tree table); a state named twice loses its block once.
#include <algorithm>

#include "check_report.h"
#include "function_bodies.h"
#include "velmora/generator/compacted_text.h"
#include "velmora/generator/editing_primitives.h"
#include "velmora/generator/requests.h"
#include "velmora/generator/source_format.h"

namespace velmora::lumbrix::generator {

namespace {

// Line numbers of a region's inner lines, by their index in compactedInnerLines.
int innerLine(Region region, size_t index) {
    return region.open + 1 + static_cast<int>(index);
}

std::optional<int> firstEqual(const std::vector<std::string> &lines, Region region, std::string_view text) {
    const auto it = std::find(lines.begin(), lines.end(), text);
    if (it == lines.end()) return std::nullopt;
    return innerLine(region, static_cast<size_t>(it - lines.begin()));
}

std::optional<int> lastEqual(const std::vector<std::string> &lines, Region region, std::string_view text) {
    const auto it = std::find(lines.rbegin(), lines.rend(), text);
    if (it == lines.rend()) return std::nullopt;
    return innerLine(region, static_cast<size_t>(lines.rend() - it - 1));
}

// The last row of the prefix with the right shape; rows of another shape are passed over.
std::optional<int> lastRowWithShape(const std::vector<std::string> &lines, Region region,
                                    std::string_view prefix) {
    std::optional<int> found;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::optional<std::string_view> rest = rowRest(lines[i], prefix);
        if (rest && hasRowShape(*rest)) found = innerLine(region, i);
    }
    return found;
}

std::string replacedAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// ---- Add a state -----------------------------------------------------------------------------

bool checkAddStateAtomic(TextDocuments &ide, MessageSink &sink, const AddStateRequest &r) {
    CheckReport report(sink);
    const std::string &A = r.app;

    TextDocument *header = ide.open(r.header);
    if (!header) return report.openFailure(A, FileRole::Header);
    const std::string declareOpen = marker::declareOpen(A);
    const std::optional<int> l1 = findLineFromStart(*header, declareOpen);
    if (!l1) return report.boxShortPaneShort(r.header, declareOpen);
    const std::optional<int> l2 = findLineForward(*header, marker::kDeclareClose);
    if (!l2) return report.boxShortMacro(r.header, marker::kDeclareClose);
    const Region declarations{*l1, *l2};
    const std::vector<std::string> declarationLines = compactedInnerLines(*header, declarations);
    const std::optional<int> appDeclaration = firstEqual(declarationLines, declarations, stateDeclareLine(A));
    if (!appDeclaration) return report.boxShortMacro(r.header, stateDeclareLine(A));
    header->moveTo(*appDeclaration, 1);
    header->endOfLine();
    const std::optional<int> handlerClose = findLineForward(*header, marker::kHandlerClose);
    if (!handlerClose) return report.boxShortMacro(r.header, marker::kHandlerClose);
    // The new declaration must land inside the list, before its SME_MAX_STATE line.
    const int declarationLimit = firstEqual(declarationLines, declarations, maxStateLine(A)).value_or(*l2);
    const std::optional<int> declarationAt = positionByCount(*header, *appDeclaration, r.position);
    if (!declarationAt || *declarationAt > declarationLimit)
        return report.boxShortMacro(r.header, maxStateLine(A));

    TextDocument *source = ide.open(r.source);
    if (!source) return report.openFailure(A, FileRole::Source);
    const std::optional<int> separator = findLineFromStart(*source, marker::kSeparator);
    if (!separator || *separator == 1) return report.boxShortSeparator(r.source, marker::kSeparator);
    const std::string treeOpen = marker::treeOpen(A);
    const std::optional<int> t1 = findLineFromStart(*source, treeOpen);
    if (!t1) return report.boxShortMacro(r.source, treeOpen);
    const std::optional<int> t2 = findLineForward(*source, marker::kTreeClose);
    if (!t2) return report.boxShortMacro(r.source, marker::kTreeClose);
    const Region tree{*t1, *t2};
    const std::vector<std::string> rows = compactedInnerLines(*source, tree);
    const std::optional<int> appRow = lastRowWithShape(rows, tree, treeRowPrefix(A, A));
    if (!appRow) return report.boxShortMacro(r.source, treeRowPrefix(A, A));
    std::optional<int> parentRow;
    if (!r.defaultChild.empty()) {
        parentRow = lastRowWithShape(rows, tree, treeRowPrefix(A, r.parent));
        if (!parentRow) return report.boxShortMacro(r.source, treeRowPrefix(A, r.parent));
    }
    const std::optional<int> rowAt = positionByCount(*source, *appRow, r.position);
    if (!rowAt || *rowAt > *t2) return report.boxShortMacro(r.source, marker::kTreeClose);

    // Changes. The header's closing handler marker moves one line down with the new declaration.
    bool done = insertIndentedLine(*header, *declarationAt, stateDeclareLine(r.state)) &&
                header->moveTo(*handlerClose + 1, 1);
    for (const std::string &function : {r.entry, r.exit})
        if (done && isFunction(function)) done = header->replaceSelection(functionDeclaration(function));
    if (done && parentRow) {
        const std::string row = compacted(wholeLineText(*source, *parentRow));
        done = replaceLineText(*source, *parentRow, replacedAll(row, "-1", r.defaultChild));
    }
    const std::string parentField = r.parent == A ? "0" : r.parent;
    done = done && insertIndentedLine(*source, *rowAt, treeRow(A, r.state, parentField));
    const std::optional<int> separatorNow =
        done ? findLineFromStart(*source, marker::kSeparator) : std::nullopt;
    done = separatorNow &&
           insertAt(*source, *separatorNow - 1, stateDefinitionBlock(A, r.state, r.entry, r.exit));
    if (done) {
        source->startOfLine();
        done = source->replaceSelection(std::string(kEndStateDef) + "\n");
    }
    return done && appendFunctionBodies(*source, {r.entry, r.exit});
}

// ---- Delete states ---------------------------------------------------------------------------

namespace {

// The block of a state: from its SME_BEGIN_STATE_DEF line to its SME_END_STATE_DEF line.
struct DefinitionBlock {
    int begin = 0;
    int end = 0;
    auto operator<=>(const DefinitionBlock &) const = default;
};

struct BlockCheck {
    enum class Result { Found, Missing, Refused } result;
    DefinitionBlock block;
};

BlockCheck checkDefinitionBlock(TextDocument &source, CheckReport &report, const std::string &path,
                                const std::string &app, const std::string &state) {
    constexpr BlockCheck kRefused{BlockCheck::Result::Refused, {}};
    const std::string open = marker::stateDefOpen(app, state, false);
    if (!findLineFromStart(source, open)) {
        report.warnPane(message::missingBlock(path, open));
        return {BlockCheck::Result::Missing, {}};
    }
    if (!findLineForward(source, marker::kStateDefClose))
        return report.boxSpacedMacro(path, marker::kStateDefClose), kRefused;
    const std::optional<int> end = findLineForward(source, kEndStateDef);
    if (!end) return report.boxSpacedMacro(path, kEndStateDef), kRefused;
    const std::optional<int> begin = findLineBackward(source, kBeginStateDef);
    if (!begin) return report.beginLine(path), kRefused;
    const std::string beginLine = beginStateDefLine(app, state);
    if (source.selectLineText(*begin); compacted(source.selectedText()) != beginLine)
        return report.boxSpacedMacro(path, beginLine), kRefused;
    return {BlockCheck::Result::Found, {*begin, *end}};
}

// Deletes the blocks with the blank line before each. They go from the last to the first, so
// the lines found before still hold; the result is that of finding and deleting them one by one.
bool deleteDefinitionBlocks(TextDocument &source, std::vector<DefinitionBlock> blocks) {
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        if (!deleteRange(source, {it->begin - 1, 1}, {it->end + 1, 1})) return false;
    return true;
}

// Deletes every inner line that matches and answers how many went (nothing when the editor
// refused). Deleting a line changes whether no other line matches, so one pass does what
// deleting the first match and searching again would do.
template <typename Matches>
std::optional<int> deleteMatchingLines(TextDocument &doc, Region region, Matches matches) {
    int deleted = 0;
    for (int line = region.open + 1; line < region.close;) {
        if (!matches(compacted(wholeLineText(doc, line)))) {
            ++line;
            continue;
        }
        if (!deleteLineWithBreak(doc, line)) return std::nullopt;
        --region.close;
        ++deleted;
    }
    return deleted;
}

// Deletes the first declaration of each named function. They go from the last to the first, so
// the positions parsed before the first deletion still hold for the others; each one goes from
// the end of the declaration before it, as it would after the ones above it had gone.
bool deleteFirstDeclarations(TextDocument &header, Region handlers, std::vector<std::string> functions) {
    std::vector<Declaration> doomed;
    for (const Declaration &declaration : parseDeclarations(header, handlers)) {
        const auto function = std::find(functions.begin(), functions.end(), declaration.name);
        if (function == functions.end()) continue;
        doomed.push_back(declaration);
        functions.erase(function);
    }
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        if (!deleteRange(header, it->start, it->end)) return false;
    return true;
}

} // namespace

bool checkDelStateAtomic(TextDocuments &ide, MessageSink &sink, const DeleteStatesRequest &r) {
    CheckReport report(sink);
    const std::string &A = r.app;

    TextDocument *source = ide.open(r.source);
    if (!source) return report.openFailure(A, FileRole::Source);
    TextDocument *header = ide.open(r.header);
    if (!header) return report.openFailure(A, FileRole::Header);

    const std::string treeOpen = marker::treeOpen(A);
    const std::optional<int> t1 = findLineFromStart(*source, treeOpen);
    if (!t1) return report.boxSpacedMacro(r.source, treeOpen);
    const std::optional<int> t2 = findLineForward(*source, marker::kTreeClose);
    if (!t2) return report.boxSpacedMacro(r.source, marker::kTreeClose);
    const Region tree{*t1, *t2};
    const std::string parentPrefix = treeRowPrefix(A, r.parent);
    const std::vector<std::string> rows = compactedInnerLines(*source, tree);
    const bool parentFound = std::any_of(rows.begin(), rows.end(), [&](const std::string &row) {
        const std::optional<std::string_view> rest = rowRestAtStart(row, parentPrefix);
        return rest && closesAtEnd(*rest) && rest->find(',') != std::string_view::npos;
    });
    if (!parentFound) return report.boxSpacedMacro(r.source, parentPrefix + ",");

    std::vector<DefinitionBlock> blocks;
    for (const std::string &state : r.states) {
        const BlockCheck check = checkDefinitionBlock(*source, report, r.source, A, state);
        if (check.result == BlockCheck::Result::Refused) return false;
        if (check.result == BlockCheck::Result::Found) blocks.push_back(check.block);
    }

    const std::string declareOpen = marker::declareOpen(A);
    const std::optional<int> d1 = findLineFromStart(*header, declareOpen);
    if (!d1) return report.boxSpacedMacro(r.header, declareOpen);
    if (!findLineForward(*header, marker::kDeclareClose))
        return report.boxSpacedMacro(r.header, marker::kDeclareClose);
    const std::string handlerOpen = marker::handlerOpen(A);
    if (!findLineFromStart(*header, handlerOpen)) return report.boxSpacedMacro(r.header, handlerOpen);
    if (!findLineForward(*header, marker::kHandlerClose))
        return report.boxSpacedMacro(r.header, marker::kHandlerClose);

    // Changes. From here on the answer is 1, even when the editor stops a step early.
    std::vector<std::string> rowPrefixes;
    for (const std::string &state : r.states)
        rowPrefixes.push_back(treeRowPrefix(A, state) + ",");
    const std::optional<int> rowsDeleted = deleteMatchingLines(*source, tree, [&](const std::string &row) {
        return std::any_of(rowPrefixes.begin(), rowPrefixes.end(),
                           [&](const std::string &prefix) { return row.find(prefix) != std::string::npos; });
    });
    if (!rowsDeleted) return true;
    // A block below the tree region moved up with the rows that went.
    for (DefinitionBlock &block : blocks)
        if (block.begin > tree.close) block = {block.begin - *rowsDeleted, block.end - *rowsDeleted};
    if (!deleteDefinitionBlocks(*source, blocks)) return true;

    header->moveTo(1, 1);
    const std::optional<int> d2 = findLineForward(*header, marker::kDeclareClose);
    std::vector<std::string> states = r.states;
    const bool declarationsDeleted =
        d2 && deleteMatchingLines(*header, {*d1, *d2}, [&](const std::string &text) {
            const auto state = std::find_if(states.begin(), states.end(), [&](const std::string &s) {
                return text == stateDeclareLine(s);
            });
            if (state == states.end()) return false;
            states.erase(state); // each state's first declaration goes
            return true;
        });

    const std::optional<int> h1 =
        declarationsDeleted ? findLineFromStart(*header, marker::handlerOpen(A)) : std::nullopt;
    const std::optional<int> h2 = h1 ? findLineForward(*header, marker::kHandlerClose) : std::nullopt;
    if (h2) deleteFirstDeclarations(*header, {*h1, *h2}, r.functions);
    return true;
}

// ---- Move a state ----------------------------------------------------------------------------

bool checkMoveStateAtomic(TextDocuments &ide, MessageSink &sink, const MoveStateRequest &r) {
    CheckReport report(sink);
    const std::string &A = r.app;
    const bool siblingGiven = r.newSibling && !r.newSibling->empty();

    TextDocument *header = ide.open(r.header);
    if (!header) return report.openFailure(A, FileRole::Header);
    const std::string declareOpen = marker::declareOpen(A);
    const std::optional<int> l1 = findLineFromStart(*header, declareOpen);
    if (!l1) return report.boxShortPaneShort(r.header, declareOpen);
    const std::optional<int> l2 = findLineForward(*header, marker::kDeclareClose);
    if (!l2) return report.boxShort(r.header, marker::kDeclareClose);
    const Region declarations{*l1, *l2};
    const std::vector<std::string> declarationLines = compactedInnerLines(*header, declarations);
    const std::optional<int> stateLine = lastEqual(declarationLines, declarations, stateDeclareLine(r.state));
    const std::optional<int> parentLine =
        lastEqual(declarationLines, declarations, stateDeclareLine(r.newParent));
    std::optional<int> siblingLine;
    if (siblingGiven)
        siblingLine = firstEqual(declarationLines, declarations, stateDeclareLine(*r.newSibling));
    else
        siblingLine = firstEqual(declarationLines, declarations, maxStateLine(A)).value_or(*l2);
    if (!stateLine) return report.boxShort(r.header, stateDeclareLine(r.state));
    if (!parentLine) return report.boxShort(r.header, stateDeclareLine(r.newParent));
    if (!siblingLine) return report.boxShort(r.header, maxStateLine(A));
    // The run of declarations that moves must lie inside the region.
    const std::optional<int> stateRunEnd = runEnd(*header, *stateLine, r.count, kDeclareKeyword, *l2);
    if (!stateRunEnd) return report.boxShort(r.header, marker::kDeclareClose);

    TextDocument *source = ide.open(r.source);
    if (!source) return report.openFailure(A, FileRole::Source);
    source->moveTo(1, 1);
    if (!findLineForward(*source, marker::kSeparator)) return report.boxShort(r.source, marker::kSeparator);
    const std::string treeOpen = marker::treeOpen(A);
    const std::optional<int> t1 = findLineFromStart(*source, treeOpen);
    if (!t1) return report.boxShortMacro(r.source, treeOpen);
    const std::optional<int> t2 = findLineForward(*source, marker::kTreeClose);
    if (!t2) return report.boxShort(r.source, marker::kTreeClose);
    const Region tree{*t1, *t2};
    const std::vector<std::string> rows = compactedInnerLines(*source, tree);
    std::vector<std::string> prefixes = {treeRowPrefix(A, r.state), treeRowPrefix(A, A),
                                         treeRowPrefix(A, r.newParent)};
    if (siblingGiven) prefixes.push_back(treeRowPrefix(A, *r.newSibling));
    std::vector<std::optional<int>> found(prefixes.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t p = 0; p < prefixes.size(); ++p) {
            const std::optional<std::string_view> rest = rowRest(rows[i], prefixes[p]);
            if (!rest || !closesAtEnd(*rest)) continue;
            if (commaCount(*rest) != 2) return false;
            found[p] = innerLine(tree, i);
        }
    }
    const std::optional<int> stateRow = found[0], parentRow = found[2];
    const int siblingRow = siblingGiven && found[3] ? *found[3] : *t2;
    if (!parentRow) return report.boxShort(r.source, prefixes[2]);
    if (!stateRow) return report.boxShort(r.source, prefixes[0]);
    const std::optional<int> rowRunEnd = runEnd(*source, *stateRow, r.count, kTreeRowKeyword, *t2);
    if (!rowRunEnd) return report.boxShort(r.source, marker::kTreeClose);

    // Changes: the header's run, then the state's parent field and the source's run.
    const int headerRunLength = *stateRunEnd - *stateLine + 1;
    bool done = moveRunOfLines(*header, *stateLine, *stateRunEnd, *siblingLine) &&
                removeBlankLines(*header, *l1, *l2 + headerRunLength);

    const std::string row = wholeLineText(*source, *stateRow);
    const size_t lastComma = row.rfind(',');
    const size_t parentComma = row.rfind(',', lastComma - 1);
    const std::string parentField = equalsIgnoringCase(r.newParent, A) ? "0" : r.newParent;
    const int rowRunLength = *rowRunEnd - *stateRow + 1;
    done = done &&
           replaceWholeLine(*source, *stateRow,
                            row.substr(0, parentComma + 1) + parentField + row.substr(lastComma)) &&
           moveRunOfLines(*source, *stateRow, *rowRunEnd, siblingRow) &&
           removeBlankLines(*source, *t1, *t2 + rowRunLength);
    return done;
}

} // namespace velmora::lumbrix::generator
