// What one count covers, taken from the IDE before the count starts: the solution's name, its
// projects with their files in list order, where the report goes, and every file that belongs
// to the solution (which the calculator must never write).
//
// The IDE's objects live on its user-interface thread; the count runs on a worker thread of
// its own, so it gets this plain copy and never reaches into the IDE.
#pragma once

#include <string>
#include <vector>

namespace velmora::lumbrix {
class IdeServices;
}

namespace velmora::lumbrix::linecount {

// The report's file name, written to the active project's folder.
inline constexpr const char *kReportFileName = "$PrjCL.txt";

struct ProjectPlan {
    std::string name;
    std::vector<std::string> files; // full paths as the IDE gives them, headers first
};

struct CountPlan {
    std::string solutionName;
    // The report: the active project's folder and "/$PrjCL.txt"; empty when there is no active
    // project or it has no folder, so that no report can be made.
    std::string reportPath;
    std::vector<ProjectPlan> projects;
    // The solution file, the project files and every file item of every project, whatever its
    // kind: the report and a saved copy are never written over any of them.
    std::vector<std::string> solutionFiles;
};

// The report path for a project folder; empty for no folder.
std::string ReportPathIn(const std::string &projectFolder);

// The plan of the open solution: the projects that have a file and a name, in solution order,
// each with its headers and then its .c and .cpp sources.
CountPlan PlanFromIde(lumbrix::IdeServices &services);

} // namespace velmora::lumbrix::linecount
