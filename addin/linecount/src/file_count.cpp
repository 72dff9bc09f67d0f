#include "lumbrix/linecount/file_count.h"

#include "bounded_read.h"
#include "lumbrix/classifier/line_classifier.h"

namespace velmora::lumbrix::linecount {
namespace {

// Cuts the bytes into lines at "\n" as they come, however the pieces fall, and classifies each.
// A carriage return before the "\n" is left on the line; the classifier ignores it.
class LineSplitter {
  public:
    void Take(std::string_view piece) {
        for (;;) {
            const std::size_t end = piece.find('\n');
            if (end == std::string_view::npos) {
                partial_ += piece;
                return;
            }
            partial_ += piece.substr(0, end);
            Classify();
            piece.remove_prefix(end + 1);
        }
    }

    // The last line, when the file does not end with a line end.
    LineFigures Finish() {
        if (!partial_.empty()) Classify();
        return LineFigures::FromCounts(counts_);
    }

  private:
    void Classify() {
        classifier::ClassifyLine(partial_, state_, &counts_, nullptr);
        partial_.clear();
    }

    std::string partial_;
    classifier::CommentState state_ = classifier::CommentState::Normal;
    classifier::LineCounts counts_;
};

} // namespace

FileCount CountFile(const std::string &path, const std::atomic<bool> *stop) {
    LineSplitter lines;
    FileCount count;
    const ReadOutcome outcome = ReadInPieces(
        path,
        [&](std::string_view piece) {
            if (stop && stop->load(std::memory_order_relaxed)) return false;
            lines.Take(piece);
            return true;
        },
        count.reason);
    switch (outcome) {
    case ReadOutcome::Done:
        count.figures = lines.Finish();
        break;
    case ReadOutcome::Stopped:
        count.outcome = FileCount::Outcome::Stopped;
        break;
    case ReadOutcome::Failed:
        count.outcome = FileCount::Outcome::NotCounted;
        break;
    }
    return count;
}

LineFigures CountText(std::string_view text) {
    LineSplitter lines;
    lines.Take(text);
    return lines.Finish();
}

} // namespace velmora::lumbrix::linecount
