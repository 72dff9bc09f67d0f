// Reading the event identifiers of an event identifier list file: the enumerators between its
// two markers, with comments, initializers and line continuations taken out.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::lumbrix::generator {

// Collects the lines of the region by the comment rules: "//" comments are dropped (a trailing
// backslash continues them to the next line) and a trailing backslash joins a code line with
// the next one.
class EventIdTextGatherer {
  public:
    void AddLine(std::string_view line);
    const std::string &Text() const { return text_; }

  private:
    std::string text_;
    bool inLineComment_ = false;
};

// Removes every "/* ... */" comment; an unclosed "/*" drops the rest of the text.
std::string WithoutBlockComments(std::string_view text);

// Comments cut out, split at commas, initializers dropped, empty pieces skipped.
std::vector<std::string> EventIdsOfGatheredText(std::string_view gathered);

// The file on disk: lines trimmed, the region found by whole-line markers. Nothing when the
// region is missing or unterminated.
std::optional<std::vector<std::string>> EventIdsOfFile(std::istream &file);

} // namespace velmora::lumbrix::generator
