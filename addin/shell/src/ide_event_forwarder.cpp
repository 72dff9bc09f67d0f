#include "lumbrix/shell/ide_event_forwarder.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "com/bstr.h"
#include "ide/document.h"
#include "ide/project.h"

namespace velmora::lumbrix {
namespace {

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

bool isSourceOrHeader(std::string_view path) {
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return endsWith(lower, ".c") || endsWith(lower, ".cpp") || endsWith(lower, ".h");
}

void IdeEventForwarder::subscribe(ide::Events &events) {
    unsubscribe();
    events_ = &events;
    documentCookie_ = events.documentEvents().advise(*this);
    solutionCookie_ = events.solutionEvents().advise(*this);
    dteCookie_ = events.dteEvents().advise(*this);
    projectEngine_ = events.getObject("VCProjectEngineEventsObject");
    if (projectEngine_) projectEngineCookie_ = projectEngine_->advise(*this);
}

void IdeEventForwarder::unsubscribe() {
    if (!events_) return;
    events_->documentEvents().unadvise(documentCookie_);
    events_->solutionEvents().unadvise(solutionCookie_);
    events_->dteEvents().unadvise(dteCookie_);
    if (projectEngine_) projectEngine_->unadvise(projectEngineCookie_);
    events_ = nullptr;
    projectEngine_ = nullptr;
    documentCookie_ = solutionCookie_ = dteCookie_ = projectEngineCookie_ = 0;
}

void IdeEventForwarder::documentSaved(ide::Document &document) {
    if (!control_) return;
    com::Bstr name(document.fullName());
    control_->OnDocumentSaved(name.Get());
}

void IdeEventForwarder::projectUpdated(bool opened) {
    if (control_) control_->OnProjectUpdated(opened ? 1 : 0);
}

void IdeEventForwarder::opened() {
    if (!control_) return;
    projectUpdated(true);
    projectBeingAdded_ = false;
}

void IdeEventForwarder::afterClosing() {
    projectUpdated(false);
}

void IdeEventForwarder::renamed(std::string_view) {
    projectUpdated(true);
}

void IdeEventForwarder::projectAdded(ide::Project &project) {
    // A project without a file (a solution folder) changes nothing the control shows.
    if (!control_ || project.fullName().empty()) return;
    projectUpdated(true);
    projectBeingAdded_ = false;
}

void IdeEventForwarder::projectRemoved(ide::Project &) {
    projectUpdated(true);
}

void IdeEventForwarder::projectRenamed(ide::Project &, std::string_view) {
    projectUpdated(true);
}

void IdeEventForwarder::modeChanged(ide::IdeMode lastMode) {
    // Only leaving debugging concerns the control: it drops its current-state marks.
    if (control_ && lastMode == ide::IdeMode::Debug) control_->OnDebuggerModeChanged();
}

void IdeEventForwarder::itemAdded(ide::VcItem &item, ide::VcItem *) {
    if (!control_) return;
    if (ide::VcFile *file = item.asFile()) {
        if (projectBeingAdded_ || !isSourceOrHeader(file->fullPath())) return;
        com::Bstr path(file->fullPath());
        control_->OnItemAdded(path.Get());
    } else if (item.asProject()) {
        projectBeingAdded_ = true;
    }
}

void IdeEventForwarder::itemRemoved(ide::VcItem &item, ide::VcItem *) {
    if (!control_) return;
    ide::VcFile *file = item.asFile();
    if (!file || projectBeingAdded_ || !isSourceOrHeader(file->fullPath())) return;
    com::Bstr path(file->fullPath());
    control_->OnItemRemoved(path.Get());
}

} // namespace velmora::lumbrix
