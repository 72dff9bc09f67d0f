// CheckAddAppAtomic and CreateAppFiles: reserving and writing a new application's two files.
// Both work on the disk files directly; nothing goes through the editor.
//
// - Paths join with "/" (<project folder>/A.h); the project's files are compared with the new paths
//   without regard to case after lexical normalisation; new files join the project as "./A.h" and
//   "./A.cpp". Created files have "\n" line ends.
// - Both take the application's name into file paths, so they refuse a name that is not a C
//   identifier (the control never sends one) with the box "The application name "A" is not a C
//   identifier." and answer 0: no file outside the project's folder can be named.
// - A file that cannot be written is reported with the open failure box and the answer is 0.
//   CheckAddAppAtomic removes a header it created before the source failed, and both files when the
//   project does not take them; CreateAppFiles leaves the two files it was filling (the project
//   holds them).
#include <cstdio>
#include <filesystem>

#include "velmora/files/file_access.h"
#include "lumbrix/generator/compacted_text.h"
#include "lumbrix/generator/requests.h"
#include "lumbrix/generator/source_format.h"
#include "vbase/case_compare.h"

namespace velmora::lumbrix::generator {

namespace {

std::string JoinPath(const std::string &directory, const std::string &name) {
    if (directory.empty() || directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

bool SameFile(const std::string &a, const std::string &b) {
    namespace fs = std::filesystem;
    return vbase::EqualsIgnoringCase(fs::path(a).lexically_normal().string(),
                                     fs::path(b).lexically_normal().string());
}

// Asks the file system, not an open: opening a pipe of that name would wait for a writer for ever.
bool ExistsOnDisk(const std::string &path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// Replaces the file whole: a disk that fails the write leaves what the file held before.
bool WriteFile(const std::string &path, const std::string &text) {
    return files::ReplaceFileSafely(path, text);
}

void ErrorBox(MessageSink &sink, const std::string &text) {
    sink.ErrorBox(text, BoxTitle::Application);
}

// The application's name becomes the files' names: anything but a C identifier (a "/" or "..")
// could name a file outside the project's folder.
bool CheckName(MessageSink &sink, const std::string &app) {
    if (IsCIdentifier(app)) return true;
    ErrorBox(sink, "The application name \"" + app + "\" is not a C identifier.");
    return false;
}

} // namespace

std::string HeaderPath(const std::string &projectDirectory, const std::string &app) {
    return JoinPath(projectDirectory, app + ".h");
}

std::string SourcePath(const std::string &projectDirectory, const std::string &app,
                       std::optional<long> fileType) {
    return JoinPath(projectDirectory, app + std::string(SourceExtension(fileType)));
}

bool CheckAddAppAtomic(ProjectAccess &ide, MessageSink &sink, const AppFilesRequest &request) {
    const std::optional<std::string> directory = ide.ProjectDirectory(request.project);
    if (!directory || !CheckName(sink, request.app)) return false;
    const std::string header = HeaderPath(*directory, request.app);
    const std::string source = SourcePath(*directory, request.app, request.fileType);

    for (const std::string &file : ide.ProjectFiles(request.project)) {
        if (SameFile(file, header) || SameFile(file, source)) {
            ErrorBox(sink, "A file with the name you specified already exists.");
            return false;
        }
    }
    for (const std::string &path : {header, source}) {
        if (ExistsOnDisk(path)) {
            ErrorBox(sink, "The file: " + path + " already exists.");
            return false;
        }
    }

    if (!WriteFile(header, "")) {
        ErrorBox(sink, message::OpenFailure(request.app, FileRole::Header));
        return false;
    }
    if (!WriteFile(source, "")) {
        std::remove(header.c_str());
        ErrorBox(sink, message::OpenFailure(request.app, FileRole::Source));
        return false;
    }

    const std::string extension(SourceExtension(request.fileType));
    if (ide.AddFilesToProject(request.project, "./" + request.app + extension, "./" + request.app + ".h", ""))
        return true;
    std::remove(header.c_str());
    std::remove(source.c_str());
    return false;
}

bool CreateAppFiles(ProjectAccess &ide, MessageSink &sink, const AppFilesRequest &request) {
    const std::optional<std::string> directory = ide.ProjectDirectory(request.project);
    if (!directory || !CheckName(sink, request.app)) return false;
    if (!WriteFile(HeaderPath(*directory, request.app),
                   HeaderFileText(request.app, request.entry, request.exit))) {
        ErrorBox(sink, message::OpenFailure(request.app, FileRole::Header));
        return false;
    }
    if (!WriteFile(SourcePath(*directory, request.app, request.fileType),
                   SourceFileText(request.app, request.entry, request.exit))) {
        ErrorBox(sink, message::OpenFailure(request.app, FileRole::Source));
        return false;
    }
    return true;
}

} // namespace velmora::lumbrix::generator
