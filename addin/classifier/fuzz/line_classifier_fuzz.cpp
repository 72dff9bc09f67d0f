// Feeds arbitrary text through the line classifier in both modes, carrying the comment state
// from line to line as its callers do, and checks the invariants every caller relies on.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lumbrix/classifier/line_classifier.h"
#include "lumbrix/classifier/parse_comment_state.h"

using namespace velmora::lumbrix::classifier;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    CommentState countState = CommentState::Normal;
    CommentState stripState = CommentState::Normal;
    LineCounts counts;
    std::uint32_t lineCounter = 0;
    std::uint32_t lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++lines;

        const bool counted = CountLine(std::string(line), countState, counts);
        std::string code(line);
        const bool stripped = StripLine(code, stripState, lineCounter);
        // Both modes walk the line the same way.
        if (counted != stripped || countState != stripState) std::abort();
        if (code.size() > line.size()) std::abort();
        if (static_cast<std::uint8_t>(countState) > 3) std::abort();

        std::uint16_t wireState = line.empty() ? 0 : static_cast<std::uint8_t>(line[0]) % 6;
        std::uint32_t wireCounters[4] = {};
        AnswerParseCommentState(line, wireState, wireCounters, nullptr);
        AnswerParseCommentState(line, wireState, nullptr, nullptr);
        start = end + 1;
    }
    if (lineCounter != lines) std::abort();
    // A mixed line is also a comment line, and no line adds more than two to the code, comment
    // and blank counters together (a block comment followed by code).
    if (counts.mixed > counts.comment) std::abort();
    if (counts.code + counts.comment - counts.mixed + counts.blank > 2 * lines) std::abort();
    return 0;
}
