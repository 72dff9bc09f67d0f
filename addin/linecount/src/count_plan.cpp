// Building the plan from the IDE. Projects are walked directly rather than looked up by name:
// two projects whose names differ only in case would otherwise both get the first one's files.
#include "linecount/count_plan.h"

#include "ide/ide.h"
#include "lumbrix/services/ide_services.h"

namespace velmora::lumbrix::linecount {
namespace {

void collectFileItems(ide::ProjectItems &items, std::vector<std::string> &files) {
    for (int i = 1; i <= items.count(); ++i) {
        ide::ProjectItem &item = *items.item(i);
        if (item.kind() == ide::ProjectItem::Kind::File) files.push_back(item.fileNames(1));
        collectFileItems(item.projectItems(), files);
    }
}

} // namespace

std::string reportPathIn(const std::string &projectFolder) {
    if (projectFolder.empty()) return {};
    return projectFolder + "/" + kReportFileName;
}

CountPlan planFromIde(lumbrix::IdeServices &services) {
    CountPlan plan;
    plan.solutionName = services.solutionName();
    plan.reportPath = reportPathIn(services.projectDirectory(services.activeProjectName()));
    ide::Solution &solution = services.ide().solution();
    if (!solution.fullName().empty()) plan.solutionFiles.push_back(solution.fullName());
    for (const auto &project : solution.projects()) {
        if (project->fullName().empty() || project->name().empty()) continue;
        plan.projects.push_back({project->name(), services.projectFiles(*project)});
        plan.solutionFiles.push_back(project->fullName());
        collectFileItems(project->projectItems(), plan.solutionFiles);
    }
    return plan;
}

} // namespace velmora::lumbrix::linecount
