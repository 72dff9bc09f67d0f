// The loader asks the host for projects and files, inserts solution, project and folder nodes, and
// hands every file to the scanner.
//
// - Work nested in a running load or rescan (a notification, or a timer run by the message loop of
//   a message box shown inside a request) that would change the tree or the records waits until the
//   running work is done and then runs, in arrival order: a nested refresh would free the records
//   the running scan is writing to. The suppression count is still taken at once, and RescanByPath
//   answers 0 when its rescan has to wait.
// - No project list counts as no projects.
// - ItemRemoved names the file by its full path: a folder file node matches by its file name and by
//   a file record of its project whose path holds the removed path.
// - A SolutionLoader registers itself as the current control when it is made and withdraws when it
//   goes. CloseSolution forgets the event identifier file too.
#include "ramulo/loading/solution_loader.h"
#include "vbase/case_compare.h"

#include <algorithm>
#include <list>

#include "ramulo/model/node_labels.h"

namespace velmora::ramulo {

SolutionLoader::SolutionLoader(StateTree &tree, ModelRecords &records, HostRequests &host,
                               MessageBoxes &boxes, RefreshTimers &timers, Hooks hooks)
    : tree_(tree), records_(records), host_(host), timers_(timers), hooks_(std::move(hooks)),
      scanner_(tree, records, host, boxes) {
    // A loader lives with a control's tree window: the newest one is the current control.
    timers_.SetCurrent(this);
}

SolutionLoader::~SolutionLoader() {
    timers_.Forget(this);
}

// Marks work as running; when the outermost work ends, the work that came meanwhile runs.
class SolutionLoader::Running {
  public:
    explicit Running(SolutionLoader &loader) : loader_(loader) { ++loader_.running_; }
    ~Running() {
        if (--loader_.running_ > 0) return;
        while (!loader_.deferred_.empty()) {
            std::function<void()> work = std::move(loader_.deferred_.front());
            loader_.deferred_.pop_front();
            work();
        }
    }

  private:
    SolutionLoader &loader_;
};

bool SolutionLoader::DeferWhileRunning(std::function<void()> work) {
    if (running_ == 0) return false;
    deferred_.push_back(std::move(work));
    return true;
}

void SolutionLoader::InitialBuild() {
    if (DeferWhileRunning([this] { InitialBuild(); })) return;
    Running running(*this);
    BuildTreeNow();
    tree_.Select(tree_.Root());
}

void SolutionLoader::BuildTree() {
    if (DeferWhileRunning([this] { BuildTree(); })) return;
    Running running(*this);
    BuildTreeNow();
}

void SolutionLoader::BuildTreeNow() {
    // No answer reads as no projects: the stored list of an earlier answer is not this solution's.
    projectNames_ = host_.GetProjectList().value_or(NameVector{});
    if (projectNames_.empty()) return;
    std::string solutionName = host_.GetSlnName();
    Node root = tree_.Insert(kNoNode, InsertPlace::Last,
                             SolutionLabel(solutionName, static_cast<int>(projectNames_.size())),
                             IMG_SOLUTION, NF_SOLUTION);
    for (const std::string &name : projectNames_) {
        Node project = tree_.Insert(root, InsertPlace::Sorted, ProjectLabel(name), IMG_PROJECT, NF_PROJECT);
        tree_.Insert(project, InsertPlace::Last, kOtherFilesLabel, IMG_OTHER_FILES, NF_OTHER_FILES);
    }
    tree_.Expand(root);
    FullScanNow();
    ignoreSave_ = false;
    records_.eventIds.clear();
    if (!records_.eventIdFilePath.empty())
        if (std::optional<NameVector> ids = host_.GetEventIdList(records_.eventIdFilePath))
            records_.eventIds = std::move(*ids);
}

Node SolutionLoader::ProjectNode(std::string_view projectName) const {
    for (Node node = tree_.FirstChild(tree_.Root()); node != kNoNode; node = tree_.NextSibling(node))
        if (tree_.Is(node, NF_PROJECT) &&
            vbase::EqualsIgnoringCase(ProjectNameOf(tree_.Label(node)), projectName))
            return node;
    return kNoNode;
}

void SolutionLoader::FullScan() {
    if (DeferWhileRunning([this] { FullScan(); })) return;
    Running running(*this);
    FullScanNow();
}

void SolutionLoader::FullScanNow() {
    records_.eventIdMarkerFiles.clear();
    projectNames_ = host_.GetProjectList().value_or(NameVector{});
    if (projectNames_.empty()) return;
    records_.projects.clear();
    records_.apps.clear();
    for (std::size_t i = 0; i < projectNames_.size(); ++i) {
        const std::string &name = projectNames_[i];
        Node project = ProjectNode(name);
        // A project the host did not answer for has no files, rather than another project's.
        fileNames_ = host_.GetProjectFileList(name).value_or(NameVector{});
        records_.projects.push_back(ProjectRecord{name, {}});
        if (project != kNoNode) { // a project that appeared since the tree was built gets no node of its own
            tree_.Select(project);
            for (const std::string &path : fileNames_) {
                records_.projects[i].files.push_front(SourceFileRecord{path, {}});
                scanner_.ScanFileBuild(static_cast<int>(i), project, records_.projects[i].files.front());
            }
        }
        if (records_.apps.size() < i + 1) records_.apps.resize(i + 1);
    }
    scanner_.ChooseEventIdFile(false);
}

void SolutionLoader::Refresh() {
    if (DeferWhileRunning([this] { Refresh(); })) return;
    Running running(*this);
    RefreshNow();
}

void SolutionLoader::RefreshNow() {
    if (host_.ExecuteCommand("File.SaveAll") == 0) return;
    records_.FreeRecords();
    tree_.DeleteAll();
    BuildTreeNow();
}

void SolutionLoader::CloseSolution() {
    if (DeferWhileRunning([this] { CloseSolution(); })) return;
    Running running(*this);
    tree_.DeleteAll();
    records_.FreeRecords();
    if (hooks_.withdrawTrackingVariable) hooks_.withdrawTrackingVariable();
    projectNames_.clear();
    fileNames_.clear();
    records_.eventIds.clear();
    records_.eventIdFilePath.clear();
    records_.eventIdMarkerFiles.clear();
}

void SolutionLoader::DocumentSaved(std::string_view path) {
    if (DeferWhileRunning([this, saved = std::string(path)] { DocumentSaved(saved); })) return;
    Running running(*this);
    if (ignoreSave_) {
        ignoreSave_ = false;
        return;
    }
    std::string wanted = vbase::ToLowerAscii(path);
    NameVector projects = host_.GetProjectList().value_or(NameVector{});
    for (const std::string &project : projects) {
        fileNames_ = host_.GetProjectFileList(project).value_or(NameVector{});
        for (const std::string &file : fileNames_)
            if (vbase::ToLowerAscii(file) == wanted) {
                RescanByPathNow(project, file);
                return;
            }
    }
}

int SolutionLoader::RescanByPath(std::string_view projectName, std::string_view path) {
    if (DeferWhileRunning([this, project = std::string(projectName), file = std::string(path)] {
            RescanByPath(project, file);
        }))
        return 0;
    Running running(*this);
    return RescanByPathNow(projectName, path);
}

int SolutionLoader::RescanByPathNow(std::string_view projectName, std::string_view pathIn) {
    if (projectName.empty()) return 0;
    int projectIndex = records_.ProjectIndex(projectName);
    if (projectIndex < 0) return -1;
    std::string path(pathIn);
    if (path.empty()) {
        for (const SourceFileRecord &file : records_.projects[projectIndex].files)
            if (host_.TestOpenedDocIsModified(file.path, true) == 1) {
                path = file.path;
                break;
            }
        if (path.empty()) return -1;
    }
    std::string fileName(FileNameOf(path));
    Node project = ProjectNode(projectName);
    if (project == kNoNode) return -1;
    tree_.Select(project);

    int result = 1;
    bool foundUnderApplication = false;
    for (Node node = tree_.FirstChild(project); node != kNoNode;) {
        Node next = tree_.NextSibling(node); // a failed rescan deletes the node
        if (tree_.Is(node, NF_APPLICATION)) {
            for (Node file = tree_.FirstChild(node); file != kNoNode; file = tree_.NextSibling(file))
                if (tree_.Is(file, NF_APP_SOURCE | NF_APP_HEADER) &&
                    vbase::EqualsIgnoringCase(tree_.Label(file), fileName)) {
                    foundUnderApplication = true;
                    if (!scanner_.RescanFile(node, project, path)) result = 0;
                    break;
                }
        } else if (tree_.Is(node, NF_OTHER_FILES)) {
            for (Node file = tree_.FirstChild(node); file != kNoNode; file = tree_.NextSibling(file))
                if (vbase::EqualsIgnoringCase(tree_.Label(file), fileName))
                    return scanner_.RescanFile(file, project, path) ? result : 0;
        }
        node = next;
    }
    if (foundUnderApplication) return result;
    RefreshNow();
    return 1;
}

bool SolutionLoader::TakeSuppressed() {
    if (suppression_ <= 0) return false;
    --suppression_;
    return true;
}

void SolutionLoader::ItemAdded(std::string_view) {
    if (TakeSuppressed()) return;
    timers_.Schedule();
}

void SolutionLoader::ItemRemoved(std::string_view name) {
    if (TakeSuppressed()) return;
    auto removeNow = [this](std::string_view removed) {
        Running running(*this);
        ItemRemovedNow(removed);
    };
    if (DeferWhileRunning([removeNow, removed = std::string(name)] { removeNow(removed); })) return;
    removeNow(name);
}

void SolutionLoader::ItemRemovedNow(std::string_view name) {
    Node root = tree_.Root();
    for (Node project = tree_.FirstChild(root); project != kNoNode; project = tree_.NextSibling(project))
        if (tree_.Is(project, NF_PROJECT) &&
            vbase::EqualsIgnoringCase(ProjectNameOf(tree_.Label(project)), name))
            return;

    // The host names the removed file by its full path; the folder's nodes show file names.
    std::string_view fileName = FileNameOf(name);
    std::string lowerName = vbase::ToLowerAscii(name);
    for (Node project = tree_.FirstChild(root); project != kNoNode; project = tree_.NextSibling(project)) {
        int projectIndex = records_.ProjectIndex(ProjectNameOf(tree_.Label(project)));
        if (projectIndex < 0) continue;
        std::list<SourceFileRecord> &files = records_.projects[projectIndex].files;
        Node folder = tree_.FirstChildOfKind(project, NF_OTHER_FILES);
        for (Node file = tree_.FirstChild(folder); file != kNoNode; file = tree_.NextSibling(file)) {
            if (!vbase::EqualsIgnoringCase(tree_.Label(file), fileName)) continue;
            // Of two projects holding a file of that name, the one whose file list holds the path.
            auto record = std::find_if(files.begin(), files.end(), [&](const SourceFileRecord &r) {
                return vbase::ToLowerAscii(r.path).find(lowerName) != std::string::npos;
            });
            if (record == files.end()) continue;
            tree_.Delete(file);
            if (vbase::ToLowerAscii(records_.eventIdFilePath).find(lowerName) != std::string::npos) {
                records_.eventIdMarkerFiles.clear();
                records_.eventIdFilePath.clear();
                records_.eventIds.clear();
            }
            files.erase(record);
            return;
        }
    }
    timers_.Schedule();
}

void SolutionLoader::RememberSelection(Node node) {
    rememberedSelection_.clear();
    for (Node at = node; at != kNoNode && !tree_.Is(at, NF_SOLUTION); at = tree_.Parent(at)) {
        rememberedSelection_.push_back(tree_.Label(at));
        if (tree_.Is(at, NF_PROJECT)) break;
    }
}

void SolutionLoader::RestoreSelection() {
    if (DeferWhileRunning([this] { RestoreSelection(); })) return;
    if (hooks_.closeStateChart) hooks_.closeStateChart();
    if (rememberedSelection_.empty()) return;
    std::vector<std::string> labels = std::move(rememberedSelection_);
    rememberedSelection_.clear();
    Node level = tree_.FirstChild(tree_.Root());
    for (std::size_t i = labels.size(); i-- > 0;) {
        Node match = kNoNode;
        for (Node node = level; node != kNoNode && match == kNoNode; node = tree_.NextSibling(node))
            if (vbase::EqualsIgnoringCase(tree_.Label(node), labels[i])) match = node;
        if (match == kNoNode) return;
        if (i == 0) {
            tree_.Select(match);
            return;
        }
        level = tree_.FirstChild(match);
    }
}

} // namespace velmora::ramulo
