// A project of the solution and its items. A project may name the program it runs (program and
// arguments in its file); program() gives the absolute path and setProgram writes the file. The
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

std::unique_ptr<VcItem> engineViewOf(ProjectItem &item) {
    if (item.kind() == ProjectItem::Kind::File) return std::make_unique<VcFile>(item);
    return std::make_unique<VcFilter>(item);
}

std::vector<ProjectNode> nodesOf(const ProjectItems &items, const std::string &projectFolder) {
    std::vector<ProjectNode> nodes;
    for (int i = 1; i <= items.count(); ++i) {
        ProjectItem &item = *items.item(i);
        if (item.kind() == ProjectItem::Kind::Folder) {
            nodes.push_back({true, item.name(), 0, nodesOf(item.projectItems(), projectFolder)});
        } else {
            nodes.push_back({false, relativePath(item.fileNames(1), projectFolder), 0, {}});
        }
    }
    return nodes;
}

// The project engine's removal reports: the files (and folders) inside a folder first.
void announceRemoved(ProjectItem &item, VcItem *parent, VcProjectEngineEvents &events) {
    ProjectItems &children = item.projectItems();
    for (int i = 1; i <= children.count(); ++i)
        announceRemoved(*children.item(i), &item.vcItem(), events);
    events.raise([&](VcProjectEngineEventsSink &sink) { sink.itemRemoved(item.vcItem(), parent); });
}

} // namespace

// --- ProjectItems, ProjectItem ---------------------------------------------------------------

ProjectItem *ProjectItems::item(int index) const {
    if (index < 1 || index > count()) return nullptr;
    return items_[static_cast<std::size_t>(index - 1)].get();
}

ProjectItem::ProjectItem(Project &project, ProjectItem *parent, Kind kind, std::string nameOrPath)
    : project_(project), parent_(parent), kind_(kind), pathOrName_(std::move(nameOrPath)),
      engineView_(engineViewOf(*this)) {}

std::string ProjectItem::name() const {
    return kind_ == Kind::File ? fileNameOf(pathOrName_) : pathOrName_;
}

std::string ProjectItem::fileNames(int index) const {
    return index == 1 ? pathOrName_ : std::string();
}

bool ProjectItem::remove() {
    auto &siblings = project_.itemsOf(parent_).items_;
    auto found =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto &i) { return i.get() == this; });
    if (found == siblings.end()) return false;
    const auto index = found - siblings.begin();
    std::unique_ptr<ProjectItem> removed = std::move(*found);
    siblings.erase(found);
    if (!project_.save()) {
        siblings.insert(siblings.begin() + index, std::move(removed));
        return false;
    }
    VcItem *parent = project_.engineParentOf(parent_);
    if (VcProjectEngineEvents *events = project_.ide().events().getObject("VCProjectEngineEventsObject")) {
        announceRemoved(*removed, parent, *events);
    }
    return true; // `removed`, and with it this item, goes now
}

// --- the project engine's view --------------------------------------------------------------

const std::string &VcFile::fullPath() const {
    return item_.pathOrName_;
}
std::string VcFile::name() const {
    return item_.name();
}

const std::string &VcFilter::name() const {
    return item_.pathOrName_;
}
VcFile *VcFilter::addFile(std::string_view path) {
    return item_.project_.addFile(&item_, path);
}
VcFilter *VcFilter::addFilter(std::string_view name) {
    return item_.project_.addFilter(&item_, name);
}

const std::string &VcProject::name() const {
    return project_.name();
}
std::string VcProject::projectDirectory() const {
    return folderOf(project_.fullName());
}
VcFile *VcProject::addFile(std::string_view path) {
    return project_.addFile(nullptr, path);
}
VcFilter *VcProject::addFilter(std::string_view name) {
    return project_.addFilter(nullptr, name);
}

// --- Project ------------------------------------------------------------------------------

Project::Project(Solution &solution, std::string name, std::string fullName, TextFileFormat format)
    : solution_(solution), name_(std::move(name)), fullName_(std::move(fullName)), format_(format),
      engineView_(*this) {}

Project::~Project() = default;

Ide &Project::ide() const {
    return solution_.ide();
}

std::string Project::uniqueName() const {
    return isSolutionFolder() ? name_ : relativePath(fullName_, solution_.directory());
}

bool Project::setName(std::string_view name) {
    if (!isStorableValue(name)) return false;
    std::string oldName = std::exchange(name_, std::string(name));
    const bool written = isSolutionFolder() ? solution_.saveFile() : save();
    if (!written) {
        name_ = std::move(oldName);
        return false;
    }
    ide().events().solutionEvents().raise(
        [&](SolutionEventsSink &sink) { sink.projectRenamed(*this, oldName); });
    return true;
}

ProjectItem *Project::findFile(std::string_view fullPath) const {
    std::vector<const ProjectItems *> pending{&items_};
    while (!pending.empty()) {
        const ProjectItems *items = pending.back();
        pending.pop_back();
        for (int i = 1; i <= items->count(); ++i) {
            ProjectItem *item = items->item(i);
            if (item->kind() == ProjectItem::Kind::File && item->fileNames(1) == fullPath) return item;
            pending.push_back(&item->projectItems());
        }
    }
    return nullptr;
}

std::string Project::programPath() const {
    if (program_.empty()) return {};
    return std::filesystem::path(folderOf(fullName_)).append(program_).lexically_normal().string();
}

std::string Project::fileText() const {
    return formatProjectFile({name_, nodesOf(items_, folderOf(fullName_)), program_, arguments_})
        .toStdString();
}

bool Project::setProgram(std::string_view program, std::string_view arguments) {
    if (isSolutionFolder()) return false;
    if ((!program.empty() && !isStorableValue(program)) ||
        (!arguments.empty() && !isStorableValue(arguments))) {
        return false;
    }
    std::string oldProgram = std::exchange(program_, std::string(program));
    std::string oldArguments =
        std::exchange(arguments_, program.empty() ? std::string() : std::string(arguments));
    if (!save()) {
        program_ = std::move(oldProgram);
        arguments_ = std::move(oldArguments);
        return false;
    }
    return true;
}

bool Project::save(std::string *error) const {
    if (isSolutionFolder()) return true;
    return writeFileSafely(fullName_, encodeText(QString::fromStdString(fileText()), format_), error);
}

VcFile *Project::addFile(ProjectItem *folder, std::string_view path) {
    if (path.empty() || isSolutionFolder()) return nullptr;
    const std::string fullPath = absolutePath(path, folderOf(fullName_));
    if (!isStorableValue(relativePath(fullPath, folderOf(fullName_)))) return nullptr;
    if (QFileInfo(QString::fromStdString(fullPath)).isDir() || findFile(fullPath)) return nullptr;
    auto &items = itemsOf(folder).items_;
    items.push_back(std::make_unique<ProjectItem>(*this, folder, ProjectItem::Kind::File, fullPath));
    ProjectItem &added = *items.back();
    if (!save()) {
        items.pop_back();
        return nullptr;
    }
    VcFile *file = added.vcItem().asFile();
    if (VcProjectEngineEvents *events = ide().events().getObject("VCProjectEngineEventsObject")) {
        VcItem *parent = engineParentOf(folder);
        events->raise([&](VcProjectEngineEventsSink &sink) { sink.itemAdded(*file, parent); });
    }
    return file;
}

VcFilter *Project::addFilter(ProjectItem *folder, std::string_view name) {
    if (!isStorableValue(name) || isSolutionFolder()) return nullptr;
    auto &items = itemsOf(folder).items_;
    const bool taken = std::any_of(items.begin(), items.end(), [&](const auto &item) {
        return item->kind() == ProjectItem::Kind::Folder && item->name() == name;
    });
    if (taken) return nullptr;
    items.push_back(
        std::make_unique<ProjectItem>(*this, folder, ProjectItem::Kind::Folder, std::string(name)));
    ProjectItem &added = *items.back();
    if (!save()) {
        items.pop_back();
        return nullptr;
    }
    VcFilter *filter = added.vcItem().asFilter();
    if (VcProjectEngineEvents *events = ide().events().getObject("VCProjectEngineEventsObject")) {
        VcItem *parent = engineParentOf(folder);
        events->raise([&](VcProjectEngineEventsSink &sink) { sink.itemAdded(*filter, parent); });
    }
    return filter;
}

// --- reading a project file -----------------------------------------------------------------

namespace {

struct ItemBuilder {
    const std::string &projectFile;
    std::string folder;
    Project &project;
    std::map<std::string, int> lineOfFile;

    void build(const std::vector<ProjectNode> &nodes, ProjectItem *parent,
               std::vector<std::unique_ptr<ProjectItem>> &into) {
        for (const ProjectNode &node : nodes) {
            if (node.folder) {
                into.push_back(
                    std::make_unique<ProjectItem>(project, parent, ProjectItem::Kind::Folder, node.text));
                ProjectItem &added = *into.back();
                build(node.children, &added, childrenOf(added));
                continue;
            }
            const std::string fullPath = absolutePath(node.text, folder);
            auto [first, isNew] = lineOfFile.emplace(fullPath, node.line);
            if (!isNew) {
                throw FileError(projectFile, node.line,
                                "file \"" + node.text + "\" is listed twice (first on line " +
                                    std::to_string(first->second) + ")");
            }
            into.push_back(std::make_unique<ProjectItem>(project, parent, ProjectItem::Kind::File, fullPath));
        }
    }

    static std::vector<std::unique_ptr<ProjectItem>> &childrenOf(ProjectItem &item);
};

} // namespace

// ProjectLoader is the one friend of ProjectItems outside the item classes.
std::vector<std::unique_ptr<ProjectItem>> &ItemBuilder::childrenOf(ProjectItem &item) {
    return ProjectLoader::itemsOf(item.projectItems());
}

std::vector<std::unique_ptr<ProjectItem>> &ProjectLoader::itemsOf(ProjectItems &items) {
    return items.items_;
}

std::unique_ptr<Project> ProjectLoader::read(Solution &solution, const std::string &projectFile) {
    std::string error;
    std::optional<TextFile> content = readTextFile(projectFile, &error);
    if (!content) throw FileError(projectFile, 0, "cannot be read: " + error);
    const ProjectFileData data = parseProjectFile(projectFile, content->text);
    auto project = std::make_unique<Project>(solution, data.name, projectFile, content->format);
    project->program_ = data.program;
    project->arguments_ = data.arguments;
    ItemBuilder builder{projectFile, folderOf(projectFile), *project, {}};
    builder.build(data.items, nullptr, itemsOf(project->projectItems()));
    return project;
}

} // namespace velmora::ide
