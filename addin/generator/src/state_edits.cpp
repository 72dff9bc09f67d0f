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
#include "lumbrix/generator/compacted_text.h"
#include "lumbrix/generator/editing_primitives.h"
#include "lumbrix/generator/requests.h"
#include "lumbrix/generator/source_format.h"
#include "vbase/case_compare.h"

namespace velmora::lumbrix::generator {

namespace {

// Line numbers of a region's inner lines, by their index in CompactedInnerLines.
int InnerLine(Region region, size_t index) {
    return region.open + 1 + static_cast<int>(index);
}

std::optional<int> FirstEqual(const std::vector<std::string> &lines, Region region, std::string_view text) {
    const auto it = std::find(lines.begin(), lines.end(), text);
    if (it == lines.end()) return std::nullopt;
    return InnerLine(region, static_cast<size_t>(it - lines.begin()));
}

std::optional<int> LastEqual(const std::vector<std::string> &lines, Region region, std::string_view text) {
    const auto it = std::find(lines.rbegin(), lines.rend(), text);
    if (it == lines.rend()) return std::nullopt;
    return InnerLine(region, static_cast<size_t>(lines.rend() - it - 1));
}

// The last row of the prefix with the right shape; rows of another shape are passed over.
std::optional<int> LastRowWithShape(const std::vector<std::string> &lines, Region region,
                                    std::string_view prefix) {
    std::optional<int> found;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::optional<std::string_view> rest = RowRest(lines[i], prefix);
        if (rest && HasRowShape(*rest)) found = InnerLine(region, i);
    }
    return found;
}

std::string ReplacedAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// ---- Add a state -----------------------------------------------------------------------------

bool CheckAddStateAtomic(TextDocuments &ide, MessageSink &sink, const AddStateRequest &r) {
    CheckReport report(sink);
    const std::string &A = r.app;

    TextDocument *header = ide.Open(r.header);
    if (!header) return report.OpenFailure(A, FileRole::Header);
    const std::string declareOpen = marker::DeclareOpen(A);
    const std::optional<int> l1 = FindLineFromStart(*header, declareOpen);
    if (!l1) return report.BoxShortPaneShort(r.header, declareOpen);
    const std::optional<int> l2 = FindLineForward(*header, marker::kDeclareClose);
    if (!l2) return report.BoxShortMacro(r.header, marker::kDeclareClose);
    const Region declarations{*l1, *l2};
    const std::vector<std::string> declarationLines = CompactedInnerLines(*header, declarations);
    const std::optional<int> appDeclaration = FirstEqual(declarationLines, declarations, StateDeclareLine(A));
    if (!appDeclaration) return report.BoxShortMacro(r.header, StateDeclareLine(A));
    header->MoveTo(*appDeclaration, 1);
    header->EndOfLine();
    const std::optional<int> handlerClose = FindLineForward(*header, marker::kHandlerClose);
    if (!handlerClose) return report.BoxShortMacro(r.header, marker::kHandlerClose);
    // The new declaration must land inside the list, before its SME_MAX_STATE line.
    const int declarationLimit = FirstEqual(declarationLines, declarations, MaxStateLine(A)).value_or(*l2);
    const std::optional<int> declarationAt = PositionByCount(*header, *appDeclaration, r.position);
    if (!declarationAt || *declarationAt > declarationLimit)
        return report.BoxShortMacro(r.header, MaxStateLine(A));

    TextDocument *source = ide.Open(r.source);
    if (!source) return report.OpenFailure(A, FileRole::Source);
    const std::optional<int> separator = FindLineFromStart(*source, marker::kSeparator);
    if (!separator || *separator == 1) return report.BoxShortSeparator(r.source, marker::kSeparator);
    const std::string treeOpen = marker::TreeOpen(A);
    const std::optional<int> t1 = FindLineFromStart(*source, treeOpen);
    if (!t1) return report.BoxShortMacro(r.source, treeOpen);
    const std::optional<int> t2 = FindLineForward(*source, marker::kTreeClose);
    if (!t2) return report.BoxShortMacro(r.source, marker::kTreeClose);
    const Region tree{*t1, *t2};
    const std::vector<std::string> rows = CompactedInnerLines(*source, tree);
    const std::optional<int> appRow = LastRowWithShape(rows, tree, TreeRowPrefix(A, A));
    if (!appRow) return report.BoxShortMacro(r.source, TreeRowPrefix(A, A));
    std::optional<int> parentRow;
    if (!r.defaultChild.empty()) {
        parentRow = LastRowWithShape(rows, tree, TreeRowPrefix(A, r.parent));
        if (!parentRow) return report.BoxShortMacro(r.source, TreeRowPrefix(A, r.parent));
    }
    const std::optional<int> rowAt = PositionByCount(*source, *appRow, r.position);
    if (!rowAt || *rowAt > *t2) return report.BoxShortMacro(r.source, marker::kTreeClose);

    // Changes. The header's closing handler marker moves one line down with the new declaration.
    bool done = InsertIndentedLine(*header, *declarationAt, StateDeclareLine(r.state)) &&
                header->MoveTo(*handlerClose + 1, 1);
    for (const std::string &function : {r.entry, r.exit})
        if (done && IsFunction(function)) done = header->ReplaceSelection(FunctionDeclaration(function));
    if (done && parentRow) {
        const std::string row = Compacted(WholeLineText(*source, *parentRow));
        done = ReplaceLineText(*source, *parentRow, ReplacedAll(row, "-1", r.defaultChild));
    }
    const std::string parentField = r.parent == A ? "0" : r.parent;
    done = done && InsertIndentedLine(*source, *rowAt, TreeRow(A, r.state, parentField));
    const std::optional<int> separatorNow =
        done ? FindLineFromStart(*source, marker::kSeparator) : std::nullopt;
    done = separatorNow &&
           InsertAt(*source, *separatorNow - 1, StateDefinitionBlock(A, r.state, r.entry, r.exit));
    if (done) {
        source->StartOfLine();
        done = source->ReplaceSelection(std::string(kEndStateDef) + "\n");
    }
    return done && AppendFunctionBodies(*source, {r.entry, r.exit});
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

BlockCheck CheckDefinitionBlock(TextDocument &source, CheckReport &report, const std::string &path,
                                const std::string &app, const std::string &state) {
    constexpr BlockCheck kRefused{BlockCheck::Result::Refused, {}};
    const std::string open = marker::StateDefOpen(app, state, false);
    if (!FindLineFromStart(source, open)) {
        report.WarnPane(message::MissingBlock(path, open));
        return {BlockCheck::Result::Missing, {}};
    }
    if (!FindLineForward(source, marker::kStateDefClose))
        return report.BoxSpacedMacro(path, marker::kStateDefClose), kRefused;
    const std::optional<int> end = FindLineForward(source, kEndStateDef);
    if (!end) return report.BoxSpacedMacro(path, kEndStateDef), kRefused;
    const std::optional<int> begin = FindLineBackward(source, kBeginStateDef);
    if (!begin) return report.BeginLine(path), kRefused;
    const std::string beginLine = BeginStateDefLine(app, state);
    if (source.SelectLineText(*begin); Compacted(source.SelectedText()) != beginLine)
        return report.BoxSpacedMacro(path, beginLine), kRefused;
    return {BlockCheck::Result::Found, {*begin, *end}};
}

// Deletes the blocks with the blank line before each. They go from the last to the first, so
// the lines found before still hold; the result is that of finding and deleting them one by one.
bool DeleteDefinitionBlocks(TextDocument &source, std::vector<DefinitionBlock> blocks) {
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        if (!DeleteRange(source, {it->begin - 1, 1}, {it->end + 1, 1})) return false;
    return true;
}

// Deletes every inner line that matches and answers how many went (nothing when the editor
// refused). Deleting a line changes whether no other line matches, so one pass does what
// deleting the first match and searching again would do.
template <typename Matches>
std::optional<int> DeleteMatchingLines(TextDocument &doc, Region region, Matches matches) {
    int deleted = 0;
    for (int line = region.open + 1; line < region.close;) {
        if (!matches(Compacted(WholeLineText(doc, line)))) {
            ++line;
            continue;
        }
        if (!DeleteLineWithBreak(doc, line)) return std::nullopt;
        --region.close;
        ++deleted;
    }
    return deleted;
}

// Deletes the first declaration of each named function. They go from the last to the first, so
// the positions parsed before the first deletion still hold for the others; each one goes from
// the end of the declaration before it, as it would after the ones above it had gone.
bool DeleteFirstDeclarations(TextDocument &header, Region handlers, std::vector<std::string> functions) {
    std::vector<Declaration> doomed;
    for (const Declaration &declaration : ParseDeclarations(header, handlers)) {
        const auto function = std::find(functions.begin(), functions.end(), declaration.name);
        if (function == functions.end()) continue;
        doomed.push_back(declaration);
        functions.erase(function);
    }
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        if (!DeleteRange(header, it->start, it->end)) return false;
    return true;
}

} // namespace

bool CheckDelStateAtomic(TextDocuments &ide, MessageSink &sink, const DeleteStatesRequest &r) {
    CheckReport report(sink);
    const std::string &A = r.app;

    TextDocument *source = ide.Open(r.source);
    if (!source) return report.OpenFailure(A, FileRole::Source);
    TextDocument *header = ide.Open(r.header);
    if (!header) return report.OpenFailure(A, FileRole::Header);

    const std::string treeOpen = marker::TreeOpen(A);
    const std::optional<int> t1 = FindLineFromStart(*source, treeOpen);
    if (!t1) return report.BoxSpacedMacro(r.source, treeOpen);
    const std::optional<int> t2 = FindLineForward(*source, marker::kTreeClose);
    if (!t2) return report.BoxSpacedMacro(r.source, marker::kTreeClose);
    const Region tree{*t1, *t2};
    const std::string parentPrefix = TreeRowPrefix(A, r.parent);
    const std::vector<std::string> rows = CompactedInnerLines(*source, tree);
    const bool parentFound = std::any_of(rows.begin(), rows.end(), [&](const std::string &row) {
        const std::optional<std::string_view> rest = RowRestAtStart(row, parentPrefix);
        return rest && ClosesAtEnd(*rest) && rest->find(',') != std::string_view::npos;
    });
    if (!parentFound) return report.BoxSpacedMacro(r.source, parentPrefix + ",");

    std::vector<DefinitionBlock> blocks;
    for (const std::string &state : r.states) {
        const BlockCheck check = CheckDefinitionBlock(*source, report, r.source, A, state);
        if (check.result == BlockCheck::Result::Refused) return false;
        if (check.result == BlockCheck::Result::Found) blocks.push_back(check.block);
    }

    const std::string declareOpen = marker::DeclareOpen(A);
    const std::optional<int> d1 = FindLineFromStart(*header, declareOpen);
    if (!d1) return report.BoxSpacedMacro(r.header, declareOpen);
    if (!FindLineForward(*header, marker::kDeclareClose))
        return report.BoxSpacedMacro(r.header, marker::kDeclareClose);
    const std::string handlerOpen = marker::HandlerOpen(A);
    if (!FindLineFromStart(*header, handlerOpen)) return report.BoxSpacedMacro(r.header, handlerOpen);
    if (!FindLineForward(*header, marker::kHandlerClose))
        return report.BoxSpacedMacro(r.header, marker::kHandlerClose);

    // Changes. From here on the answer is 1, even when the editor stops a step early.
    std::vector<std::string> rowPrefixes;
    for (const std::string &state : r.states)
        rowPrefixes.push_back(TreeRowPrefix(A, state) + ",");
    const std::optional<int> rowsDeleted = DeleteMatchingLines(*source, tree, [&](const std::string &row) {
        return std::any_of(rowPrefixes.begin(), rowPrefixes.end(),
                           [&](const std::string &prefix) { return row.find(prefix) != std::string::npos; });
    });
    if (!rowsDeleted) return true;
    // A block below the tree region moved up with the rows that went.
    for (DefinitionBlock &block : blocks)
        if (block.begin > tree.close) block = {block.begin - *rowsDeleted, block.end - *rowsDeleted};
    if (!DeleteDefinitionBlocks(*source, blocks)) return true;

    header->MoveTo(1, 1);
    const std::optional<int> d2 = FindLineForward(*header, marker::kDeclareClose);
    std::vector<std::string> states = r.states;
    const bool declarationsDeleted =
        d2 && DeleteMatchingLines(*header, {*d1, *d2}, [&](const std::string &text) {
            const auto state = std::find_if(states.begin(), states.end(), [&](const std::string &s) {
                return text == StateDeclareLine(s);
            });
            if (state == states.end()) return false;
            states.erase(state); // each state's first declaration goes
            return true;
        });

    const std::optional<int> h1 =
        declarationsDeleted ? FindLineFromStart(*header, marker::HandlerOpen(A)) : std::nullopt;
    const std::optional<int> h2 = h1 ? FindLineForward(*header, marker::kHandlerClose) : std::nullopt;
    if (h2) DeleteFirstDeclarations(*header, {*h1, *h2}, r.functions);
    return true;
}

// ---- Move a state ----------------------------------------------------------------------------

bool CheckMoveStateAtomic(TextDocuments &ide, MessageSink &sink, const MoveStateRequest &r) {
    CheckReport report(sink);
    const std::string &A = r.app;
    const bool siblingGiven = r.newSibling && !r.newSibling->empty();

    TextDocument *header = ide.Open(r.header);
    if (!header) return report.OpenFailure(A, FileRole::Header);
    const std::string declareOpen = marker::DeclareOpen(A);
    const std::optional<int> l1 = FindLineFromStart(*header, declareOpen);
    if (!l1) return report.BoxShortPaneShort(r.header, declareOpen);
    const std::optional<int> l2 = FindLineForward(*header, marker::kDeclareClose);
    if (!l2) return report.BoxShort(r.header, marker::kDeclareClose);
    const Region declarations{*l1, *l2};
    const std::vector<std::string> declarationLines = CompactedInnerLines(*header, declarations);
    const std::optional<int> stateLine = LastEqual(declarationLines, declarations, StateDeclareLine(r.state));
    const std::optional<int> parentLine =
        LastEqual(declarationLines, declarations, StateDeclareLine(r.newParent));
    std::optional<int> siblingLine;
    if (siblingGiven)
        siblingLine = FirstEqual(declarationLines, declarations, StateDeclareLine(*r.newSibling));
    else
        siblingLine = FirstEqual(declarationLines, declarations, MaxStateLine(A)).value_or(*l2);
    if (!stateLine) return report.BoxShort(r.header, StateDeclareLine(r.state));
    if (!parentLine) return report.BoxShort(r.header, StateDeclareLine(r.newParent));
    if (!siblingLine) return report.BoxShort(r.header, MaxStateLine(A));
    // The run of declarations that moves must lie inside the region.
    const std::optional<int> stateRunEnd = RunEnd(*header, *stateLine, r.count, kDeclareKeyword, *l2);
    if (!stateRunEnd) return report.BoxShort(r.header, marker::kDeclareClose);

    TextDocument *source = ide.Open(r.source);
    if (!source) return report.OpenFailure(A, FileRole::Source);
    source->MoveTo(1, 1);
    if (!FindLineForward(*source, marker::kSeparator)) return report.BoxShort(r.source, marker::kSeparator);
    const std::string treeOpen = marker::TreeOpen(A);
    const std::optional<int> t1 = FindLineFromStart(*source, treeOpen);
    if (!t1) return report.BoxShortMacro(r.source, treeOpen);
    const std::optional<int> t2 = FindLineForward(*source, marker::kTreeClose);
    if (!t2) return report.BoxShort(r.source, marker::kTreeClose);
    const Region tree{*t1, *t2};
    const std::vector<std::string> rows = CompactedInnerLines(*source, tree);
    std::vector<std::string> prefixes = {TreeRowPrefix(A, r.state), TreeRowPrefix(A, A),
                                         TreeRowPrefix(A, r.newParent)};
    if (siblingGiven) prefixes.push_back(TreeRowPrefix(A, *r.newSibling));
    std::vector<std::optional<int>> found(prefixes.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t p = 0; p < prefixes.size(); ++p) {
            const std::optional<std::string_view> rest = RowRest(rows[i], prefixes[p]);
            if (!rest || !ClosesAtEnd(*rest)) continue;
            if (CommaCount(*rest) != 2) return false;
            found[p] = InnerLine(tree, i);
        }
    }
    const std::optional<int> stateRow = found[0], parentRow = found[2];
    const int siblingRow = siblingGiven && found[3] ? *found[3] : *t2;
    if (!parentRow) return report.BoxShort(r.source, prefixes[2]);
    if (!stateRow) return report.BoxShort(r.source, prefixes[0]);
    const std::optional<int> rowRunEnd = RunEnd(*source, *stateRow, r.count, kTreeRowKeyword, *t2);
    if (!rowRunEnd) return report.BoxShort(r.source, marker::kTreeClose);

    // Changes: the header's run, then the state's parent field and the source's run.
    const int headerRunLength = *stateRunEnd - *stateLine + 1;
    bool done = MoveRunOfLines(*header, *stateLine, *stateRunEnd, *siblingLine) &&
                RemoveBlankLines(*header, *l1, *l2 + headerRunLength);

    const std::string row = WholeLineText(*source, *stateRow);
    const size_t lastComma = row.rfind(',');
    const size_t parentComma = row.rfind(',', lastComma - 1);
    const std::string parentField = vbase::EqualsIgnoringCase(r.newParent, A) ? "0" : r.newParent;
    const int rowRunLength = *rowRunEnd - *stateRow + 1;
    done = done &&
           ReplaceWholeLine(*source, *stateRow,
                            row.substr(0, parentComma + 1) + parentField + row.substr(lastComma)) &&
           MoveRunOfLines(*source, *stateRow, *rowRunEnd, siblingRow) &&
           RemoveBlankLines(*source, *t1, *t2 + rowRunLength);
    return done;
}

} // namespace velmora::lumbrix::generator
