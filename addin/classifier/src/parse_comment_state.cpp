// The classifier's answer to the control's ParseCommentState request, in the wire form. A comment
// state that is none of the four values is refused (answer 0, the counters untouched).
#include "lumbrix/classifier/parse_comment_state.h"

#include <string>

#include "lumbrix/classifier/line_classifier.h"

namespace velmora::lumbrix::classifier {
namespace {

bool IsKnownState(std::uint16_t value) {
    return value <= static_cast<std::uint16_t>(CommentState::InContinuedCode);
}

} // namespace

ParseCommentStateAnswer AnswerParseCommentState(std::string_view line, std::uint16_t commentState,
                                                std::uint32_t *countResults, std::uint32_t *funcPosLine) {
    ParseCommentStateAnswer answer{0, countResults, funcPosLine};
    if (!IsKnownState(commentState)) return answer;

    std::string text(line);
    auto state = static_cast<CommentState>(commentState);
    if (!countResults) {
        answer.isOk = ClassifyLine(text, state, nullptr, funcPosLine) ? 1 : 0;
        return answer;
    }
    LineCounts counts{countResults[0], countResults[1], countResults[2], countResults[3]};
    answer.isOk = ClassifyLine(text, state, &counts, nullptr) ? 1 : 0;
    countResults[0] = counts.code;
    countResults[1] = counts.comment;
    countResults[2] = counts.mixed;
    countResults[3] = counts.blank;
    return answer;
}

} // namespace velmora::lumbrix::classifier
