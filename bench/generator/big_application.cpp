#include "big_application.h"

#include <algorithm>
#include <vector>

#include "velmora/generator/source_format.h"

namespace velmora::lumbrix::generator::bench {

namespace {

std::string stateName(int i) {
    return "S" + std::to_string(i);
}

std::string insertBefore(std::string text, const std::string &marker, const std::string &lines) {
    const size_t at = text.rfind('\n', text.find(marker)) + 1;
    return text.insert(at, lines);
}

} // namespace

ApplicationFiles bigApplication(int states) {
    const std::string app = "Big";
    std::string header = headerFileText(app, "BigEntry", "NULL");
    std::string source = sourceFileText(app, "BigEntry", "NULL");

    std::string declarations, handlerDeclarations, blocks, rows, bodies;
    for (int i = 1; i <= states; ++i) {
        const std::string s = stateName(i);
        // Groups of ten: S1 at the top, S2 to S4 a chain below it, S5 to S10 directly below S1.
        const int offset = (i - 1) % 10, group = i - offset;
        const std::string parent = offset == 0 ? "0" : stateName(offset <= 3 ? i - 1 : group);
        const std::string entry = s + "Entry", exit = s + "Exit", action = s + "Act";
        declarations += "\t" + stateDeclareLine(s) + "\n";
        rows += "\t" + treeRow(app, s, parent) + "\n";
        for (const std::string &f : {entry, exit, action}) {
            handlerDeclarations += functionDeclaration(f);
            bodies += appendedFunctionBody(f);
        }
        blocks += stateDefinitionBlock(app, s, entry, exit) + std::string(kEndStateDef) + "\n";
        const std::string next = stateName(i % states + 1);
        blocks.insert(blocks.rfind(marker::kStateDefClose),
                      "\t" + handlerLine("EV_GO", action, next) + "\n\t" +
                          handlerLine("EV_STAY", "NULL", "SME_INTERNAL_TRAN") + "\n");
    }
    header = insertBefore(header, "\tSME_MAX_STATE(" + app + ")", declarations);
    header = insertBefore(header, std::string(marker::kHandlerClose), handlerDeclarations);
    source = insertBefore(source, std::string(marker::kSeparator), blocks.substr(1) + "\n");
    source = insertBefore(source, std::string(marker::kTreeClose), rows);
    source += bodies;
    return {header, source, static_cast<int>(std::count(source.begin(), source.end(), '\n')) + 1};
}

} // namespace velmora::lumbrix::generator::bench
