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
#include <cctype>
#include <cstdint>

#include "ide/ide.h"

namespace velmora::lumbrix {
namespace {

constexpr std::string_view kErrorCaption = "Error";

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return lowerCase(a) == lowerCase(b);
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Paths here use "/"; a path written with "\" separators is taken as it comes.
std::size_t lastSeparator(std::string_view path) {
    return path.find_last_of("/\\");
}

bool isSourceFile(std::string_view lowerPath) {
    return endsWith(lowerPath, ".c") || endsWith(lowerPath, ".cpp");
}

void collectFiles(ide::ProjectItems &items, std::vector<std::string> &headers,
                  std::vector<std::string> &sources) {
    for (int i = 1; i <= items.count(); ++i) {
        ide::ProjectItem &item = *items.item(i);
        // A folder's FileNames(1) is its name, which is no file of the project.
        if (item.kind() == ide::ProjectItem::Kind::File) {
            const std::string path = item.fileNames(1);
            const std::string lower = lowerCase(path);
            if (isSourceFile(lower)) {
                sources.push_back(path);
            } else if (endsWith(lower, ".h")) {
                headers.push_back(path);
            }
        }
        collectFiles(item.projectItems(), headers, sources);
    }
}

void removeItems(ide::ProjectItems &items, const std::string &source, const std::string &header) {
    for (int i = 1; i <= items.count();) {
        ide::ProjectItem &item = *items.item(i);
        const std::string lower = lowerCase(item.fileNames(1));
        const bool named = lower == source || lower == header;
        if (item.kind() == ide::ProjectItem::Kind::File && named && item.remove())
            continue; // the next moved up
        removeItems(item.projectItems(), source, header);
        ++i;
    }
}

} // namespace

IdeServices::IdeServices(ide::Ide &ide, UserMessages &messages)
    : ide_(ide), messages_(messages), pane_(ide.windows()) {}

std::string solutionNameOf(std::string_view fullName) {
    if (fullName.size() < 5) return {};
    const std::size_t slash = lastSeparator(fullName);
    const std::size_t dot = fullName.rfind('.');
    if (slash == std::string::npos || dot == std::string::npos || dot < slash) return {};
    return std::string(fullName.substr(slash + 1, dot - slash - 1));
}

std::string IdeServices::solutionName() const {
    return solutionNameOf(ide_.solution().fullName());
}

bool IdeServices::isDebuggerActive() const {
    return ide_.debugger().currentMode() != ide::DebugMode::Design;
}

// A failed save loses nothing (the document keeps its text, the file stays as it was), but the
// user must learn that the file on disk is not what the editor shows: the reason goes to the pane.
void IdeServices::saveReportingFailure(ide::Document &document) {
    std::string error;
    if (document.save({}, &error) || document.save({}, &error)) return;
    pane_.writeLine("The file could not be saved: " + error);
}

bool IdeServices::testOpenedDocIsModified(std::string_view path, bool autoSave) {
    ide::Documents &documents = ide_.documents();
    for (int i = 1; i <= documents.count(); ++i) {
        ide::Document &document = *documents.item(i);
        if (!equalsIgnoringCase(document.fullName(), path)) continue;
        if (document.saved()) return false;
        // Saved to its own file: the path asked with may differ in case, and names that differ
        // in case are different files here.
        if (autoSave) saveReportingFailure(document);
        return true;
    }
    return false;
}

std::string IdeServices::activeProjectName() {
    const std::vector<std::string> startup = ide_.solution().solutionBuild().startupProjects();
    if (!startup.empty()) {
        const std::string unique = lowerCase(startup.front());
        for (const auto &project : ide_.solution().projects()) {
            if (endsWith(lowerCase(project->fullName()), unique)) return project->name();
        }
    }
    const std::vector<ide::Project *> active = ide_.activeSolutionProjects();
    return active.empty() ? std::string() : active.front()->name();
}

ide::Project *IdeServices::findProject(std::string_view name) const {
    ide::Projects &projects = ide_.solution().projects();
    for (int i = 1; i <= projects.count(); ++i) {
        if (equalsIgnoringCase(projects.item(i)->name(), name)) return projects.item(i);
    }
    return nullptr;
}

std::string IdeServices::projectDirectory(std::string_view name) const {
    if (name.empty()) return {};
    const ide::Project *project = findProject(name);
    if (!project) return {};
    const std::size_t slash = lastSeparator(project->fullName());
    return slash == std::string::npos ? std::string() : project->fullName().substr(0, slash);
}

std::vector<std::string> IdeServices::projectNames() const {
    std::vector<std::string> names;
    ide::Projects &projects = ide_.solution().projects();
    for (int i = 1; i <= projects.count(); ++i) {
        const ide::Project &project = *projects.item(i);
        if (!project.fullName().empty() && !project.name().empty()) names.push_back(project.name());
    }
    return names;
}

std::vector<std::string> IdeServices::projectFiles(ide::Project &project) const {
    std::vector<std::string> headers, sources;
    collectFiles(project.projectItems(), headers, sources);
    headers.insert(headers.end(), sources.begin(), sources.end());
    return headers;
}

void IdeServices::addFilesToProject(ide::Project &project, std::string_view source, std::string_view header,
                                    std::string_view eventIdFile) {
    ide_.executeCommand("File.SaveAll");
    ide::VcProject *vcProject = project.object();
    const auto add = [&](std::string_view file, std::string_view failure) {
        if (!vcProject || !vcProject->addFile(file)) messages_.showError(kErrorCaption, failure);
    };
    if (!eventIdFile.empty()) {
        add(eventIdFile, "Failed to add eventid files to current project!");
        return;
    }
    add(source, "Failed to add c/cpp files to current project!");
    add(header, "Failed to add head files to current project!");
}

void IdeServices::removeFilesFromProject(ide::Project &project, std::string_view source,
                                         std::string_view header) {
    ide_.executeCommand("File.SaveAll");
    removeItems(project.projectItems(), lowerCase(source), lowerCase(header));
}

bool IdeServices::executeCommand(std::string_view command) {
    return ide_.executeCommand(command, "");
}

bool IdeServices::openFileAndMoveLineTo(std::string_view path, std::uint32_t line) {
    if (!isFileOpen(path) && !openFile(path)) return false;
    ide::Documents &documents = ide_.documents();
    for (int i = 1; i <= documents.count(); ++i) {
        ide::Document &document = *documents.item(i);
        if (document.fullName() != path) continue;
        document.activate();
        if (line != kKeepCaret)
            document.selection().gotoLine(static_cast<int>(std::min<std::uint32_t>(line, INT32_MAX)));
        return true;
    }
    return false;
}

bool IdeServices::isFileOpen(std::string_view path) const {
    return ide_.itemOperations().isFileOpen(path, ide::ViewKind::Code);
}

bool IdeServices::openFile(std::string_view path) {
    return ide_.itemOperations().openFile(path, ide::ViewKind::Code) != nullptr;
}

} // namespace velmora::lumbrix
