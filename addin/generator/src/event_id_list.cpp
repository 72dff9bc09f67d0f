// The event identifier list: comment rules, block comments, the split into names. An unclosed "/*"
// drops the rest of the list's text.
#include "lumbrix/generator/event_id_list.h"

#include "lumbrix/generator/compacted_text.h"
#include "lumbrix/generator/source_format.h"

namespace velmora::lumbrix::generator {

namespace {

bool EndsWithBackslash(std::string_view line) {
    return !line.empty() && line.back() == '\\';
}

} // namespace

// Lines are joined without a separator. A comment line that ends in a backslash carries the
// comment on to the next line: "A,", "B,//x\", "C,", "D" gather to "A,B,D", because "C," still
// belongs to the comment.
void EventIdTextGatherer::AddLine(std::string_view line) {
    if (inLineComment_) {
        inLineComment_ = EndsWithBackslash(line);
        return;
    }
    const size_t comment = line.find("//");
    if (comment == std::string_view::npos) {
        // Outside a comment the backslash only joins two lines, so it is dropped from the text.
        text_ += EndsWithBackslash(line) ? line.substr(0, line.size() - 1) : line;
        return;
    }
    text_ += line.substr(0, comment);
    inLineComment_ = EndsWithBackslash(line);
}

std::string WithoutBlockComments(std::string_view text) {
    std::string result(text);
    for (size_t open = result.find("/*"); open != std::string::npos; open = result.find("/*")) {
        const size_t close = result.find("*/", open + 2);
        if (close == std::string::npos) {
            result.erase(open);
            break;
        }
        result.erase(open, close + 2 - open);
    }
    return result;
}

// Block comments go before the split, so that commas inside them separate nothing. "A=1, B,,C,"
// gives A, B and C: values are cut at the "=" and empty pieces, such as the one after a trailing
// comma, are dropped.
std::vector<std::string> EventIdsOfGatheredText(std::string_view gathered) {
    const std::string text = WithoutBlockComments(gathered);
    std::vector<std::string> ids;
    size_t start = 0;
    // The last piece ends at the text's size, which sets start one past it and ends the loop.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string_view piece = Trimmed(std::string_view(text).substr(start, comma - start));
        if (const size_t equals = piece.find('='); equals != std::string_view::npos)
            piece = TrimmedRight(piece.substr(0, equals));
        if (!piece.empty()) ids.emplace_back(piece);
        start = comma + 1;
    }
    return ids;
}

// Gives a list only when a line equal to the opening marker is followed by one equal to the
// closing marker, both compared after trimming. A closing marker that comes first, or a file that
// ends without one, gives no list, which differs from an empty list.
std::optional<std::vector<std::string>> EventIdsOfFile(std::istream &file) {
    EventIdTextGatherer gatherer;
    bool inRegion = false;
    std::string raw;
    while (std::getline(file, raw)) {
        const std::string_view line = Trimmed(raw);
        if (line.empty()) continue;
        if (line == marker::kEventIdClose) {
            if (!inRegion) return std::nullopt;
            gatherer.AddLine(line);
            return EventIdsOfGatheredText(gatherer.Text());
        }
        if (inRegion)
            gatherer.AddLine(line);
        else
            inRegion = line == marker::kEventIdOpen;
    }
    return std::nullopt;
}

} // namespace velmora::lumbrix::generator
