/*
 * Reads the text of a solution file into a SolutionFileData and writes one back in the same line
 * format. Parsing checks the header first, then takes each further line as an entry or as the
 * start-up project, and stops at the first fault with a FileError carrying that line's number.
 */
#include "solution_file.h"

#include "ide/file_error.h"
#include "keyword_lines.h"
#include "paths.h"

namespace velmora::ide {

SolutionFileData ParseSolutionFile(const std::string &fileName, const QString &text) {
    const std::vector<KeywordLine> lines = KeywordLines(text);
    // The header arrives split into keyword and value, so it is joined again to compare it:
    // "velmora" + " " + "solution 1".
    if (lines.empty() || lines.front().keyword + " " + lines.front().value != kSolutionHeader) {
        throw FileError(fileName, lines.empty() ? 1 : lines.front().number,
                        std::string("not a solution file: the first line must be \"") + kSolutionHeader +
                            "\"");
    }
    SolutionFileData data;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const KeywordLine &line = lines[i];
        if (line.keyword != "project" && line.keyword != "folder" && line.keyword != "startup") {
            throw FileError(fileName, line.number, "unknown keyword \"" + line.keyword + "\"");
        }
        if (line.value.empty())
            throw FileError(fileName, line.number, "\"" + line.keyword + "\" needs a value");
        if (line.keyword == "startup") {
            // startupLine doubles as the "already seen" mark: 0 means no start-up line so far.
            if (data.startupLine) {
                throw FileError(fileName, line.number,
                                "a second start-up project (the first is on line " +
                                    std::to_string(data.startupLine) + ")");
            }
            data.startup = line.value;
            data.startupLine = line.number;
        } else {
            data.entries.push_back({line.keyword == "folder", line.value, line.number});
        }
    }
    return data;
}

QString FormatSolutionFile(const SolutionFileData &data) {
    QString out = QStringLiteral("# Velmora solution\n") + kSolutionHeader + "\n";
    for (const SolutionEntry &entry : data.entries) {
        out += QString::fromLatin1(entry.folder ? "folder " : "project ") + NameText(entry.text) + "\n";
    }
    // No line is written for an empty start-up project, because the parser rejects a keyword
    // without a value.
    if (!data.startup.empty()) out += "startup " + NameText(data.startup) + "\n";
    return out;
}

} // namespace velmora::ide
