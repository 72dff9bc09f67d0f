// The IDE's root object. The active projects are the projects the host selected (selectProjects),
// else the project that holds the active document, else none.
#include "ide/ide.h"

#include <algorithm>

#include "paths.h"

namespace velmora::ide {

Ide::Ide() : clipboard_(std::make_unique<MemoryClipboard>()), documents_(*this), itemOperations_(*this) {}

Ide::~Ide() {
    undoContext_.close();
    documents_.closeAll();
}

void Ide::setClipboard(std::unique_ptr<Clipboard> clipboard) {
    if (clipboard) clipboard_ = std::move(clipboard);
}

std::vector<Project *> Ide::activeSolutionProjects() {
    // A selection may name projects that have left the solution since.
    std::vector<Project *> active;
    for (Project *project : selected_) {
        for (const auto &listed : solution_.projects()) {
            if (listed.get() == project) active.push_back(project);
        }
    }
    if (!active.empty()) return active;
    if (Document *document = documents_.activeDocument()) {
        if (Project *project = solution_.projectContaining(document->fullName())) return {project};
    }
    return {};
}

bool Ide::executeCommand(std::string_view command, std::string_view /*arguments*/) {
    if (equalsIgnoringCase(command, "File.SaveAll")) return documents_.saveAll();
    return commands_.execute(command);
}

} // namespace velmora::ide
