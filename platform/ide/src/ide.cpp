// The IDE's root object. The active projects are the projects the host selected (SelectProjects),
// else the project that holds the active document, else none.
#include "ide/ide.h"

#include <algorithm>

#include "paths.h"

namespace velmora::ide {

Ide::Ide() : clipboard_(std::make_unique<MemoryClipboard>()), documents_(*this), itemOperations_(*this) {}

Ide::~Ide() {
    undoContext_.Close();
    documents_.CloseAll();
}

void Ide::SetClipboard(std::unique_ptr<Clipboard> clipboard) {
    if (clipboard) clipboard_ = std::move(clipboard);
}

std::vector<Project *> Ide::ActiveSolutionProjects() {
    // A selection may name projects that have left the solution since.
    std::vector<Project *> active;
    for (Project *project : selected_) {
        for (const auto &listed : solution_.GetProjects()) {
            if (listed.get() == project) active.push_back(project);
        }
    }
    if (!active.empty()) return active;
    if (Document *document = documents_.ActiveDocument()) {
        if (Project *project = solution_.ProjectContaining(document->FullName())) return {project};
    }
    return {};
}

bool Ide::ExecuteCommand(std::string_view command, std::string_view /*arguments*/) {
    if (EqualsIgnoringCase(command, "File.SaveAll")) return documents_.SaveAll();
    return commands_.Execute(command);
}

} // namespace velmora::ide
