// Making a solution and a project from a folder of C and C++ sources.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ide/file_error.h"
#include "ide/solution.h"
#include "keyword_lines.h"
#include "paths.h"
#include "project_file.h"
#include "solution_file.h"

namespace velmora::ide {
namespace {

// Only the part after the last dot counts, in any case: "Main.CPP" gives "cpp" and is a source.
bool IsSourceFile(const QFileInfo &file) {
    static const QStringList kExtensions{"c", "cc", "cpp", "cxx", "h", "hh", "hpp", "hxx"};
    return kExtensions.contains(file.suffix().toLower());
}

// Hidden folders and CMake build trees hold no sources of the project (a build tree holds the
// compilers' test programs).
bool IsSkippedFolder(const QFileInfo &folder) {
    // Links are skipped so that the recursion cannot run in a circle or leave the source folder.
    return folder.fileName().startsWith(QLatin1Char('.')) || folder.isSymLink() ||
           QFileInfo::exists(QDir(folder.filePath()).filePath(QStringLiteral("CMakeCache.txt")));
}

// The sources of a folder: its files first, then its subfolders that hold sources, each sorted.
std::vector<ProjectNode> SourcesIn(const QDir &folder, const QDir &top) {
    // File nodes hold their path from the top folder, while folder nodes hold just their own name:
    // "src/a.cpp" becomes a folder "src" with the file "src/a.cpp" in it. That is why top is
    // passed down unchanged.
    std::vector<ProjectNode> nodes;
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const std::string relative = top.relativeFilePath(file.filePath()).toStdString();
        if (IsSourceFile(file) && IsStorableValue(relative)) nodes.push_back({false, relative, 0, {}});
    }
    for (const QFileInfo &sub : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (IsSkippedFolder(sub) || !IsStorableValue(sub.fileName().toStdString())) continue;
        std::vector<ProjectNode> inside = SourcesIn(QDir(sub.filePath()), top);
        // A folder without sources at any depth returns an empty list and gets no node.
        if (!inside.empty()) nodes.push_back({true, sub.fileName().toStdString(), 0, std::move(inside)});
    }
    return nodes;
}

} // namespace

void Solution::CreateFromSourceFolder(std::string_view folderPath, std::string_view name) {
    const std::string folder = AbsolutePath(folderPath);
    if (!QFileInfo(QString::fromStdString(folder)).isDir()) throw FileError(folder, 0, "is not a folder");
    // The name becomes part of two file names, so a "/" would place them in another folder.
    if (!IsStorableValue(name) || name.find('/') != std::string_view::npos) {
        throw FileError(folder, 0,
                        "a solution needs a name without \"/\", line breaks or blanks at either end");
    }
    const std::string solutionFile = folder + "/" + std::string(name) + ".vmsln";
    const std::string projectFile = folder + "/" + std::string(name) + ".vmproj";
    // Both names are checked before anything is written, so a clash on either leaves the folder as
    // it was.
    for (const std::string &file : {solutionFile, projectFile}) {
        if (QFileInfo::exists(QString::fromStdString(file))) throw FileError(file, 0, "exists already");
    }

    const QDir top(QString::fromStdString(folder));
    const ProjectFileData project{std::string(name), SourcesIn(top, top), {}};
    std::string error;
    if (!WriteFileSafely(projectFile, EncodeText(FormatProjectFile(project), {}), &error)) {
        throw FileError(projectFile, 0, "cannot be written: " + error);
    }
    // Both files lie in the same folder, so the bare file name is the relative path. Entry and
    // start-up project use the same text, for example "demo.vmproj" for the name "demo".
    const std::string projectName = FileNameOf(projectFile);
    SolutionFileData solution{{{false, projectName, 0}}, projectName, 0};
    if (!WriteFileSafely(solutionFile, EncodeText(FormatSolutionFile(solution), {}), &error)) {
        // Without this removal a second try would stop at "exists already" for the project file.
        QFile::remove(QString::fromStdString(projectFile));
        throw FileError(solutionFile, 0, "cannot be written: " + error);
    }
    Open(solutionFile);
}

} // namespace velmora::ide
