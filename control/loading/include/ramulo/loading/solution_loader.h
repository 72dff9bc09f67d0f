// Loading and refreshing the solution: builds the fixed upper part of the tree (solution,
// projects, their "Non application(s)" folders), runs the scanner over every file, and reacts
// to the host's notifications (a project opened or closed, a document saved, a project item
// added or removed) by rescanning the least it can.
//
// Notifications and timers may arrive while a load or rescan is waiting for the host's answer
// to one of its requests (a message box inside a request runs a message loop). Work that would
// change the tree or the records then waits until the running work is done and runs right
// after it, in the order it came; the running scan never loses the nodes and records it
// writes to.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ramulo/loading/refresh_timers.h"
#include "ramulo/model/records.h"
#include "ramulo/model/state_tree.h"
#include "ramulo/scan/host_requests.h"
#include "ramulo/scan/scanner.h"

namespace velmora::ramulo {

class SolutionLoader {
  public:
    struct Hooks {
        std::function<void()> withdrawTrackingVariable; // when the solution closes
        std::function<void()> closeStateChart;          // before a remembered selection is restored
    };

    SolutionLoader(StateTree &tree, ModelRecords &records, HostRequests &host, MessageBoxes &boxes,
                   RefreshTimers &timers, Hooks hooks = {});
    ~SolutionLoader();

    // The initial build, posted when the tree window has been created: BuildTree, then the root
    // is selected.
    void InitialBuild();
    void BuildTree();
    void FullScan();
    // Saves every document, then rebuilds the tree; nothing changes when saving is refused.
    void Refresh();
    void CloseSolution();
    void DocumentSaved(std::string_view path);
    // 1 rescanned (or refreshed), 0 no project name or a rescan failed (or the rescan waits for
    // running work), -1 no such project or no modified file.
    int RescanByPath(std::string_view projectName, std::string_view path);
    void ItemAdded(std::string_view itemName);
    void ItemRemoved(std::string_view itemName);
    void RestoreSelection();

    // Labels from a node up to its project, selected again after the next timer-driven refresh.
    void RememberSelection(std::vector<std::string> labelsUpToProject) {
        rememberedSelection_ = std::move(labelsUpToProject);
    }
    // Remembers the path from node up to its project.
    void RememberSelection(Node node);
    // The next document-saved notification is the control's own doing and is dropped.
    void IgnoreNextSave() { ignoreSave_ = true; }
    // Takes the flag back when the save it was set for did not happen.
    void StopIgnoringNextSave() { ignoreSave_ = false; }
    bool IgnoringNextSave() const { return ignoreSave_; }
    // The number of coming item-added or item-removed notifications to drop.
    void SetSuppression(int count) { suppression_ = count; }
    int Suppression() const { return suppression_; }

    const NameVector &ProjectNames() const { return projectNames_; }
    Scanner &GetScanner() { return scanner_; }

  private:
    class Running;
    // True when other work is running: then `work` is queued to run after it.
    bool DeferWhileRunning(std::function<void()> work);
    void BuildTreeNow();
    void FullScanNow();
    void RefreshNow();
    int RescanByPathNow(std::string_view projectName, std::string_view path);
    void ItemRemovedNow(std::string_view name);

    Node ProjectNode(std::string_view projectName) const;
    bool TakeSuppressed();

    StateTree &tree_;
    ModelRecords &records_;
    HostRequests &host_;
    RefreshTimers &timers_;
    Hooks hooks_;
    Scanner scanner_;

    NameVector projectNames_; // the last answered project list
    NameVector fileNames_;    // the last answered file list of one project
    bool ignoreSave_ = false;
    int suppression_ = 0;
    std::vector<std::string> rememberedSelection_;
    int running_ = 0;
    std::deque<std::function<void()>> deferred_;
};

} // namespace velmora::ramulo
