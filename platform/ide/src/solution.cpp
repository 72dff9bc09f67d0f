// The solution and its projects.
//
// - A change of the solution's structure or of a project's items or name is written to its file at
//   once; when the file cannot be written the change is not made (this host has no "save the
//   project" moment, and nothing may be lost): AddSolutionFolder gives the reason, the other
//   structure changes throw FileError with it. Opening reads every file first, so a broken file
//   changes nothing.
// - A project item's full path is the absolute path, cleaned lexically ("./A.h" is "<project
//   folder>/A.h"); file paths are compared exactly (file names on this platform are
//   case-sensitive), command and add-in names without regard to case. VcProject::AddFile refuses an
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

bool Exists(const std::string &path) {
    return QFileInfo::exists(QString::fromStdString(path));
}

void AnnounceItems(ProjectItems &items, VcItem &parent, VcProjectEngineEvents &events) {
    for (int i = 1; i <= items.Count(); ++i) {
        ProjectItem &item = *items.Item(i);
        events.Raise([&](VcProjectEngineEventsSink &sink) { sink.ItemAdded(item.GetVcItem(), &parent); });
        AnnounceItems(item.GetProjectItems(), item.GetVcItem(), events);
    }
}

} // namespace

// --- Projects, SolutionBuild --------------------------------------------------------------

Project *Projects::Item(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    return projects_[static_cast<std::size_t>(index - 1)].get();
}

std::vector<std::string> SolutionBuild::StartupProjects() const {
    if (!solution_.startup_) return {};
    return {solution_.startup_->UniqueName()};
}

bool SolutionBuild::SetStartupProject(Project *project) {
    if (!solution_.IsOpen()) return false;
    if (project) {
        const Projects &list = solution_.projects_;
        const bool ours =
            std::any_of(list.begin(), list.end(), [&](const auto &p) { return p.get() == project; });
        if (!ours || project->IsSolutionFolder()) return false;
    }
    Project *old = std::exchange(solution_.startup_, project);
    if (!solution_.SaveFile()) {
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

std::string Solution::Directory() const {
    return FolderOf(fullName_);
}

std::unique_ptr<Project> Solution::LoadProject(const std::string &projectFile) const {
    return ProjectLoader::Read(const_cast<Solution &>(*this), projectFile);
}

Solution::Loaded Solution::Load(const std::string &path) const {
    std::string error;
    std::optional<TextFile> content = ReadTextFile(path, &error);
    if (!content) throw FileError(path, 0, "cannot be read: " + error);
    const SolutionFileData data = ParseSolutionFile(path, content->text);

    Loaded loaded{path, content->format, {}, nullptr};
    const std::string folder = FolderOf(path);
    std::map<std::string, int> lineOfProject;
    for (const SolutionEntry &entry : data.entries) {
        if (entry.folder) {
            loaded.projects.push_back(
                std::make_unique<Project>(const_cast<Solution &>(*this), entry.text, std::string()));
            continue;
        }
        const std::string projectFile = AbsolutePath(entry.text, folder);
        auto [first, isNew] = lineOfProject.emplace(projectFile, entry.line);
        if (!isNew) {
            throw FileError(path, entry.line,
                            "project \"" + entry.text + "\" is listed twice (first on line " +
                                std::to_string(first->second) + ")");
        }
        if (!Exists(projectFile))
            throw FileError(path, entry.line, "project file \"" + entry.text + "\" does not exist");
        loaded.projects.push_back(LoadProject(projectFile));
    }
    if (!data.startup.empty()) {
        const std::string startupFile = AbsolutePath(data.startup, folder);
        for (const auto &project : loaded.projects) {
            if (!project->IsSolutionFolder() && project->FullName() == startupFile)
                loaded.startup = project.get();
        }
        if (!loaded.startup) {
            throw FileError(path, data.startupLine,
                            "start-up project \"" + data.startup + "\" is not a project of the solution");
        }
    }
    return loaded;
}

void Solution::Adopt(Loaded loaded) {
    Close();
    fullName_ = std::move(loaded.path);
    format_ = loaded.format;
    projects_.projects_ = std::move(loaded.projects);
    startup_ = loaded.startup;
    for (const auto &project : projects_.projects_) {
        if (!project->IsSolutionFolder()) AnnounceAdded(*project);
    }
    ide_.GetEvents().GetSolutionEvents().Raise([](SolutionEventsSink &sink) { sink.Opened(); });
}

void Solution::AnnounceAdded(Project &project) {
    VcProjectEngineEvents *events = ide_.GetEvents().GetObject("VCProjectEngineEventsObject");
    if (!events || project.IsSolutionFolder()) return;
    VcProject &engineProject = *project.Object();
    events->Raise([&](VcProjectEngineEventsSink &sink) { sink.ItemAdded(engineProject, nullptr); });
    AnnounceItems(project.GetProjectItems(), engineProject, *events);
}

void Solution::Open(std::string_view path) {
    Adopt(Load(AbsolutePath(path)));
}

void Solution::Create(std::string_view path) {
    const std::string fullName = AbsolutePath(path);
    if (Exists(fullName)) throw FileError(fullName, 0, "exists already");
    Loaded empty{fullName, {}, {}, nullptr};
    std::string error;
    if (!WriteFileSafely(fullName, EncodeText(FormatSolutionFile({}), empty.format), &error)) {
        throw FileError(fullName, 0, "cannot be written: " + error);
    }
    Adopt(std::move(empty));
}

void Solution::Close() {
    if (!IsOpen()) return;
    startup_ = nullptr;
    projects_.projects_.clear();
    fullName_.clear();
    format_ = {};
    ide_.GetEvents().GetSolutionEvents().Raise([](SolutionEventsSink &sink) { sink.AfterClosing(); });
}

bool Solution::SaveAs(std::string_view path) {
    if (!IsOpen()) return false;
    const std::string newName = AbsolutePath(path);
    for (const auto &project : projects_.projects_) {
        if (!project->IsSolutionFolder() &&
            !IsStorableValue(RelativePath(project->FullName(), FolderOf(newName))))
            return false;
    }
    if (!WriteFileSafely(newName, EncodeText(QString::fromStdString(FileText(FolderOf(newName))), format_)))
        return false;
    const std::string oldName = std::exchange(fullName_, newName);
    if (oldName != newName) {
        ide_.GetEvents().GetSolutionEvents().Raise([&](SolutionEventsSink &sink) { sink.Renamed(oldName); });
    }
    return true;
}

std::string Solution::FileText(const std::string &solutionFolder) const {
    SolutionFileData data;
    for (const auto &project : projects_.projects_) {
        if (project->IsSolutionFolder()) {
            data.entries.push_back({true, project->Name(), 0});
        } else {
            data.entries.push_back({false, RelativePath(project->FullName(), solutionFolder), 0});
        }
    }
    if (startup_) data.startup = RelativePath(startup_->FullName(), solutionFolder);
    return FormatSolutionFile(data).toStdString();
}

bool Solution::SaveFile(std::string *error) const {
    return WriteFileSafely(fullName_, EncodeText(QString::fromStdString(FileText(Directory())), format_),
                           error);
}

void Solution::ThrowIfListed(const std::string &projectFile) const {
    for (const auto &project : projects_.projects_) {
        if (project->FullName() == projectFile) throw FileError(projectFile, 0, "is in the solution already");
    }
}

Project &Solution::AddFromFile(std::string_view path) {
    const std::string projectFile = AbsolutePath(path);
    if (!IsOpen()) throw FileError(projectFile, 0, "cannot be added: no solution is open");
    if (!IsStorableValue(RelativePath(projectFile, Directory()))) {
        throw FileError(projectFile, 0,
                        "cannot be listed: a path with a line break or a blank at either end");
    }
    ThrowIfListed(projectFile);
    projects_.projects_.push_back(LoadProject(projectFile));
    Project &added = *projects_.projects_.back();
    std::string error;
    if (!SaveFile(&error)) {
        projects_.projects_.pop_back();
        throw FileError(fullName_, 0, "cannot be written: " + error);
    }
    AnnounceAdded(added);
    ide_.GetEvents().GetSolutionEvents().Raise([&](SolutionEventsSink &sink) { sink.ProjectAdded(added); });
    return added;
}

Project &Solution::AddNewProject(std::string_view name, std::string_view path) {
    const std::string projectFile = AbsolutePath(path);
    if (!IsStorableValue(name)) {
        throw FileError(projectFile, 0, "a project needs a name without line breaks or blanks at either end");
    }
    if (!IsOpen()) throw FileError(projectFile, 0, "cannot be added: no solution is open");
    if (Exists(projectFile)) throw FileError(projectFile, 0, "exists already");
    // A new project usually gets a folder of its own; one made here goes again if adding fails.
    const QString folder = QString::fromStdString(FolderOf(projectFile));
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
    const QString text = FormatProjectFile({std::string(name), {}, {}});
    if (!QDir().mkpath(folder) || !WriteFileSafely(projectFile, EncodeText(text, {}), &error)) {
        undoFiles();
        throw FileError(projectFile, 0,
                        "cannot be written: " + (error.empty() ? std::string("no folder") : error));
    }
    try {
        return AddFromFile(projectFile);
    } catch (...) {
        undoFiles();
        throw;
    }
}

Project *Solution::AddSolutionFolder(std::string_view name, std::string *error) {
    const auto fail = [error](std::string reason) -> Project * {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    if (!IsStorableValue(name))
        return fail("a solution folder needs a name without line breaks or blanks at either end");
    if (!IsOpen()) return fail("no solution is open");
    projects_.projects_.push_back(std::make_unique<Project>(*this, std::string(name), std::string()));
    Project &added = *projects_.projects_.back();
    std::string reason;
    if (!SaveFile(&reason)) {
        projects_.projects_.pop_back();
        return fail(fullName_ + ": cannot be written: " + reason);
    }
    ide_.GetEvents().GetSolutionEvents().Raise([&](SolutionEventsSink &sink) { sink.ProjectAdded(added); });
    return &added;
}

bool Solution::Remove(Project &project) {
    auto &list = projects_.projects_;
    auto found = std::find_if(list.begin(), list.end(), [&](const auto &p) { return p.get() == &project; });
    if (found == list.end()) return false;
    const auto index = found - list.begin();
    std::unique_ptr<Project> removed = std::move(*found);
    list.erase(found);
    Project *oldStartup = startup_;
    if (startup_ == &project) startup_ = nullptr;
    if (!SaveFile()) {
        list.insert(list.begin() + index, std::move(removed));
        startup_ = oldStartup;
        return false;
    }
    VcProjectEngineEvents *events = ide_.GetEvents().GetObject("VCProjectEngineEventsObject");
    if (events && !project.IsSolutionFolder()) {
        events->Raise([&](VcProjectEngineEventsSink &sink) { sink.ItemRemoved(*project.Object(), nullptr); });
    }
    ide_.GetEvents().GetSolutionEvents().Raise(
        [&](SolutionEventsSink &sink) { sink.ProjectRemoved(project); });
    return true;
}

Project *Solution::ProjectContaining(std::string_view path) const {
    const std::string fullPath = AbsolutePath(path);
    for (const auto &project : projects_.projects_) {
        if (project->FindFile(fullPath)) return project.get();
    }
    return nullptr;
}

} // namespace velmora::ide
