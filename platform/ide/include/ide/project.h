#pragma once
// Projects of a solution and their items, seen two ways:
//
// - the general automation view: Project (Name, FullName, ProjectItems, Object) and ProjectItem
//   (FileNames(1), nested ProjectItems, Remove);
// - the C++ project engine's view (VcItem): a project (VcProject, with its add-file
//   operation), a folder of a project (VcFilter) and a file (VcFile). Its events report items
//   in this view.
//
// A project lives in a project file (docs/solution-format.md). Every change of a project's
// items or name is written to its file at once, safely; a change whose file cannot be
// written is not made. A solution folder is a project without a file (an empty FullName) and
// without items.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ide/text_file.h"

namespace velmora::ide {

class Ide;
class Project;
class ProjectItem;
class Solution;
class VcFile;
class VcFilter;
class VcProject;

class VcItem {
  public:
    virtual ~VcItem() = default;
    virtual VcFile *asFile() { return nullptr; }
    virtual VcFilter *asFilter() { return nullptr; }
    virtual VcProject *asProject() { return nullptr; }
};

class ProjectItems {
  public:
    int count() const { return static_cast<int>(items_.size()); }
    ProjectItem *item(int index) const; // from 1 to count(); nothing outside

  private:
    friend class Project;
    friend class ProjectItem;
    friend class ProjectLoader;
    std::vector<std::unique_ptr<ProjectItem>> items_;
};

class VcFile final : public VcItem {
  public:
    explicit VcFile(ProjectItem &item) : item_(item) {}
    VcFile *asFile() override { return this; }
    const std::string &fullPath() const;
    std::string name() const;
    ProjectItem &projectItem() const { return item_; }

  private:
    ProjectItem &item_;
};

class VcFilter final : public VcItem {
  public:
    explicit VcFilter(ProjectItem &item) : item_(item) {}
    VcFilter *asFilter() override { return this; }
    const std::string &name() const;
    // As VcProject's, but into this folder.
    VcFile *addFile(std::string_view path);
    VcFilter *addFilter(std::string_view name);
    ProjectItem &projectItem() const { return item_; }

  private:
    ProjectItem &item_;
};

class ProjectItem {
  public:
    enum class Kind { File, Folder };

    ProjectItem(Project &project, ProjectItem *parent, Kind kind, std::string nameOrPath);
    ProjectItem(const ProjectItem &) = delete;
    ProjectItem &operator=(const ProjectItem &) = delete;

    Kind kind() const { return kind_; }
    std::string name() const; // a file's name without folder, a folder's name
    // FileNames(1): a file's full path, a folder's name. Empty for any other index.
    std::string fileNames(int index) const;
    ProjectItems &projectItems() { return children_; } // a folder's items; none for a file
    Project &containingProject() const { return project_; }
    ProjectItem *parent() const { return parent_; }
    VcItem &vcItem() { return *engineView_; }

    // Takes the item (a folder with everything in it) out of its project; files stay on disk.
    // False when the project file cannot be written; the item then stays.
    bool remove();

  private:
    friend class Project;
    friend class VcFile;
    friend class VcFilter;
    Project &project_;
    ProjectItem *parent_;
    Kind kind_;
    std::string pathOrName_; // a file's full path, a folder's name
    ProjectItems children_;
    std::unique_ptr<VcItem> engineView_;
};

class VcProject final : public VcItem {
  public:
    explicit VcProject(Project &project) : project_(project) {}
    VcProject *asProject() override { return this; }
    const std::string &name() const;
    std::string projectDirectory() const; // the folder of the project file
    // Adds a file to the project. A relative path is taken from the project's folder ("./A.h");
    // the file need not exist yet. Nothing when the path is empty or a folder, the file is in the
    // project already or the project file cannot be written.
    VcFile *addFile(std::string_view path);
    VcFilter *addFilter(std::string_view name);
    Project &project() const { return project_; }

  private:
    Project &project_;
};

class Project {
  public:
    // A project read from its file, or a solution folder (empty fullName).
    Project(Solution &solution, std::string name, std::string fullName, TextFileFormat format = {});
    ~Project();
    Project(const Project &) = delete;
    Project &operator=(const Project &) = delete;

    const std::string &name() const { return name_; }
    // Renames the project and raises ProjectRenamed; false for an empty name or when the file
    // cannot be written (the name then stays).
    bool setName(std::string_view name);
    const std::string &fullName() const { return fullName_; } // the project file; empty for a folder
    // The project file relative to the solution's folder (the name the solution's start-up
    // project list uses); a solution folder's name.
    std::string uniqueName() const;
    bool isSolutionFolder() const { return fullName_.empty(); }
    // The program the project builds, which `velmora track` runs and the Studio starts when
    // debugging starts: as its file names it ("program build/crossing"), and as a path (a relative
    // one taken from the project file's folder); empty when the file names none. Its arguments as
    // written, split at blanks by the host that runs it.
    const std::string &program() const { return program_; }
    std::string programPath() const;
    const std::string &arguments() const { return arguments_; }
    // Names the program (empty: none) and its arguments, writing the project file; false when it
    // cannot be written or a value cannot be stored (nothing then changes).
    bool setProgram(std::string_view program, std::string_view arguments);

    ProjectItems &projectItems() { return items_; }
    // The project as a C++ project; nothing for a solution folder.
    VcProject *object() { return isSolutionFolder() ? nullptr : &engineView_; }
    Solution &solution() const { return solution_; }

    // The item of a file, searched through every folder; nothing when it is not in the project.
    ProjectItem *findFile(std::string_view fullPath) const;

    // Writes the project file; false when it could not be written (the old file stays).
    bool save(std::string *error = nullptr) const;
    std::string fileText() const;

  private:
    friend class ProjectItem;
    friend class VcFilter;
    friend class VcProject;
    friend class ProjectLoader;
    VcFile *addFile(ProjectItem *folder, std::string_view path);
    VcFilter *addFilter(ProjectItem *folder, std::string_view name);
    ProjectItems &itemsOf(ProjectItem *folder) { return folder ? folder->children_ : items_; }
    VcItem *engineParentOf(ProjectItem *folder) { return folder ? folder->engineView_.get() : &engineView_; }
    Ide &ide() const;

    Solution &solution_;
    std::string name_;
    std::string fullName_;
    TextFileFormat format_;
    ProjectItems items_;
    VcProject engineView_;
    std::string program_;
    std::string arguments_;
};

} // namespace velmora::ide
