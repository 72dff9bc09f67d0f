/*
 * Trims, compacts and uppercases text and counts its characters. Trimming returns views into the
 * caller's text, which must outlive them, while compacting and uppercasing build new strings.
 * Compacting trims first, then drops the spaces and tabs inside, and a line is blank when nothing
 * is left after that.
 */
#include "lumbrix/generator/compacted_text.h"

#include <algorithm>
#include <cctype>

namespace velmora::lumbrix::generator {

namespace {

bool IsSpace(char c) {
    // The cast matters for bytes above 127: a negative char passed to isspace is undefined
    // behaviour.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string_view TrimmedLeft(std::string_view text) {
    size_t first = 0;
    while (first < text.size() && IsSpace(text[first]))
        ++first;
    return text.substr(first);
}

std::string_view TrimmedRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1]))
        --end;
    return text.substr(0, end);
}

std::string_view Trimmed(std::string_view text) {
    return TrimmedRight(TrimmedLeft(text));
}

std::string Compacted(std::string_view line) {
    std::string result;
    for (char c : Trimmed(line))
        if (c != ' ' && c != '\t') result += c;
    return result;
}

bool IsBlank(std::string_view line) {
    return Compacted(line).empty();
}

std::string UpperCased(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), AsciiUpper);
    return result;
}

int CharacterCount(std::string_view text) {
    int count = 0;
    // UTF-8 continuation bytes look like 10xxxxxx and are skipped, so a two-byte letter counts
    // once.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

} // namespace velmora::lumbrix::generator
