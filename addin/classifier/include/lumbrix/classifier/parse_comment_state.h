// The add-in's answer to the tree control's ParseCommentState request, in its wire form: the
// control passes a line, a comment state (16-bit on the wire) and two addresses of its own
// memory, an array of four 32-bit counters (null for strip mode) and one 32-bit line counter;
// both are updated in place and handed back with the answer.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmora::lumbrix::classifier {

// The three values of SetParseCommentState.
struct ParseCommentStateAnswer {
    std::int32_t isOk = 0; // 1: the line's code continues on the next line
    std::uint32_t *countResults = nullptr;
    std::uint32_t *funcPosLine = nullptr;
};

// Classifies `line` starting in `commentState`. With `countResults` (four counters: code, comment,
// mixed, blank) the line is counted; without, it is stripped and `*funcPosLine` advanced by one.
// A comment state that is none of the four known values is refused: the answer is 0 and neither
// counter is touched. The addresses are answered as they came.
ParseCommentStateAnswer AnswerParseCommentState(std::string_view line, std::uint16_t commentState,
                                                std::uint32_t *countResults, std::uint32_t *funcPosLine);

} // namespace velmora::lumbrix::classifier
