// The line classifier: what a line holds (code, comment, both, blank) and the comment state it
// leaves for the next line, in counting mode and in strip mode.
//
// - A carriage return left at the end of a line (a CR LF file read without text mode) is dropped,
//   so the backslash test sees the same line as on a text-mode read.
// - Taking back a continued line's code count never goes below 0.
#include "lumbrix/classifier/line_classifier.h"
#include "vbase/lines.h"

#include <string_view>

namespace velmora::lumbrix::classifier {
namespace {

constexpr std::string_view kBlanks = " \t\v\f\r\n";

// Drops the leading blanks of `text`; returns how many were dropped.
std::size_t TrimLeading(std::string &text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    const std::size_t dropped = first == std::string::npos ? text.size() : first;
    text.erase(0, dropped);
    return dropped;
}

void TrimBoth(std::string &text) {
    TrimLeading(text);
    const std::size_t last = text.find_last_not_of(kBlanks);
    text.erase(last == std::string::npos ? 0 : last + 1);
}

// One call's walk through a line: the remaining text, the code collected so far and what has
// been counted for this line already, so that a line is never counted twice as the same kind.
class LineWalk {
  public:
    LineWalk(std::string work, CommentState &state, LineCounts *counts)
        : work_(std::move(work)), state_(state), counts_(counts) {}

    // Runs the states until the line is used up; returns whether the code continues.
    bool Run(std::string &code) {
        bool more = true;
        while (more) {
            switch (state_) {
            case CommentState::Normal:
                more = InNormalText();
                break;
            case CommentState::InBlockComment:
                more = InBlockComment();
                break;
            case CommentState::InContinuedLineComment:
                more = InContinuedLineComment();
                break;
            case CommentState::InContinuedCode:
                more = InContinuedCode();
                break;
            default:
                more = false;
                break; // not a state of ours: nothing to classify
            }
        }
        code = std::move(code_);
        return continues_;
    }

  private:
    enum class Counted { Nothing, Comment, Mixed };

    bool InNormalText() {
        if (work_.empty()) return false;
        const std::size_t lineComment = work_.find("//");
        const std::size_t blockComment = work_.find("/*");
        if (lineComment == std::string::npos && blockComment == std::string::npos) {
            TakeCode();
            return false;
        }
        if (lineComment == 0 || blockComment == 0) {
            CountComment();
        } else {
            CountMixed();
        }
        if (lineComment < blockComment) { // npos is larger than any position
            state_ = CommentState::InContinuedLineComment;
            code_ += std::string_view(work_).substr(0, lineComment);
            return true;
        }
        state_ = CommentState::InBlockComment;
        code_ += std::string_view(work_).substr(0, blockComment);
        work_.erase(0, blockComment + 2);
        TrimLeading(work_);
        return true;
    }

    // The rest of the line is code without comment markers.
    void TakeCode() {
        std::string_view code = work_;
        if (code.back() == '\\') {
            continues_ = true;
            state_ = CommentState::InContinuedCode;
            code.remove_suffix(1);
        }
        code_ += code;
        if (counts_ && counted_ != Counted::Mixed) ++counts_->code;
    }

    bool InBlockComment() {
        if (work_.empty()) return false;
        CountComment();
        const std::size_t end = work_.find("*/");
        if (end == std::string::npos) return false;
        state_ = CommentState::Normal;
        work_.erase(0, end + 2);
        // The blanks after the comment stay as spaces, so that the code on both sides of it
        // does not run together.
        code_.append(TrimLeading(work_), ' ');
        return true;
    }

    bool InContinuedLineComment() {
        if (counts_ && counted_ == Counted::Nothing) ++counts_->comment;
        if (work_.back() != '\\') state_ = CommentState::Normal;
        return false;
    }

    // This line belongs to the code line that the previous one began and counted; take back
    // that count (never below zero, for a caller that starts a file in this state).
    bool InContinuedCode() {
        if (counts_ && counts_->code > 0) --counts_->code;
        state_ = CommentState::Normal;
        return true;
    }

    void CountComment() {
        if (!counts_ || counted_ != Counted::Nothing) return;
        ++counts_->comment;
        counted_ = Counted::Comment;
    }

    // Code stands before a comment marker: the line is code, comment and mixed at once.
    void CountMixed() {
        if (!counts_ || counted_ == Counted::Mixed) return;
        if (counted_ == Counted::Comment) --counts_->comment;
        ++counts_->code;
        ++counts_->comment;
        ++counts_->mixed;
        counted_ = Counted::Mixed;
    }

    std::string work_;
    std::string code_;
    CommentState &state_;
    LineCounts *counts_;
    Counted counted_ = Counted::Nothing;
    bool continues_ = false;
};

} // namespace

bool ClassifyLine(std::string &line, CommentState &state, LineCounts *counts, std::uint32_t *lineCounter) {
    std::string work = std::move(line);
    line.clear();
    work.resize(vbase::WithoutCarriageReturn(work).size());
    TrimLeading(work);
    if (!counts && lineCounter) ++*lineCounter;
    if (work.empty()) {
        // The state is kept: an empty line inside a block comment is still a blank line.
        if (counts) ++counts->blank;
        return false;
    }
    const bool continues = LineWalk(std::move(work), state, counts).Run(line);
    TrimBoth(line);
    return continues;
}

bool CountLine(std::string line, CommentState &state, LineCounts &counts) {
    return ClassifyLine(line, state, &counts, nullptr);
}

bool StripLine(std::string &line, CommentState &state, std::uint32_t &lineCounter) {
    return ClassifyLine(line, state, nullptr, &lineCounter);
}

} // namespace velmora::lumbrix::classifier
