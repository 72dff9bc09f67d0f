// The solution and its projects.
//
// - A change of the solution's structure or of a project's items or name is written to its file at
//   once; when the file cannot be written the change is not made (this host has no "save the
//   project" moment, and nothing may be lost): addSolutionFolder gives the reason, the other
//   structure changes throw FileError with it. Opening reads every file first, so a broken file
//   changes nothing.
// - A project item's full path is the absolute path, cleaned lexically ("./A.h" is "<project
//   folder>/A.h"); file paths are compared exactly (file names on this platform are
//   case-sensitive), command and add-in names without regard to case. VcProject::addFile refuses an
//   empty path, a folder and a file that is in the project already; the file need not exist.
//   ProjectItem::remove leaves the file on disk. Names and paths that the files could not hold as
//   they are (a line break, which would add lines of its own, or a blank at either end, which
//   reading drops) are refused; a solution made from a folder leaves such files out.
// - Events come after the change they report, on the caller's thread, nested inside the call that
//   caused them: opening a solution reports, for each project, ItemAdded for the project, then for
//   each folder and file in file order, then Opened; opening another solution first closes the open
//   one (AfterClosing). Adding a project: ItemAdded for it and its items, then ProjectAdded (a
//   solution folder only ProjectAdded, with an empty FullName). Removing one: ItemRemoved, then
//   ProjectRemoved. Removing a folder: ItemRemoved for every file and folder inside it, innermost
//   first, then for the folder.
#include "ide/solution.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

#include "ide/file_error.h"
#include "ide/ide.h"
#include "keyword_lines.h"
#include "paths.h"
#include "project_file.h"
#include "project_loader.h"
#include "solution_file.h"

namespace velmora::ide {
namespace {

bool exists(const std::string &path) {
    return QFileInfo::exists(QString::fromStdString(path));
}

void announceItems(ProjectItems &items, VcItem &parent, VcProjectEngineEvents &events) {
    for (int i = 1; i <= items.count(); ++i) {
        ProjectItem &item = *items.item(i);
        events.raise([&](VcProjectEngineEventsSink &sink) { sink.itemAdded(item.vcItem(), &parent); });
        announceItems(item.projectItems(), item.vcItem(), events);
    }
}

} // namespace

// --- Projects, SolutionBuild --------------------------------------------------------------

Project *Projects::item(int index) const {
    if (index < 1 || index > count()) return nullptr;
    return projects_[static_cast<std::size_t>(index - 1)].get();
}

std::vector<std::string> SolutionBuild::startupProjects() const {
    if (!solution_.startup_) return {};
    return {solution_.startup_->uniqueName()};
}

bool SolutionBuild::setStartupProject(Project *project) {
    if (!solution_.isOpen()) return false;
    if (project) {
        const Projects &list = solution_.projects_;
        const bool ours =
            std::any_of(list.begin(), list.end(), [&](const auto &p) { return p.get() == project; });
        if (!ours || project->isSolutionFolder()) return false;
    }
    Project *old = std::exchange(solution_.startup_, project);
    if (!solution_.saveFile()) {
        solution_.startup_ = old;
        return false;
    }
    return true;
}

// --- Solution -----------------------------------------------------------------------------

struct Solution::Loaded {
    std::string path;
    TextFileFormat format;
    std::vector<std::unique_ptr<Project>> projects;
    Project *startup = nullptr;
};

Solution::Solution(Ide &ide) : ide_(ide) {}

Solution::~Solution() = default;

std::string Solution::directory() const {
    return folderOf(fullName_);
}

std::unique_ptr<Project> Solution::loadProject(const std::string &projectFile) const {
    return ProjectLoader::read(const_cast<Solution &>(*this), projectFile);
}

Solution::Loaded Solution::load(const std::string &path) const {
    std::string error;
    std::optional<TextFile> content = readTextFile(path, &error);
    if (!content) throw FileError(path, 0, "cannot be read: " + error);
    const SolutionFileData data = parseSolutionFile(path, content->text);

    Loaded loaded{path, content->format, {}, nullptr};
    const std::string folder = folderOf(path);
    std::map<std::string, int> lineOfProject;
    for (const SolutionEntry &entry : data.entries) {
        if (entry.folder) {
            loaded.projects.push_back(
                std::make_unique<Project>(const_cast<Solution &>(*this), entry.text, std::string()));
            continue;
        }
        const std::string projectFile = absolutePath(entry.text, folder);
        auto [first, isNew] = lineOfProject.emplace(projectFile, entry.line);
        if (!isNew) {
            throw FileError(path, entry.line,
                            "project \"" + entry.text + "\" is listed twice (first on line " +
                                std::to_string(first->second) + ")");
        }
        if (!exists(projectFile))
            throw FileError(path, entry.line, "project file \"" + entry.text + "\" does not exist");
        loaded.projects.push_back(loadProject(projectFile));
    }
    if (!data.startup.empty()) {
        const std::string startupFile = absolutePath(data.startup, folder);
        for (const auto &project : loaded.projects) {
            if (!project->isSolutionFolder() && project->fullName() == startupFile)
                loaded.startup = project.get();
        }
        if (!loaded.startup) {
            throw FileError(path, data.startupLine,
                            "start-up project \"" + data.startup + "\" is not a project of the solution");
        }
    }
    return loaded;
}

void Solution::adopt(Loaded loaded) {
    close();
    fullName_ = std::move(loaded.path);
    format_ = loaded.format;
    projects_.projects_ = std::move(loaded.projects);
    startup_ = loaded.startup;
    for (const auto &project : projects_.projects_) {
        if (!project->isSolutionFolder()) announceAdded(*project);
    }
    ide_.events().solutionEvents().raise([](SolutionEventsSink &sink) { sink.opened(); });
}

void Solution::announceAdded(Project &project) {
    VcProjectEngineEvents *events = ide_.events().getObject("VCProjectEngineEventsObject");
    if (!events || project.isSolutionFolder()) return;
    VcProject &engineProject = *project.object();
    events->raise([&](VcProjectEngineEventsSink &sink) { sink.itemAdded(engineProject, nullptr); });
    announceItems(project.projectItems(), engineProject, *events);
}

void Solution::open(std::string_view path) {
    adopt(load(absolutePath(path)));
}

void Solution::create(std::string_view path) {
    const std::string fullName = absolutePath(path);
    if (exists(fullName)) throw FileError(fullName, 0, "exists already");
    Loaded empty{fullName, {}, {}, nullptr};
    std::string error;
    if (!writeFileSafely(fullName, encodeText(formatSolutionFile({}), empty.format), &error)) {
        throw FileError(fullName, 0, "cannot be written: " + error);
    }
    adopt(std::move(empty));
}

void Solution::close() {
    if (!isOpen()) return;
    startup_ = nullptr;
    projects_.projects_.clear();
    fullName_.clear();
    format_ = {};
    ide_.events().solutionEvents().raise([](SolutionEventsSink &sink) { sink.afterClosing(); });
}

bool Solution::saveAs(std::string_view path) {
    if (!isOpen()) return false;
    const std::string newName = absolutePath(path);
    for (const auto &project : projects_.projects_) {
        if (!project->isSolutionFolder() &&
            !isStorableValue(relativePath(project->fullName(), folderOf(newName))))
            return false;
    }
    if (!writeFileSafely(newName, encodeText(QString::fromStdString(fileText(folderOf(newName))), format_)))
        return false;
    const std::string oldName = std::exchange(fullName_, newName);
    if (oldName != newName) {
        ide_.events().solutionEvents().raise([&](SolutionEventsSink &sink) { sink.renamed(oldName); });
    }
    return true;
}

std::string Solution::fileText(const std::string &solutionFolder) const {
    SolutionFileData data;
    for (const auto &project : projects_.projects_) {
        if (project->isSolutionFolder()) {
            data.entries.push_back({true, project->name(), 0});
        } else {
            data.entries.push_back({false, relativePath(project->fullName(), solutionFolder), 0});
        }
    }
    if (startup_) data.startup = relativePath(startup_->fullName(), solutionFolder);
    return formatSolutionFile(data).toStdString();
}

bool Solution::saveFile(std::string *error) const {
    return writeFileSafely(fullName_, encodeText(QString::fromStdString(fileText(directory())), format_),
                           error);
}

void Solution::throwIfListed(const std::string &projectFile) const {
    for (const auto &project : projects_.projects_) {
        if (project->fullName() == projectFile) throw FileError(projectFile, 0, "is in the solution already");
    }
}

Project &Solution::addFromFile(std::string_view path) {
    const std::string projectFile = absolutePath(path);
    if (!isOpen()) throw FileError(projectFile, 0, "cannot be added: no solution is open");
    if (!isStorableValue(relativePath(projectFile, directory()))) {
        throw FileError(projectFile, 0,
                        "cannot be listed: a path with a line break or a blank at either end");
    }
    throwIfListed(projectFile);
    projects_.projects_.push_back(loadProject(projectFile));
    Project &added = *projects_.projects_.back();
    std::string error;
    if (!saveFile(&error)) {
        projects_.projects_.pop_back();
        throw FileError(fullName_, 0, "cannot be written: " + error);
    }
    announceAdded(added);
    ide_.events().solutionEvents().raise([&](SolutionEventsSink &sink) { sink.projectAdded(added); });
    return added;
}

Project &Solution::addNewProject(std::string_view name, std::string_view path) {
    const std::string projectFile = absolutePath(path);
    if (!isStorableValue(name)) {
        throw FileError(projectFile, 0, "a project needs a name without line breaks or blanks at either end");
    }
    if (!isOpen()) throw FileError(projectFile, 0, "cannot be added: no solution is open");
    if (exists(projectFile)) throw FileError(projectFile, 0, "exists already");
    // A new project usually gets a folder of its own; one made here goes again if adding fails.
    const QString folder = QString::fromStdString(folderOf(projectFile));
    QStringList madeFolders; // deepest first
    for (QString missing = folder; !QFileInfo::exists(missing); missing = QFileInfo(missing).path()) {
        madeFolders.append(missing);
    }
    auto undoFiles = [&] {
        QFile::remove(QString::fromStdString(projectFile));
        for (const QString &made : madeFolders)
            QDir().rmdir(made);
    };
    std::string error;
    const QString text = formatProjectFile({std::string(name), {}, {}});
    if (!QDir().mkpath(folder) || !writeFileSafely(projectFile, encodeText(text, {}), &error)) {
        undoFiles();
        throw FileError(projectFile, 0,
                        "cannot be written: " + (error.empty() ? std::string("no folder") : error));
    }
    try {
        return addFromFile(projectFile);
    } catch (...) {
        undoFiles();
        throw;
    }
}

Project *Solution::addSolutionFolder(std::string_view name, std::string *error) {
    const auto fail = [error](std::string reason) -> Project * {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    if (!isStorableValue(name))
        return fail("a solution folder needs a name without line breaks or blanks at either end");
    if (!isOpen()) return fail("no solution is open");
    projects_.projects_.push_back(std::make_unique<Project>(*this, std::string(name), std::string()));
    Project &added = *projects_.projects_.back();
    std::string reason;
    if (!saveFile(&reason)) {
        projects_.projects_.pop_back();
        return fail(fullName_ + ": cannot be written: " + reason);
    }
    ide_.events().solutionEvents().raise([&](SolutionEventsSink &sink) { sink.projectAdded(added); });
    return &added;
}

bool Solution::remove(Project &project) {
    auto &list = projects_.projects_;
    auto found = std::find_if(list.begin(), list.end(), [&](const auto &p) { return p.get() == &project; });
    if (found == list.end()) return false;
    const auto index = found - list.begin();
    std::unique_ptr<Project> removed = std::move(*found);
    list.erase(found);
    Project *oldStartup = startup_;
    if (startup_ == &project) startup_ = nullptr;
    if (!saveFile()) {
        list.insert(list.begin() + index, std::move(removed));
        startup_ = oldStartup;
        return false;
    }
    VcProjectEngineEvents *events = ide_.events().getObject("VCProjectEngineEventsObject");
    if (events && !project.isSolutionFolder()) {
        events->raise([&](VcProjectEngineEventsSink &sink) { sink.itemRemoved(*project.object(), nullptr); });
    }
    ide_.events().solutionEvents().raise([&](SolutionEventsSink &sink) { sink.projectRemoved(project); });
    return true;
}

Project *Solution::projectContaining(std::string_view path) const {
    const std::string fullPath = absolutePath(path);
    for (const auto &project : projects_.projects_) {
        if (project->findFile(fullPath)) return project.get();
    }
    return nullptr;
}

} // namespace velmora::ide
