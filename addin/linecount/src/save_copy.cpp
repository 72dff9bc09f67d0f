/*
 * Saves the report under a name the user picks, then deletes the report and opens the copy.
 * SaveReportCopy first settles the target through ChooseTarget, which repeats the dialog until a
 * path passes ProblemWith and any replacement is agreed to. Only then is the report read, extended
 * with the note by SavedCopyText and written through a ReplacementFile. The report is removed only
 * after that write has been committed, so a cancelled dialog or a failed read or write leaves it
 * in place.
 */
#include "save_copy.h"

#include <filesystem>
#include <unistd.h>

#include "bounded_read.h"
#include "replacement_file.h"
#include "report_text.h"

namespace velmora::lumbrix::linecount {
namespace {

std::string Quoted(const std::string &path) {
    return "\"" + path + "\"";
}

std::string FolderOf(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The default extension goes onto a file name without one, as the desktop's save dialogs do.
std::string WithDefaultExtension(const std::string &path, const std::string &extension) {
    // Only the part after the last slash is searched, so a dot in a folder name does not count.
    // The search starts at the second character, so a leading dot is no extension either: with
    // "txt", ".notes" becomes ".notes.txt", while "a.log" stays.
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || extension.empty() || name.find('.', 1) != std::string::npos) return path;
    return path + "." + extension;
}

// Why the copy may not go to `path`; empty when it may.
std::string ProblemWith(const std::string &path, const std::string &reportPath,
                        const ProtectedFiles &solution) {
    if (path.empty()) return "No file name was given.";
    std::error_code error;
    const std::string folder = FolderOf(path);
    // With an error code argument is_directory returns false instead of throwing, so a folder that
    // cannot be examined is refused like a missing one.
    if (!std::filesystem::is_directory(folder, error))
        return "The folder " + Quoted(folder) + " does not exist.";
    if (std::filesystem::is_directory(path, error)) return Quoted(path) + " is a folder.";
    // The report is unlinked after saving, so a copy placed on it would be deleted as well.
    // ProtectedFiles also catches another spelling of its path or a link to it.
    if (ProtectedFiles({reportPath}).Contains(path))
        return Quoted(path) +
               " is the report itself, which is deleted once it is saved. Choose another file.";
    if (solution.Contains(path))
        return Quoted(path) +
               " is a file of the solution; the line count is not saved over it. Choose another file.";
    return {};
}

// The path the user settles on: asked again after each refusal, with the refused path offered.
std::optional<std::string> ChooseTarget(const std::string &reportPath, SaveFileRequest &request,
                                        const ProtectedFiles &solution, SaveDialogs dialogs) {
    // Leaves only with a path that passed every check or with nothing when the user cancels; a
    // refusal or a "no" to replacing goes round again.
    for (;;) {
        const std::optional<std::string> chosen = dialogs.prompt.AskSavePath(request);
        if (!chosen) return std::nullopt;
        std::error_code error;
        // A folder's name keeps its own name: the default extension would make a new file of it.
        const std::string path = std::filesystem::is_directory(*chosen, error)
                                     ? *chosen
                                     : WithDefaultExtension(*chosen, request.defaultExtension);
        // Kept before the checks, so the next dialog offers the path with its extension already
        // added.
        request.defaultName = path;
        const std::string problem = ProblemWith(path, reportPath, solution);
        if (!problem.empty()) {
            dialogs.messages.ShowError(kDialogTitle, problem);
            continue;
        }
        // symlink_status looks at the link itself, so a symbolic link whose target is gone still
        // counts as existing and is asked about.
        if (std::filesystem::exists(std::filesystem::symlink_status(path, error)) &&
            !dialogs.messages.AskYesNo(kDialogTitle,
                                       Quoted(path) + " already exists.\nDo you want to replace it?"))
            continue;
        return path;
    }
}

// When Commit fails it has already removed the temporary file, and an early return from Create has
// nothing to clean up.
bool WriteCopy(const std::string &path, const std::string &text, std::string &error) {
    std::unique_ptr<ReplacementFile> file = ReplacementFile::Create(path, error);
    if (!file) return false;
    file->Write(text);
    return file->Commit(error);
}

} // namespace

// Copies the report line by line and gives a last line without a line end one, so the note starts
// on its own line: "a\nb" becomes "a\nb\n" plus the note. An empty report yields the note alone.
// The extra 1 in the reserved size is for that added line end.
std::string SavedCopyText(std::string_view report) {
    std::string text;
    text.reserve(report.size() + report::kSavedNote.size() + 1);
    while (!report.empty()) {
        const std::size_t end = report.find('\n');
        // When no line end is left, end is npos and substr takes the whole rest; the loop must
        // then stop, since end + 1 would wrap to 0 and remove nothing.
        text += report.substr(0, end);
        text += '\n';
        if (end == std::string_view::npos) break;
        report.remove_prefix(end + 1);
    }
    text += report::kSavedNote;
    return text;
}

// The request is taken by value, so the names ChooseTarget stores in it between dialogs do not
// reach the caller.
SaveOutcome SaveReportCopy(const std::string &reportPath, SaveFileRequest request,
                           const ProtectedFiles &solution, SaveDialogs dialogs) {
    const std::optional<std::string> target = ChooseTarget(reportPath, request, solution, dialogs);
    if (!target) return SaveOutcome::Cancelled;
    std::string error;
    const std::optional<std::string> report = ReadWholeFile(reportPath, error);
    if (!report) {
        dialogs.messages.ShowError(kDialogTitle,
                                   "The report " + Quoted(reportPath) + " cannot be read: " + error + ".");
        return SaveOutcome::Failed;
    }
    if (!WriteCopy(*target, SavedCopyText(*report), error)) {
        dialogs.messages.ShowError(kDialogTitle, "The line count could not be saved to " + Quoted(*target) +
                                                     ": " + error + ".");
        return SaveOutcome::Failed;
    }
    ::unlink(reportPath.c_str());
    // The copy is complete by now, so failing to open it only shows a message and the outcome is
    // still Saved.
    if (!dialogs.shell.Open(*target))
        dialogs.messages.ShowError(kDialogTitle, "The line count was saved to " + Quoted(*target) +
                                                     ", but it could not be opened.");
    return SaveOutcome::Saved;
}

} // namespace velmora::lumbrix::linecount
