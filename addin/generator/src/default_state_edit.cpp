// ChangeDefaultState: rewrites the default child field, the last argument of a state's row in
// the state tree table.
#include <algorithm>

#include "check_report.h"
#include "lumbrix/generator/compacted_text.h"
#include "lumbrix/generator/editing_primitives.h"
#include "lumbrix/generator/requests.h"
#include "lumbrix/generator/source_format.h"

namespace velmora::lumbrix::generator {

bool ChangeDefaultState(TextDocuments &ide, MessageSink &sink, const ChangeDefaultRequest &r) {
    CheckReport report(sink);
    TextDocument *source = ide.Open(r.source);
    if (!source) return false;
    const std::string treeOpen = marker::TreeOpen(r.app);
    const std::optional<int> t1 = FindLineFromStart(*source, treeOpen);
    if (!t1) return report.PaneSpaced(r.source, treeOpen);
    // The search goes on from the end of the opening marker's line, where the previous search left
    // the caret.
    const std::optional<int> t2 = FindLineForward(*source, marker::kTreeClose);
    if (!t2) return report.PaneSpaced(r.source, marker::kTreeClose);

    const Region tree{*t1, *t2};
    const std::string prefix = TreeRowPrefix(r.app, r.parent);
    const std::vector<std::string> rows = CompactedInnerLines(*source, tree);
    // The rest begins after the comma that follows the prefix, so "A,B)" qualifies and "B)" does
    // not: one more comma must stand before the last field.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const std::string &text) {
        const std::optional<std::string_view> rest = RowRestAtStart(text, prefix);
        return rest && ClosesAtEnd(*rest) && rest->find(',') != std::string_view::npos;
    });
    if (row == rows.end()) return report.BoxSpaced(r.source, prefix + ",");

    const int line = tree.open + 1 + static_cast<int>(row - rows.begin());
    // Matching used the compacted row, but the edit starts from the original text to keep its
    // indentation and spacing. With D as the new default, "  X(A, B, C)" becomes "  X(A, B,D)".
    const std::string whole = WholeLineText(*source, line);
    return ReplaceWholeLine(*source, line, whole.substr(0, whole.rfind(',')) + "," + r.newDefault + ")");
}

} // namespace velmora::lumbrix::generator
