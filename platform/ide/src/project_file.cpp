/*
 * Reads the line-based text of a project file into a ProjectFileData tree and writes such a tree
 * back as text. Parsing checks the header, then handles one keyword line at a time, keeping the
 * open folders on a stack until their "end"; the first fault throws FileError. Formatting walks
 * the tree recursively and writes the same keywords. Paths pass through as written; making them
 * absolute or relative is the caller's job.
 */
#include "project_file.h"

#include "ide/file_error.h"
#include "keyword_lines.h"
#include "paths.h"

namespace velmora::ide {
namespace {

void RequireHeader(const std::string &fileName, const std::vector<KeywordLine> &lines) {
    if (lines.empty() || lines.front().keyword + " " + lines.front().value != kProjectHeader) {
        throw FileError(fileName, lines.empty() ? 1 : lines.front().number,
                        std::string("not a project file: the first line must be \"") + kProjectHeader + "\"");
    }
}

void FormatNodes(const std::vector<ProjectNode> &nodes, int depth, QString &out) {
    const QString indent(depth * 4, QLatin1Char(' '));
    for (const ProjectNode &node : nodes) {
        if (node.folder) {
            out += indent + "folder " + NameText(node.text) + "\n";
            // The children are indented four blanks more than their folder, and the "end" below
            // returns to the folder's own depth.
            FormatNodes(node.children, depth + 1, out);
            out += indent + "end\n";
        } else {
            out += indent + "file " + NameText(node.text) + "\n";
        }
    }
}

} // namespace

ProjectFileData ParseProjectFile(const std::string &fileName, const QString &text) {
    const std::vector<KeywordLine> lines = KeywordLines(text);
    RequireHeader(fileName, lines);
    ProjectFileData data;
    // Each of these holds the line where its keyword was seen, and 0 means not yet. That is enough
    // to reject a second one and name the first.
    int nameLine = 0;
    int programLine = 0;
    int argumentsLine = 0;
    // The folders open at this point, innermost last; their items go into the innermost.
    std::vector<ProjectNode> openFolders;
    // Looked up anew for each item, because opening or closing a folder changes which list is the
    // innermost.
    auto itemsHere = [&]() -> std::vector<ProjectNode> & {
        return openFolders.empty() ? data.items : openFolders.back().children;
    };

    // Starts at 1 because RequireHeader has already dealt with the header line.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const KeywordLine &line = lines[i];
        const bool needsValue = line.keyword == "name" || line.keyword == "file" ||
                                line.keyword == "folder" || line.keyword == "program" ||
                                line.keyword == "arguments";
        if (needsValue && line.value.empty()) {
            throw FileError(fileName, line.number, "\"" + line.keyword + "\" needs a value");
        }
        if (line.keyword == "name") {
            if (nameLine) {
                throw FileError(fileName, line.number,
                                "a second project name (the first is on line " + std::to_string(nameLine) +
                                    ")");
            }
            data.name = line.value;
            nameLine = line.number;
        } else if (line.keyword == "program" || line.keyword == "arguments") {
            int &seen = line.keyword == "program" ? programLine : argumentsLine;
            if (seen) {
                throw FileError(fileName, line.number,
                                "a second \"" + line.keyword + "\" line (the first is on line " +
                                    std::to_string(seen) + ")");
            }
            seen = line.number;
            (line.keyword == "program" ? data.program : data.arguments) = line.value;
        } else if (line.keyword == "file") {
            itemsHere().push_back({false, line.value, line.number, {}});
        } else if (line.keyword == "folder") {
            // The folder waits on the stack and joins its parent only at its "end", when its
            // children are complete.
            openFolders.push_back({true, line.value, line.number, {}});
        } else if (line.keyword == "end") {
            if (openFolders.empty()) throw FileError(fileName, line.number, "\"end\" without a folder");
            ProjectNode folder = std::move(openFolders.back());
            // The folder must leave the stack before itemsHere() is called, or it would be added
            // to itself. With B open inside A, the first "end" puts B into A and the second puts A
            // into the project's items.
            openFolders.pop_back();
            itemsHere().push_back(std::move(folder));
        } else {
            throw FileError(fileName, line.number, "unknown keyword \"" + line.keyword + "\"");
        }
    }
    if (!openFolders.empty()) {
        // The innermost open folder is the one reported.
        throw FileError(fileName, openFolders.back().line,
                        "folder \"" + openFolders.back().text + "\" has no \"end\"");
    }
    if (!nameLine) throw FileError(fileName, 0, "the project has no \"name\" line");
    // Checked after the loop, so the two lines may come in either order.
    if (argumentsLine && !programLine) {
        throw FileError(fileName, argumentsLine, "\"arguments\" without a \"program\" line");
    }
    return data;
}

QString FormatProjectFile(const ProjectFileData &data) {
    QString out = QStringLiteral("# Velmora project\n") + kProjectHeader + "\n";
    out += "name " + NameText(data.name) + "\n";
    if (!data.program.empty()) {
        out += "program " + NameText(data.program) + "\n";
        // Arguments are written only along with a program, so the parser accepts the result.
        if (!data.arguments.empty()) out += "arguments " + NameText(data.arguments) + "\n";
    }
    FormatNodes(data.items, 0, out);
    return out;
}

} // namespace velmora::ide
