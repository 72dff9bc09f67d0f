#include "line_cursor.h"

namespace velmora::ramulo {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

int LineCursor::SlotOf(char c) {
    switch (c) {
    case '(':
        return 0;
    case ')':
        return 1;
    case ';':
        return 2;
    case '{':
        return 3;
    case '}':
        return 4;
    case ':':
        return 5;
    default:
        return -1;
    }
}

void LineCursor::ForgetSearches() {
    found_.fill(kUnknown);
}

std::size_t LineCursor::Find(char c) {
    int slot = SlotOf(c);
    if (slot < 0) {
        std::size_t at = View().find(c);
        return at;
    }
    std::size_t &found = found_[slot];
    // A position found from an earlier start stays right while it lies in the rest; "none found"
    // stays right for good, as the rest only shrinks.
    if (found == kUnknown || (found != npos && found < pos_)) {
        std::size_t at = std::string_view(buffer_).substr(0, end_).find(c, pos_);
        found = at;
    }
    if (found == npos || found >= end_) return npos;
    return found - pos_;
}

std::size_t LineCursor::FindDoubleColon() {
    std::size_t &found = found_[6];
    if (found == kUnknown || (found != npos && found < pos_))
        found = std::string_view(buffer_).substr(0, end_).find("::", pos_);
    if (found == npos || found + 1 >= end_) return npos;
    return found - pos_;
}

void LineCursor::Drop(std::size_t count) {
    pos_ += std::min(count, end_ - pos_);
}

void LineCursor::TrimFront() {
    while (pos_ < end_ && IsBlank(buffer_[pos_]))
        ++pos_;
}

void LineCursor::TrimBack() {
    while (end_ > pos_ && IsBlank(buffer_[end_ - 1]))
        --end_;
}

void LineCursor::Assign(std::string text) {
    buffer_ = std::move(text);
    pos_ = 0;
    end_ = buffer_.size();
    ForgetSearches();
}

// A brace lies inside a literal when single quotes enclose it, or when the text in front of it
// (from the start of the rest as it stood after the last counted brace) holds an odd number of
// double quotes, not counting one that follows a backslash.
void LineCursor::CountBraces(int &depth) {
    std::size_t start = pos_;
    std::size_t quotes = 0;
    for (std::size_t i = pos_; i < end_; ++i) {
        char c = buffer_[i];
        if (c == '"') {
            if (i == start || buffer_[i - 1] != '\\') ++quotes;
            continue;
        }
        if (c != '{' && c != '}') continue;
        bool singleQuoted = i > start && i + 1 < end_ && buffer_[i - 1] == '\'' && buffer_[i + 1] == '\'';
        if (singleQuoted || quotes % 2 == 1) {
            buffer_[i] = ' ';
            found_[SlotOf(c)] = kUnknown;
            continue;
        }
        depth += c == '{' ? 1 : -1;
        pos_ = i + 1;
        Trim();
        if (empty() || (c == '}' && depth == 0)) return;
        start = pos_;
        quotes = 0;
        i = pos_ - 1;
    }
}

} // namespace velmora::ramulo
