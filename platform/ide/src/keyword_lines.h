#pragma once
// The line structure that solution and project files share: one entry per line, a keyword and
// its value ("file src/main.c"); blank lines and lines starting with "#" are skipped; leading
// blanks (the indentation of folders) carry no meaning.

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ide {

struct KeywordLine {
    int number;          // from 1
    std::string keyword; // the first word
    std::string value;   // the rest, without surrounding blanks
};

std::vector<KeywordLine> KeywordLines(const QString &text);

// Whether a name or path can be written as a value and read back the same: not empty, no line
// break, no blank at either end. Anything else would change the file's lines.
bool IsStorableValue(std::string_view value);

} // namespace velmora::ide
