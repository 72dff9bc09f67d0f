// The rest of a line that the declaration parser consumes. The parser only ever drops text
// from the front or blanks from the back, so the rest is a window into one buffer; searches
// remember where they found (or did not find) a character, so a line of any length is worked
// through in time proportional to its length rather than to its length squared.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::ramulo {

class LineCursor {
  public:
    static constexpr std::size_t npos = std::string_view::npos;

    explicit LineCursor(std::string_view text) : buffer_(text), end_(buffer_.size()) {}

    std::string_view view() const { return std::string_view(buffer_).substr(pos_, end_ - pos_); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return pos_ == end_; }
    char front() const { return buffer_[pos_]; }
    bool startsWith(std::string_view text) const { return view().starts_with(text); }
    std::string_view prefix(std::size_t length) const { return view().substr(0, length); }
    // Where the rest starts and ends in the buffer, and a span of the buffer: the buffer only
    // changes on assign() and when CountBraces blanks out a brace inside a literal.
    std::size_t restBegin() const { return pos_; }
    std::size_t restEnd() const { return end_; }
    std::string_view span(std::size_t begin, std::size_t end) const {
        return std::string_view(buffer_).substr(begin, end - begin);
    }

    // Offset of the first c (or of the first "::") in the rest; npos when there is none.
    std::size_t find(char c);
    std::size_t findDoubleColon();

    void drop(std::size_t count); // the first count characters of the rest
    void trimFront();
    void trimBack();
    void trim() {
        trimFront();
        trimBack();
    }
    // The rest becomes text.
    void assign(std::string text);

    // Adjusts depth by the braces of the rest that lie outside string and character literals;
    // stops when depth reaches 0 and leaves what follows in place. Braces inside literals are
    // blanked out. When a brace was counted, the rest is trimmed at both ends.
    void CountBraces(int &depth);

  private:
    static int slotOf(char c);
    void forgetSearches();

    std::string buffer_;
    std::size_t pos_ = 0;
    std::size_t end_;
    // Per searched character (and "::"): the absolute position found from some earlier start,
    // npos for none found, or kUnknown.
    static constexpr std::size_t kUnknown = npos - 1;
    std::array<std::size_t, 7> found_ = {kUnknown, kUnknown, kUnknown, kUnknown,
                                         kUnknown, kUnknown, kUnknown};
};

} // namespace velmora::ramulo
