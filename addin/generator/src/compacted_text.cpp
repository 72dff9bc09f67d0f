#include "velmora/generator/compacted_text.h"

#include <algorithm>
#include <cctype>

namespace velmora::lumbrix::generator {

namespace {

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string_view trimmedLeft(std::string_view text) {
    size_t first = 0;
    while (first < text.size() && isSpace(text[first]))
        ++first;
    return text.substr(first);
}

std::string_view trimmedRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && isSpace(text[end - 1]))
        --end;
    return text.substr(0, end);
}

std::string_view trimmed(std::string_view text) {
    return trimmedRight(trimmedLeft(text));
}

std::string compacted(std::string_view line) {
    std::string result;
    for (char c : trimmed(line))
        if (c != ' ' && c != '\t') result += c;
    return result;
}

bool isBlank(std::string_view line) {
    return compacted(line).empty();
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

std::string upperCased(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), asciiUpper);
    return result;
}

int characterCount(std::string_view text) {
    int count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

} // namespace velmora::lumbrix::generator
