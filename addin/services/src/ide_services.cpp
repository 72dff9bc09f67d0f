// The IDE services the control's requests need, over the IDE layer.
//
// - TestOpenedDocIsModified finds the document without regard to case but saves it to its own file:
//   names that differ in case are different files here, and saving under the asked name would make
//   a second file and leave the document's own file unsaved. When the auto-save fails (after one
//   retry), the pane "Velmora" gets "The file could not be saved: " and the document's reason; the
//   document keeps its text and stays unsaved.
// - GetProjectFileList and DelSrcHdrFilesFromPrj look at file items only: a project folder's "first
//   file name" is its name, which is no file of the project.
#include "lumbrix/services/ide_services.h"

#include <algorithm>
#include <cstdint>

#include "ide/ide.h"
#include "vbase/case_compare.h"

namespace velmora::lumbrix {
namespace {

constexpr std::string_view kErrorCaption = "Error";

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Paths here use "/"; a path written with "\" separators is taken as it comes.
std::size_t LastSeparator(std::string_view path) {
    return path.find_last_of("/\\");
}

bool IsSourceFile(std::string_view lowerPath) {
    return EndsWith(lowerPath, ".c") || EndsWith(lowerPath, ".cpp");
}

void CollectFiles(ide::ProjectItems &items, std::vector<std::string> &headers,
                  std::vector<std::string> &sources) {
    for (int i = 1; i <= items.Count(); ++i) {
        ide::ProjectItem &item = *items.Item(i);
        // A folder's FileNames(1) is its name, which is no file of the project.
        if (item.GetKind() == ide::ProjectItem::Kind::File) {
            const std::string path = item.FileNames(1);
            const std::string lower = vbase::ToLowerAscii(path);
            if (IsSourceFile(lower)) {
                sources.push_back(path);
            } else if (EndsWith(lower, ".h")) {
                headers.push_back(path);
            }
        }
        CollectFiles(item.GetProjectItems(), headers, sources);
    }
}

void RemoveItems(ide::ProjectItems &items, const std::string &source, const std::string &header) {
    for (int i = 1; i <= items.Count();) {
        ide::ProjectItem &item = *items.Item(i);
        const std::string lower = vbase::ToLowerAscii(item.FileNames(1));
        const bool named = lower == source || lower == header;
        if (item.GetKind() == ide::ProjectItem::Kind::File && named && item.Remove())
            continue; // the next moved up
        RemoveItems(item.GetProjectItems(), source, header);
        ++i;
    }
}

} // namespace

IdeServices::IdeServices(ide::Ide &ide, UserMessages &messages)
    : ide_(ide), messages_(messages), pane_(ide.GetWindows()) {}

std::string SolutionNameOf(std::string_view fullName) {
    if (fullName.size() < 5) return {};
    const std::size_t slash = LastSeparator(fullName);
    const std::size_t dot = fullName.rfind('.');
    if (slash == std::string::npos || dot == std::string::npos || dot < slash) return {};
    return std::string(fullName.substr(slash + 1, dot - slash - 1));
}

std::string IdeServices::SolutionName() const {
    return SolutionNameOf(ide_.GetSolution().FullName());
}

bool IdeServices::IsDebuggerActive() const {
    return ide_.GetDebugger().CurrentMode() != ide::DebugMode::Design;
}

// A failed save loses nothing (the document keeps its text, the file stays as it was), but the
// user must learn that the file on disk is not what the editor shows: the reason goes to the pane.
void IdeServices::SaveReportingFailure(ide::Document &document) {
    std::string error;
    if (document.Save({}, &error) || document.Save({}, &error)) return;
    pane_.WriteLine("The file could not be saved: " + error);
}

bool IdeServices::TestOpenedDocIsModified(std::string_view path, bool autoSave) {
    ide::Documents &documents = ide_.GetDocuments();
    for (int i = 1; i <= documents.Count(); ++i) {
        ide::Document &document = *documents.Item(i);
        if (!vbase::EqualsIgnoringCase(document.FullName(), path)) continue;
        if (document.Saved()) return false;
        // Saved to its own file: the path asked with may differ in case, and names that differ
        // in case are different files here.
        if (autoSave) SaveReportingFailure(document);
        return true;
    }
    return false;
}

std::string IdeServices::ActiveProjectName() {
    const std::vector<std::string> startup = ide_.GetSolution().GetSolutionBuild().StartupProjects();
    if (!startup.empty()) {
        const std::string unique = vbase::ToLowerAscii(startup.front());
        for (const auto &project : ide_.GetSolution().GetProjects()) {
            if (EndsWith(vbase::ToLowerAscii(project->FullName()), unique)) return project->Name();
        }
    }
    const std::vector<ide::Project *> active = ide_.ActiveSolutionProjects();
    return active.empty() ? std::string() : active.front()->Name();
}

ide::Project *IdeServices::FindProject(std::string_view name) const {
    ide::Projects &projects = ide_.GetSolution().GetProjects();
    for (int i = 1; i <= projects.Count(); ++i) {
        if (vbase::EqualsIgnoringCase(projects.Item(i)->Name(), name)) return projects.Item(i);
    }
    return nullptr;
}

std::string IdeServices::ProjectDirectory(std::string_view name) const {
    if (name.empty()) return {};
    const ide::Project *project = FindProject(name);
    if (!project) return {};
    const std::size_t slash = LastSeparator(project->FullName());
    return slash == std::string::npos ? std::string() : project->FullName().substr(0, slash);
}

std::vector<std::string> IdeServices::ProjectNames() const {
    std::vector<std::string> names;
    ide::Projects &projects = ide_.GetSolution().GetProjects();
    for (int i = 1; i <= projects.Count(); ++i) {
        const ide::Project &project = *projects.Item(i);
        if (!project.FullName().empty() && !project.Name().empty()) names.push_back(project.Name());
    }
    return names;
}

std::vector<std::string> IdeServices::ProjectFiles(ide::Project &project) const {
    std::vector<std::string> headers, sources;
    CollectFiles(project.GetProjectItems(), headers, sources);
    headers.insert(headers.end(), sources.begin(), sources.end());
    return headers;
}

void IdeServices::AddFilesToProject(ide::Project &project, std::string_view source, std::string_view header,
                                    std::string_view eventIdFile) {
    ide_.ExecuteCommand("File.SaveAll");
    ide::VcProject *vcProject = project.Object();
    const auto add = [&](std::string_view file, std::string_view failure) {
        if (!vcProject || !vcProject->AddFile(file)) messages_.ShowError(kErrorCaption, failure);
    };
    if (!eventIdFile.empty()) {
        add(eventIdFile, "Failed to add eventid files to current project!");
        return;
    }
    add(source, "Failed to add c/cpp files to current project!");
    add(header, "Failed to add head files to current project!");
}

void IdeServices::RemoveFilesFromProject(ide::Project &project, std::string_view source,
                                         std::string_view header) {
    ide_.ExecuteCommand("File.SaveAll");
    RemoveItems(project.GetProjectItems(), vbase::ToLowerAscii(source), vbase::ToLowerAscii(header));
}

bool IdeServices::ExecuteCommand(std::string_view command) {
    return ide_.ExecuteCommand(command, "");
}

bool IdeServices::OpenFileAndMoveLineTo(std::string_view path, std::uint32_t line) {
    if (!IsFileOpen(path) && !OpenFile(path)) return false;
    ide::Documents &documents = ide_.GetDocuments();
    for (int i = 1; i <= documents.Count(); ++i) {
        ide::Document &document = *documents.Item(i);
        if (document.FullName() != path) continue;
        document.Activate();
        if (line != kKeepCaret)
            document.Selection().GotoLine(static_cast<int>(std::min<std::uint32_t>(line, INT32_MAX)));
        return true;
    }
    return false;
}

bool IdeServices::IsFileOpen(std::string_view path) const {
    return ide_.GetItemOperations().IsFileOpen(path, ide::ViewKind::Code);
}

bool IdeServices::OpenFile(std::string_view path) {
    return ide_.GetItemOperations().OpenFile(path, ide::ViewKind::Code) != nullptr;
}

} // namespace velmora::lumbrix
