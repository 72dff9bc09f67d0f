/*
 * Builds in memory the header and source text of a state machine application with a chosen number
 * of states. One loop gathers each kind of text in its own string, and the strings are then
 * spliced into the two skeleton files in front of marker lines.
 */
#include "big_application.h"

#include <algorithm>
#include <vector>

#include "lumbrix/generator/source_format.h"

namespace velmora::lumbrix::generator::bench {

namespace {

std::string StateName(int i) {
    return "S" + std::to_string(i);
}

// Inserts at the start of the line that holds the marker, so its indentation stays with it. On the
// first line rfind gives npos, and adding 1 wraps to position 0.
std::string InsertBefore(std::string text, const std::string &marker, const std::string &lines) {
    const size_t at = text.rfind('\n', text.find(marker)) + 1;
    return text.insert(at, lines);
}

} // namespace

ApplicationFiles BigApplication(int states) {
    const std::string app = "Big";
    std::string header = HeaderFileText(app, "BigEntry", "NULL");
    std::string source = SourceFileText(app, "BigEntry", "NULL");

    std::string declarations, handlerDeclarations, blocks, rows, bodies;
    for (int i = 1; i <= states; ++i) {
        const std::string s = StateName(i);
        // Groups of ten: S1 at the top, S2 to S4 a chain below it, S5 to S10 directly below S1.
        const int offset = (i - 1) % 10, group = i - offset;
        // S13 (offset 2, group 11) hangs below S12, while S17 (offset 6) hangs directly below S11.
        const std::string parent = offset == 0 ? "0" : StateName(offset <= 3 ? i - 1 : group);
        const std::string entry = s + "Entry", exit = s + "Exit", action = s + "Act";
        declarations += "\t" + StateDeclareLine(s) + "\n";
        rows += "\t" + TreeRow(app, s, parent) + "\n";
        for (const std::string &f : {entry, exit, action}) {
            handlerDeclarations += FunctionDeclaration(f);
            bodies += AppendedFunctionBody(f);
        }
        blocks += StateDefinitionBlock(app, s, entry, exit) + std::string(kEndStateDef) + "\n";
        // The targets form a ring: the last state leads back to S1.
        const std::string next = StateName(i % states + 1);
        // Searching from the end finds the block just appended, as earlier blocks carry the same
        // closing marker.
        blocks.insert(blocks.rfind(marker::kStateDefClose),
                      "\t" + HandlerLineText("EV_GO", action, next) + "\n\t" +
                          HandlerLineText("EV_STAY", "NULL", "SME_INTERNAL_TRAN") + "\n");
    }
    header = InsertBefore(header, "\tSME_MAX_STATE(" + app + ")", declarations);
    header = InsertBefore(header, std::string(marker::kHandlerClose), handlerDeclarations);
    // Needs at least one state: substr(1) throws on an empty string.
    source = InsertBefore(source, std::string(marker::kSeparator), blocks.substr(1) + "\n");
    source = InsertBefore(source, std::string(marker::kTreeClose), rows);
    source += bodies;
    return {header, source, static_cast<int>(std::count(source.begin(), source.end(), '\n')) + 1};
}

} // namespace velmora::lumbrix::generator::bench
