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

    std::string_view View() const { return std::string_view(buffer_).substr(pos_, end_ - pos_); }
    std::string Str() const { return std::string(View()); }
    bool empty() const { return pos_ == end_; }
    char Front() const { return buffer_[pos_]; }
    bool StartsWith(std::string_view text) const { return View().starts_with(text); }
    std::string_view Prefix(std::size_t length) const { return View().substr(0, length); }
    // Where the rest starts and ends in the buffer, and a span of the buffer: the buffer only
    // changes on Assign() and when CountBraces blanks out a brace inside a literal.
    std::size_t RestBegin() const { return pos_; }
    std::size_t RestEnd() const { return end_; }
    std::string_view Span(std::size_t begin, std::size_t end) const {
        return std::string_view(buffer_).substr(begin, end - begin);
    }

    // Offset of the first c (or of the first "::") in the rest; npos when there is none.
    std::size_t Find(char c);
    std::size_t FindDoubleColon();

    void Drop(std::size_t count); // the first count characters of the rest
    void TrimFront();
    void TrimBack();
    void Trim() {
        TrimFront();
        TrimBack();
    }
    // The rest becomes text.
    void Assign(std::string text);

    // Adjusts depth by the braces of the rest that lie outside string and character literals;
    // stops when depth reaches 0 and leaves what follows in place. Braces inside literals are
    // blanked out. When a brace was counted, the rest is trimmed at both ends.
    void CountBraces(int &depth);

  private:
    static int SlotOf(char c);
    void ForgetSearches();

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
