/*
 * Looks up and creates the control's records by project index and name. Searches are linear,
 * ignore case and return the first match, and a missing entry gives null or -1. AppFor is the one
 * lookup that adds a record.
 */
#include "ramulo/model/records.h"
#include "vbase/case_compare.h"

#include "ramulo/model/node_labels.h"

namespace velmora::ramulo {

// The event identifier path and lists are left as they are; callers clear those themselves.
void ModelRecords::FreeRecords() {
    projects.clear();
    apps.clear();
}

int ModelRecords::ProjectIndex(std::string_view projectName) const {
    for (std::size_t i = 0; i < projects.size(); ++i)
        if (vbase::EqualsIgnoringCase(projects[i].name, projectName)) return static_cast<int>(i);
    return -1;
}

const AppRecord *ModelRecords::FindApp(int projectIndex, std::string_view appName) const {
    if (projectIndex < 0 || static_cast<std::size_t>(projectIndex) >= apps.size()) return nullptr;
    for (const AppRecord &app : apps[projectIndex])
        if (vbase::EqualsIgnoringCase(app.name, appName)) return &app;
    return nullptr;
}

AppRecord *ModelRecords::FindApp(int projectIndex, std::string_view appName) {
    return const_cast<AppRecord *>(static_cast<const ModelRecords *>(this)->FindApp(projectIndex, appName));
}

AppRecord &ModelRecords::AppFor(int projectIndex, std::string_view appName) {
    if (AppRecord *app = FindApp(projectIndex, appName)) return *app;
    // The index must not be negative. Missing lists are filled in up to it: index 2 with one list
    // present gives three.
    if (apps.size() <= static_cast<std::size_t>(projectIndex)) apps.resize(projectIndex + 1);
    apps[projectIndex].push_front(AppRecord{std::string(appName), {}, {}});
    return apps[projectIndex].front();
}

SourceFileRecord *ModelRecords::FindFile(int projectIndex, std::string_view path) {
    if (projectIndex < 0 || static_cast<std::size_t>(projectIndex) >= projects.size()) return nullptr;
    for (SourceFileRecord &file : projects[projectIndex].files)
        if (vbase::EqualsIgnoringCase(file.path, path)) return &file;
    return nullptr;
}

} // namespace velmora::ramulo
