/*
 * Listens to the IDE's document, solution, environment and project engine events and passes on to
 * the tree control those that concern it; while control_ is null nothing is forwarded. The flag
 * projectBeingAdded_ links separate callbacks: ItemAdded sets it when a project arrives, file
 * events are held back while it is set, and Opened or ProjectAdded clears it after sending one
 * update for the whole project.
 */
#include "lumbrix/shell/ide_event_forwarder.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "com/bstr.h"
#include "ide/document.h"
#include "ide/project.h"

namespace velmora::lumbrix {
namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

// Case is ignored: "Main.CPP" passes, while "list.hpp" and "main.cc" do not.
bool IsSourceOrHeader(std::string_view path) {
    std::string lower(path);
    // The characters go through unsigned char because tolower is undefined for negative values,
    // which bytes above 0x7F can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return EndsWith(lower, ".c") || EndsWith(lower, ".cpp") || EndsWith(lower, ".h");
}

void IdeEventForwarder::Subscribe(ide::Events &events) {
    // Ends an earlier subscription while its cookies are still known; overwriting them would leave
    // it impossible to unadvise.
    Unsubscribe();
    events_ = &events;
    documentCookie_ = events.GetDocumentEvents().Advise(*this);
    solutionCookie_ = events.GetSolutionEvents().Advise(*this);
    dteCookie_ = events.GetDteEvents().Advise(*this);
    projectEngine_ = events.GetObject("VCProjectEngineEventsObject");
    // The project engine's events may be unavailable; the other three subscriptions then stand
    // alone, and Unsubscribe makes the same test.
    if (projectEngine_) projectEngineCookie_ = projectEngine_->Advise(*this);
}

void IdeEventForwarder::Unsubscribe() {
    // A null events_ means not subscribed, so a repeated call does nothing.
    if (!events_) return;
    events_->GetDocumentEvents().Unadvise(documentCookie_);
    events_->GetSolutionEvents().Unadvise(solutionCookie_);
    events_->GetDteEvents().Unadvise(dteCookie_);
    if (projectEngine_) projectEngine_->Unadvise(projectEngineCookie_);
    events_ = nullptr;
    projectEngine_ = nullptr;
    documentCookie_ = solutionCookie_ = dteCookie_ = projectEngineCookie_ = 0;
}

void IdeEventForwarder::DocumentSaved(ide::Document &document) {
    if (!control_) return;
    com::Bstr name(document.FullName());
    control_->OnDocumentSaved(name.Get());
}

void IdeEventForwarder::ProjectUpdated(bool opened) {
    if (control_) control_->OnProjectUpdated(opened ? 1 : 0);
}

void IdeEventForwarder::Opened() {
    if (!control_) return;
    ProjectUpdated(true);
    // Cleared only after the update, from which point single file events pass again.
    projectBeingAdded_ = false;
}

void IdeEventForwarder::AfterClosing() {
    ProjectUpdated(false);
}

// Renames, additions and removals report 1, as opening does, because the solution is still open;
// AfterClosing alone reports 0.
void IdeEventForwarder::Renamed(std::string_view) {
    ProjectUpdated(true);
}

void IdeEventForwarder::ProjectAdded(ide::Project &project) {
    // A project without a file (a solution folder) changes nothing the control shows.
    if (!control_ || project.FullName().empty()) return;
    ProjectUpdated(true);
    projectBeingAdded_ = false;
}

void IdeEventForwarder::ProjectRemoved(ide::Project &) {
    ProjectUpdated(true);
}

void IdeEventForwarder::ProjectRenamed(ide::Project &, std::string_view) {
    ProjectUpdated(true);
}

void IdeEventForwarder::ModeChanged(ide::IdeMode lastMode) {
    // Only leaving debugging concerns the control: it drops its current-state marks.
    if (control_ && lastMode == ide::IdeMode::Debug) control_->OnDebuggerModeChanged();
}

void IdeEventForwarder::ItemAdded(ide::VcItem &item, ide::VcItem *) {
    if (!control_) return;
    if (ide::VcFile *file = item.AsFile()) {
        // Files that arrive with a project are skipped, as the project's own update covers them.
        if (projectBeingAdded_ || !IsSourceOrHeader(file->FullPath())) return;
        com::Bstr path(file->FullPath());
        control_->OnItemAdded(path.Get());
    } else if (item.AsProject()) {
        projectBeingAdded_ = true;
    }
}

void IdeEventForwarder::ItemRemoved(ide::VcItem &item, ide::VcItem *) {
    if (!control_) return;
    ide::VcFile *file = item.AsFile();
    if (!file || projectBeingAdded_ || !IsSourceOrHeader(file->FullPath())) return;
    com::Bstr path(file->FullPath());
    control_->OnItemRemoved(path.Get());
}

} // namespace velmora::lumbrix
