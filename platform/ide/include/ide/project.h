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
    virtual VcFile *AsFile() { return nullptr; }
    virtual VcFilter *AsFilter() { return nullptr; }
    virtual VcProject *AsProject() { return nullptr; }
};

class ProjectItems {
  public:
    int Count() const { return static_cast<int>(items_.size()); }
    ProjectItem *Item(int index) const; // from 1 to Count(); nothing outside

  private:
    friend class Project;
    friend class ProjectItem;
    friend class ProjectLoader;
    std::vector<std::unique_ptr<ProjectItem>> items_;
};

class VcFile final : public VcItem {
  public:
    explicit VcFile(ProjectItem &item) : item_(item) {}
    VcFile *AsFile() override { return this; }
    const std::string &FullPath() const;
    std::string Name() const;
    ProjectItem &GetProjectItem() const { return item_; }

  private:
    ProjectItem &item_;
};

class VcFilter final : public VcItem {
  public:
    explicit VcFilter(ProjectItem &item) : item_(item) {}
    VcFilter *AsFilter() override { return this; }
    const std::string &Name() const;
    // As VcProject's, but into this folder.
    VcFile *AddFile(std::string_view path);
    VcFilter *AddFilter(std::string_view name);
    ProjectItem &GetProjectItem() const { return item_; }

  private:
    ProjectItem &item_;
};

class ProjectItem {
  public:
    enum class Kind { File, Folder };

    ProjectItem(Project &project, ProjectItem *parent, Kind kind, std::string nameOrPath);
    ProjectItem(const ProjectItem &) = delete;
    ProjectItem &operator=(const ProjectItem &) = delete;

    Kind GetKind() const { return kind_; }
    std::string Name() const; // a file's name without folder, a folder's name
    // FileNames(1): a file's full path, a folder's name. Empty for any other index.
    std::string FileNames(int index) const;
    ProjectItems &GetProjectItems() { return children_; } // a folder's items; none for a file
    Project &ContainingProject() const { return project_; }
    ProjectItem *Parent() const { return parent_; }
    VcItem &GetVcItem() { return *engineView_; }

    // Takes the item (a folder with everything in it) out of its project; files stay on disk.
    // False when the project file cannot be written; the item then stays.
    bool Remove();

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
    VcProject *AsProject() override { return this; }
    const std::string &Name() const;
    std::string ProjectDirectory() const; // the folder of the project file
    // Adds a file to the project. A relative path is taken from the project's folder ("./A.h");
    // the file need not exist yet. Nothing when the path is empty or a folder, the file is in the
    // project already or the project file cannot be written.
    VcFile *AddFile(std::string_view path);
    VcFilter *AddFilter(std::string_view name);
    Project &GetProject() const { return project_; }

  private:
    Project &project_;
};

class Project {
  public:
    // A project read from its file, or a solution folder (empty FullName).
    Project(Solution &solution, std::string name, std::string fullName, TextFileFormat format = {});
    ~Project();
    Project(const Project &) = delete;
    Project &operator=(const Project &) = delete;

    const std::string &Name() const { return name_; }
    // Renames the project and raises ProjectRenamed; false for an empty name or when the file
    // cannot be written (the name then stays).
    bool SetName(std::string_view name);
    const std::string &FullName() const { return fullName_; } // the project file; empty for a folder
    // The project file relative to the solution's folder (the name the solution's start-up
    // project list uses); a solution folder's name.
    std::string UniqueName() const;
    bool IsSolutionFolder() const { return fullName_.empty(); }
    // The program the project builds, which `velmora track` runs and the Studio starts when
    // debugging starts: as its file names it ("program build/crossing"), and as a path (a relative
    // one taken from the project file's folder); empty when the file names none. Its arguments as
    // written, split at blanks by the host that runs it.
    const std::string &Program() const { return program_; }
    std::string ProgramPath() const;
    const std::string &Arguments() const { return arguments_; }
    // Names the program (empty: none) and its arguments, writing the project file; false when it
    // cannot be written or a value cannot be stored (nothing then changes).
    bool SetProgram(std::string_view program, std::string_view arguments);

    ProjectItems &GetProjectItems() { return items_; }
    // The project as a C++ project; nothing for a solution folder.
    VcProject *Object() { return IsSolutionFolder() ? nullptr : &engineView_; }
    Solution &GetSolution() const { return solution_; }

    // The item of a file, searched through every folder; nothing when it is not in the project.
    ProjectItem *FindFile(std::string_view fullPath) const;

    // Writes the project file; false when it could not be written (the old file stays).
    bool Save(std::string *error = nullptr) const;
    std::string FileText() const;

  private:
    friend class ProjectItem;
    friend class VcFilter;
    friend class VcProject;
    friend class ProjectLoader;
    VcFile *AddFile(ProjectItem *folder, std::string_view path);
    VcFilter *AddFilter(ProjectItem *folder, std::string_view name);
    ProjectItems &ItemsOf(ProjectItem *folder) { return folder ? folder->children_ : items_; }
    VcItem *EngineParentOf(ProjectItem *folder) { return folder ? folder->engineView_.get() : &engineView_; }
    Ide &GetIde() const;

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
