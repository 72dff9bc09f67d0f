/*
 * Compares a text with its golden file byte by byte, line endings included, and describes the
 * first difference by quoting that line from both.
 */
#include "golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace velmora::lumbrix::generator::testing {

std::string DifferenceFromGolden(const std::string &goldenName, const std::string &text) {
    const std::string path = std::string(VELMORA_GOLDEN_DIR) + "/" + goldenName;
    if (const char *update = std::getenv("VELMORA_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << text;
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return "golden file " + goldenName + " is missing";
    std::ostringstream golden;
    golden << in.rdbuf();
    const std::string expected = golden.str();
    if (expected == text) return {};
    size_t at = 0, line = 1;
    // Stops at the first differing byte or at the end of the shorter text, counting the line
    // breaks passed.
    while (at < expected.size() && at < text.size() && expected[at] == text[at])
        line += expected[at++] == '\n';
    auto lineAt = [](const std::string &s, size_t pos) {
        // Searches from pos - 1, because a line break at pos itself still belongs to the line it
        // ends. For "ab\ncd" and pos 4 this finds index 2 and returns "cd".
        const size_t start = s.rfind('\n', pos == 0 ? 0 : pos - 1);
        const size_t from = start == std::string::npos || pos == 0 ? 0 : start + 1;
        return s.substr(from, s.find('\n', from) - from);
    };
    return goldenName + " differs at line " + std::to_string(line) + ":\n  golden: " + lineAt(expected, at) +
           "\n  actual: " + lineAt(text, at);
}

} // namespace velmora::lumbrix::generator::testing
