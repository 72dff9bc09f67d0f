// A project of the solution and its items. A project may name the program it runs (program and
// arguments in its file); Program() gives the absolute path and SetProgram writes the file. The
// Studio's Debug > Start runs it.
#include "ide/project.h"

#include <QFileInfo>
#include <filesystem>
#include <map>

#include "ide/file_error.h"
#include "ide/ide.h"
#include "ide/solution.h"
#include "keyword_lines.h"
#include "paths.h"
#include "project_file.h"
#include "project_loader.h"

namespace velmora::ide {
namespace {

// Runs inside the ProjectItem constructor, on an item that is still being built. It reads the
// item's kind, so the kind has to be initialized before the view.
std::unique_ptr<VcItem> EngineViewOf(ProjectItem &item) {
    if (item.GetKind() == ProjectItem::Kind::File) return std::make_unique<VcFile>(item);
    return std::make_unique<VcFilter>(item);
}

// Turns the live items into the tree FormatProjectFile writes, folder by folder and in list order.
// The line numbers stay 0 because they matter only for errors while reading.
std::vector<ProjectNode> NodesOf(const ProjectItems &items, const std::string &projectFolder) {
    std::vector<ProjectNode> nodes;
    for (int i = 1; i <= items.Count(); ++i) {
        ProjectItem &item = *items.Item(i);
        if (item.GetKind() == ProjectItem::Kind::Folder) {
            nodes.push_back({true, item.Name(), 0, NodesOf(item.GetProjectItems(), projectFolder)});
        } else {
            // Items hold absolute paths and the file holds relative ones: "/p/src/a.c" in a
            // project in "/p" becomes "src/a.c".
            nodes.push_back({false, RelativePath(item.FileNames(1), projectFolder), 0, {}});
        }
    }
    return nodes;
}

// The project engine's removal reports: the files (and folders) inside a folder first.
void AnnounceRemoved(ProjectItem &item, VcItem *parent, VcProjectEngineEvents &events) {
    ProjectItems &children = item.GetProjectItems();
    // The children are still in their folder here, so a sink gets views of live items, each with
    // the folder's own view as its parent.
    for (int i = 1; i <= children.Count(); ++i)
        AnnounceRemoved(*children.Item(i), &item.GetVcItem(), events);
    events.Raise([&](VcProjectEngineEventsSink &sink) { sink.ItemRemoved(item.GetVcItem(), parent); });
}

} // namespace

// --- ProjectItems, ProjectItem ---------------------------------------------------------------

ProjectItem *ProjectItems::Item(int index) const {
    // Indexes count from 1, so with three items 1 to 3 are valid, and 0 or 4 gives nullptr.
    if (index < 1 || index > Count()) return nullptr;
    return items_[static_cast<std::size_t>(index - 1)].get();
}

// For a file nameOrPath is the absolute, cleaned path, which FindFile compares exactly; for a
// folder it is the plain name.
ProjectItem::ProjectItem(Project &project, ProjectItem *parent, Kind kind, std::string nameOrPath)
    : project_(project), parent_(parent), kind_(kind), pathOrName_(std::move(nameOrPath)),
      engineView_(EngineViewOf(*this)) {}

std::string ProjectItem::Name() const {
    return kind_ == Kind::File ? FileNameOf(pathOrName_) : pathOrName_;
}

std::string ProjectItem::FileNames(int index) const {
    return index == 1 ? pathOrName_ : std::string();
}

// Takes the item out of its list first, because Save writes whatever the lists hold at that
// moment. The item stays alive in a local pointer, so it can be put back if saving fails and shown
// to the sinks if it succeeds. After a true result the item and its view no longer exist, and
// callers must drop their pointers to them.
bool ProjectItem::Remove() {
    auto &siblings = project_.ItemsOf(parent_).items_;
    auto found =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto &i) { return i.get() == this; });
    if (found == siblings.end()) return false;
    // The erase below invalidates the iterator, so the position is kept as a number: the second of
    // three items has index 1 and goes back between the other two.
    const auto index = found - siblings.begin();
    std::unique_ptr<ProjectItem> removed = std::move(*found);
    siblings.erase(found);
    if (!project_.Save()) {
        siblings.insert(siblings.begin() + index, std::move(removed));
        return false;
    }
    VcItem *parent = project_.EngineParentOf(parent_);
    if (VcProjectEngineEvents *events =
            project_.GetIde().GetEvents().GetObject("VCProjectEngineEventsObject")) {
        AnnounceRemoved(*removed, parent, *events);
    }
    return true; // `removed`, and with it this item, goes now
}

// --- the project engine's view --------------------------------------------------------------

const std::string &VcFile::FullPath() const {
    return item_.pathOrName_;
}
std::string VcFile::Name() const {
    return item_.Name();
}

const std::string &VcFilter::Name() const {
    return item_.pathOrName_;
}
VcFile *VcFilter::AddFile(std::string_view path) {
    // The new file goes into this folder; VcProject passes nullptr instead, which means the top
    // level of the project.
    return item_.project_.AddFile(&item_, path);
}
VcFilter *VcFilter::AddFilter(std::string_view name) {
    return item_.project_.AddFilter(&item_, name);
}

const std::string &VcProject::Name() const {
    return project_.Name();
}
std::string VcProject::ProjectDirectory() const {
    return FolderOf(project_.FullName());
}
VcFile *VcProject::AddFile(std::string_view path) {
    return project_.AddFile(nullptr, path);
}
VcFilter *VcProject::AddFilter(std::string_view name) {
    return project_.AddFilter(nullptr, name);
}

// --- Project ------------------------------------------------------------------------------

Project::Project(Solution &solution, std::string name, std::string fullName, TextFileFormat format)
    : solution_(solution), name_(std::move(name)), fullName_(std::move(fullName)), format_(format),
      engineView_(*this) {}

Project::~Project() = default;

Ide &Project::GetIde() const {
    return solution_.GetIde();
}

std::string Project::UniqueName() const {
    // A solution folder has no file and is known by its name. A project file "/s/app/app.proj" in
    // a solution in "/s" gives "app/app.proj".
    return IsSolutionFolder() ? name_ : RelativePath(fullName_, solution_.Directory());
}

bool Project::SetName(std::string_view name) {
    if (!IsStorableValue(name)) return false;
    // The new name must be in place before saving, since the text to write is made from name_. The
    // old one is kept for the rollback and for the event.
    std::string oldName = std::exchange(name_, std::string(name));
    // A solution folder's name is stored in the solution file, a project's name in its own file.
    const bool written = IsSolutionFolder() ? solution_.SaveFile() : Save();
    if (!written) {
        name_ = std::move(oldName);
        return false;
    }
    GetIde().GetEvents().GetSolutionEvents().Raise(
        [&](SolutionEventsSink &sink) { sink.ProjectRenamed(*this, oldName); });
    return true;
}

// Walks the tree with a list of pending item lists instead of recursion. The path must be absolute
// and cleaned, as AbsolutePath returns it, or it will not match. A file is in a project at most
// once, so the order of the search does not affect the result.
ProjectItem *Project::FindFile(std::string_view fullPath) const {
    std::vector<const ProjectItems *> pending{&items_};
    while (!pending.empty()) {
        const ProjectItems *items = pending.back();
        pending.pop_back();
        for (int i = 1; i <= items->Count(); ++i) {
            ProjectItem *item = items->Item(i);
            if (item->GetKind() == ProjectItem::Kind::File && item->FileNames(1) == fullPath) return item;
            pending.push_back(&item->GetProjectItems());
        }
    }
    return nullptr;
}

std::string Project::ProgramPath() const {
    if (program_.empty()) return {};
    // Appending an absolute program replaces the folder. A relative one is joined and tidied:
    // "../out/run" for a project in "/p/app" gives "/p/out/run".
    return std::filesystem::path(FolderOf(fullName_)).append(program_).lexically_normal().string();
}

std::string Project::FileText() const {
    return FormatProjectFile({name_, NodesOf(items_, FolderOf(fullName_)), program_, arguments_})
        .toStdString();
}

bool Project::SetProgram(std::string_view program, std::string_view arguments) {
    if (IsSolutionFolder()) return false;
    // An empty value means that no line is written for it, so only values that will be written as
    // text are checked.
    if ((!program.empty() && !IsStorableValue(program)) ||
        (!arguments.empty() && !IsStorableValue(arguments))) {
        return false;
    }
    std::string oldProgram = std::exchange(program_, std::string(program));
    // Clearing the program clears the arguments too, because ParseProjectFile rejects an
    // "arguments" line without a "program" line.
    std::string oldArguments =
        std::exchange(arguments_, program.empty() ? std::string() : std::string(arguments));
    if (!Save()) {
        program_ = std::move(oldProgram);
        arguments_ = std::move(oldArguments);
        return false;
    }
    return true;
}

bool Project::Save(std::string *error) const {
    // A solution folder has no project file to write, so this counts as success and callers need
    // no special case.
    if (IsSolutionFolder()) return true;
    return WriteFileSafely(fullName_, EncodeText(QString::fromStdString(FileText()), format_), error);
}

VcFile *Project::AddFile(ProjectItem *folder, std::string_view path) {
    if (path.empty() || IsSolutionFolder()) return nullptr;
    // A relative path is meant from the project file's folder, not from the current directory.
    const std::string fullPath = AbsolutePath(path, FolderOf(fullName_));
    // The relative form is what gets written to the file, so that is the form that must be
    // storable.
    if (!IsStorableValue(RelativePath(fullPath, FolderOf(fullName_)))) return nullptr;
    if (QFileInfo(QString::fromStdString(fullPath)).isDir() || FindFile(fullPath)) return nullptr;
    auto &items = ItemsOf(folder).items_;
    // The item joins the list before Save, because the file's text is built from the list; a
    // failed save takes it off again.
    items.push_back(std::make_unique<ProjectItem>(*this, folder, ProjectItem::Kind::File, fullPath));
    // Refers to the item itself, not to its slot in the vector, so it stays valid when the vector
    // grows.
    ProjectItem &added = *items.back();
    if (!Save()) {
        items.pop_back();
        return nullptr;
    }
    VcFile *file = added.GetVcItem().AsFile();
    if (VcProjectEngineEvents *events = GetIde().GetEvents().GetObject("VCProjectEngineEventsObject")) {
        VcItem *parent = EngineParentOf(folder);
        events->Raise([&](VcProjectEngineEventsSink &sink) { sink.ItemAdded(*file, parent); });
    }
    return file;
}

VcFilter *Project::AddFilter(ProjectItem *folder, std::string_view name) {
    if (!IsStorableValue(name) || IsSolutionFolder()) return nullptr;
    auto &items = ItemsOf(folder).items_;
    // Only folders directly beside the new one count. The same name may be used in another folder,
    // or by a file here.
    const bool taken = std::any_of(items.begin(), items.end(), [&](const auto &item) {
        return item->GetKind() == ProjectItem::Kind::Folder && item->Name() == name;
    });
    if (taken) return nullptr;
    items.push_back(
        std::make_unique<ProjectItem>(*this, folder, ProjectItem::Kind::Folder, std::string(name)));
    ProjectItem &added = *items.back();
    if (!Save()) {
        items.pop_back();
        return nullptr;
    }
    VcFilter *filter = added.GetVcItem().AsFilter();
    if (VcProjectEngineEvents *events = GetIde().GetEvents().GetObject("VCProjectEngineEventsObject")) {
        VcItem *parent = EngineParentOf(folder);
        events->Raise([&](VcProjectEngineEventsSink &sink) { sink.ItemAdded(*filter, parent); });
    }
    return filter;
}

// --- reading a project file -----------------------------------------------------------------

namespace {

// Builds the item tree of a project from the parsed nodes. It raises no events and saves nothing;
// Solution announces the items once the project is in its list.
struct ItemBuilder {
    const std::string &projectFile;
    std::string folder;
    Project &project;
    // Absolute path to the line that first listed it. One map serves the whole tree, so a file
    // repeated in a different folder is found too.
    std::map<std::string, int> lineOfFile;

    void Build(const std::vector<ProjectNode> &nodes, ProjectItem *parent,
               std::vector<std::unique_ptr<ProjectItem>> &into) {
        for (const ProjectNode &node : nodes) {
            if (node.folder) {
                into.push_back(
                    std::make_unique<ProjectItem>(project, parent, ProjectItem::Kind::Folder, node.text));
                ProjectItem &added = *into.back();
                // The children go into the new folder's own list, with that folder as their
                // parent.
                Build(node.children, &added, ChildrenOf(added));
                continue;
            }
            const std::string fullPath = AbsolutePath(node.text, folder);
            auto [first, isNew] = lineOfFile.emplace(fullPath, node.line);
            if (!isNew) {
                throw FileError(projectFile, node.line,
                                "file \"" + node.text + "\" is listed twice (first on line " +
                                    std::to_string(first->second) + ")");
            }
            into.push_back(std::make_unique<ProjectItem>(project, parent, ProjectItem::Kind::File, fullPath));
        }
    }

    static std::vector<std::unique_ptr<ProjectItem>> &ChildrenOf(ProjectItem &item);
};

} // namespace

// ProjectLoader is the one friend of ProjectItems outside the item classes.
std::vector<std::unique_ptr<ProjectItem>> &ItemBuilder::ChildrenOf(ProjectItem &item) {
    return ProjectLoader::ItemsOf(item.GetProjectItems());
}

std::vector<std::unique_ptr<ProjectItem>> &ProjectLoader::ItemsOf(ProjectItems &items) {
    return items.items_;
}

// Parses the whole file before creating the project. A FileError at any step destroys what was
// built, and the solution's list is not touched.
std::unique_ptr<Project> ProjectLoader::Read(Solution &solution, const std::string &projectFile) {
    std::string error;
    std::optional<TextFile> content = ReadTextFile(projectFile, &error);
    if (!content) throw FileError(projectFile, 0, "cannot be read: " + error);
    const ProjectFileData data = ParseProjectFile(projectFile, content->text);
    // The format found while reading is kept with the project, and Save encodes with it.
    auto project = std::make_unique<Project>(solution, data.name, projectFile, content->format);
    // Set directly, since SetProgram would write the file that is just being read.
    project->program_ = data.program;
    project->arguments_ = data.arguments;
    ItemBuilder builder{projectFile, FolderOf(projectFile), *project, {}};
    // The top-level items have no parent item, hence nullptr.
    builder.Build(data.items, nullptr, ItemsOf(project->GetProjectItems()));
    return project;
}

} // namespace velmora::ide
