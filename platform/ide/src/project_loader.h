#pragma once
// Reads a project file into a Project of a solution.

#include <memory>
#include <string>
#include <vector>

namespace velmora::ide {

class Project;
class ProjectItems;
class ProjectItem;
class Solution;

class ProjectLoader {
  public:
    // Throws FileError: a file that cannot be read (line 0), or the line of the first fault.
    static std::unique_ptr<Project> Read(Solution &solution, const std::string &projectFile);
    // The list behind a project's or folder's items, filled while reading.
    static std::vector<std::unique_ptr<ProjectItem>> &ItemsOf(ProjectItems &items);
};

} // namespace velmora::ide
