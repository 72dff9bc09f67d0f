#pragma once
// The solution: the one open solution file and its projects (docs/solution-format.md).
//
// Opening, creating and adding read or write files and throw FileError (naming the file and the
// line) when they cannot; a failed call changes nothing, neither in the IDE nor on disk.
// Changes of the solution's structure are written to its file at once, safely.
//
// Events (events.h): open raises the project engine's ItemAdded for each project and each of its
// folders and files, then Opened; close raises AfterClosing; adding a project raises ItemAdded for
// it and its items, then ProjectAdded; removing one raises ItemRemoved, then ProjectRemoved;
// SaveAs raises Renamed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ide/project.h"
#include "ide/text_file.h"

namespace velmora::ide {

class Ide;
class Solution;

class Projects {
  public:
    int Count() const { return static_cast<int>(projects_.size()); }
    Project *Item(int index) const; // from 1 to Count(); nothing outside
    auto begin() const { return projects_.begin(); }
    auto end() const { return projects_.end(); }

  private:
    friend class Solution;
    std::vector<std::unique_ptr<Project>> projects_;
};

class SolutionBuild {
  public:
    explicit SolutionBuild(Solution &solution) : solution_(solution) {}
    // The unique names (Project::UniqueName) of the start-up projects: none, or one.
    std::vector<std::string> StartupProjects() const;
    // Makes the project (of this solution; nothing for none) the start-up project and writes the
    // solution file; false when it cannot be written or the project is not a C++ project here.
    bool SetStartupProject(Project *project);

  private:
    Solution &solution_;
};

class Solution {
  public:
    explicit Solution(Ide &ide);
    ~Solution();
    Solution(const Solution &) = delete;
    Solution &operator=(const Solution &) = delete;

    bool IsOpen() const { return !fullName_.empty(); }
    const std::string &FullName() const { return fullName_; } // the solution file; empty when none
    std::string Directory() const;                            // its folder

    // Closes the open solution (if any) and opens the solution file with all its projects.
    void Open(std::string_view path);
    // Writes a new, empty solution file and opens it; refuses a file that exists.
    void Create(std::string_view path);
    // Makes a solution and one project from a folder of C and C++ sources: "<name>.vmsln" and
    // "<name>.vmproj" in the folder, the project holding every source and header file below it
    // (subfolders become project folders), then opens the solution. Refuses when either file exists.
    void CreateFromSourceFolder(std::string_view folder, std::string_view name);
    void Close();
    // Writes the solution under another name and makes that its file (raises Renamed). False
    // when it cannot be written.
    bool SaveAs(std::string_view path);

    Projects &GetProjects() { return projects_; }
    SolutionBuild &GetSolutionBuild() { return build_; }

    // Adds an existing project file to the solution.
    Project &AddFromFile(std::string_view projectFile);
    // Writes a new, empty project file and adds it; refuses a file that exists.
    Project &AddNewProject(std::string_view name, std::string_view projectFile);
    // Adds a solution folder (a project without file or items). Nothing, with the reason in
    // *error, for a name that cannot be stored, without an open solution, or when the solution
    // file cannot be written.
    Project *AddSolutionFolder(std::string_view name, std::string *error = nullptr);
    // Takes the project out of the solution (its files stay on disk); false when the solution
    // file cannot be written, or it is not a project of this solution.
    bool Remove(Project &project);

    // The project (the first one) whose items hold the file; nothing when none does.
    Project *ProjectContaining(std::string_view fullPath) const;

    Ide &GetIde() const { return ide_; }

  private:
    friend class Project;
    friend class SolutionBuild;
    struct Loaded;
    Loaded Load(const std::string &path) const;
    std::unique_ptr<Project> LoadProject(const std::string &projectFile) const;
    void Adopt(Loaded loaded);
    void AnnounceAdded(Project &project);
    bool SaveFile(std::string *error = nullptr) const;
    std::string FileText(const std::string &solutionFolder) const;
    void ThrowIfListed(const std::string &projectFile) const;

    Ide &ide_;
    std::string fullName_;
    TextFileFormat format_;
    Projects projects_;
    Project *startup_ = nullptr;
    SolutionBuild build_{*this};
};

} // namespace velmora::ide
