// Building the plan from the IDE. Projects are walked directly rather than looked up by name:
// two projects whose names differ only in case would otherwise both get the first one's files.
#include "lumbrix/linecount/count_plan.h"

#include "ide/ide.h"
#include "lumbrix/services/ide_services.h"

namespace velmora::lumbrix::linecount {
namespace {

void CollectFileItems(ide::ProjectItems &items, std::vector<std::string> &files) {
    for (int i = 1; i <= items.Count(); ++i) {
        ide::ProjectItem &item = *items.Item(i);
        if (item.GetKind() == ide::ProjectItem::Kind::File) files.push_back(item.FileNames(1));
        CollectFileItems(item.GetProjectItems(), files);
    }
}

} // namespace

std::string ReportPathIn(const std::string &projectFolder) {
    if (projectFolder.empty()) return {};
    return projectFolder + "/" + kReportFileName;
}

CountPlan PlanFromIde(lumbrix::IdeServices &services) {
    CountPlan plan;
    plan.solutionName = services.SolutionName();
    plan.reportPath = ReportPathIn(services.ProjectDirectory(services.ActiveProjectName()));
    ide::Solution &solution = services.GetIde().GetSolution();
    if (!solution.FullName().empty()) plan.solutionFiles.push_back(solution.FullName());
    for (const auto &project : solution.GetProjects()) {
        if (project->FullName().empty() || project->Name().empty()) continue;
        plan.projects.push_back({project->Name(), services.ProjectFiles(*project)});
        plan.solutionFiles.push_back(project->FullName());
        CollectFileItems(project->GetProjectItems(), plan.solutionFiles);
    }
    return plan;
}

} // namespace velmora::lumbrix::linecount
