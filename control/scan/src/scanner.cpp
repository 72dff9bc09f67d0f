// The scanner: a file read once into memory; for each line it follows the state machine sections,
// asks the host's line classifier (ParseCommentState) whether the code continues, and gives each
// joined logical line to the declaration parser, whose tags go to the file's record. At the end of
// a file its functions are attached, errors are reported to the output pane and the broken
// application is deleted. A rescan marks every node it confirms with NF_SEEN and sweeps the rest.
//
// - No ParseCommentState answer (the line counter did not move): the scanner counts the line itself
//   and takes it as complete.
// - RescanFile opens the file before it touches anything: an unreadable file changes nothing. A
//   rescanned path without a file record gets a new record.
// - A rescanned "Non application(s)" file that now holds sections is read as in a full build: its
//   application appears under the project and the file node is swept (the file node itself is not
//   turned into an application node inside the folder).
// - An application known from its header only gets its source file node when a rescan reads its
//   tree definition.
// - After every rescan NF_SEEN is cleared in the whole project, also on nodes the file put outside
//   the swept subtree.
// - Pane messages are built by concatenation: file names are never used as format strings.
#include "ramulo/scan/scanner.h"
#include "vbase/case_compare.h"

#include <algorithm>

#include "file_scan.h"
#include "ramulo/model/node_labels.h"
#include "ramulo/scan/source_text.h"

namespace velmora::ramulo {

Node Scanner::FindApplication(Node projectNode, std::string_view name) const {
    return tree_.FindChild(projectNode, NF_APPLICATION, name);
}

Node Scanner::ReuseOrInsert(bool reuse, Node parent, std::uint32_t kind, std::string_view label, int image,
                            std::uint32_t flags, InsertPlace place) {
    if (reuse) {
        if (Node existing = tree_.FindChild(parent, kind, label); existing != kNoNode) {
            tree_.AddFlags(existing, NF_SEEN);
            return existing;
        }
        flags |= NF_SEEN;
    }
    return tree_.Insert(parent, place, label, image, flags);
}

void Scanner::ScanFileBuild(int projectIndex, Node projectNode, SourceFileRecord &file) {
    std::optional<SourceText> text = SourceText::Load(file.path);
    if (!text) {
        host_.OutPutStringToPane("Failure in create tag db: open a file");
        host_.OutPutStringToPane(file.path + "\t\terror: unexpected failure to open this file");
        records_.projects[projectIndex].files.remove_if(
            [&file](const SourceFileRecord &r) { return &r == &file; });
        return;
    }
    ScanTextBuild(projectIndex, projectNode, file, *text);
}

void Scanner::ScanTextBuild(int projectIndex, Node projectNode, SourceFileRecord &file,
                            const SourceText &text) {
    tree_.Select(projectNode);
    FileScan scan;
    scan.mode = ScanMode::Build;
    scan.project = projectNode;
    scan.projectIndex = projectIndex;
    scan.text = &text;
    scan.record = &file;
    ScanLines(scan);
    FinishFile(scan);
}

bool Scanner::RescanFile(Node item, Node projectNode, std::string_view path) {
    std::optional<SourceText> text = SourceText::Load(std::string(path));
    if (!text) return false;
    return RescanText(item, projectNode, *text);
}

bool Scanner::RescanText(Node item, Node projectNode, const SourceText &text) {
    int projectIndex = records_.ProjectIndex(ProjectNameOf(tree_.Label(projectNode)));
    if (projectIndex < 0) return false;
    const std::string &path = text.FullPath();

    records_.eventIdMarkerFiles.clear();
    SourceFileRecord *record = records_.FindFile(projectIndex, path);
    if (!record) { // a file the last full scan did not know: it gets a record of its own
        records_.projects[projectIndex].files.push_front(SourceFileRecord{std::string(path), {}});
        record = &records_.projects[projectIndex].files.front();
    }
    record->tags.clear();
    bool isApplication = tree_.Is(item, NF_APPLICATION);
    if (isApplication)
        if (AppRecord *app = records_.FindApp(projectIndex, tree_.Label(item))) {
            if (vbase::EqualsIgnoringCase(app->headerPath, path)) app->headerPath.clear();
            if (vbase::EqualsIgnoringCase(app->sourcePath, path)) app->sourcePath.clear();
        }

    tree_.Select(projectNode);
    FileScan scan;
    scan.mode = ScanMode::Refresh;
    scan.refreshSections = isApplication;
    scan.refreshItem = item;
    scan.project = projectNode;
    scan.projectIndex = projectIndex;
    scan.text = &text;
    scan.record = record;
    ScanLines(scan);
    FinishFile(scan);

    bool failed = scan.status != SS_NONE && scan.status != SS_COMPLETE;
    ChooseEventIdFile(!vbase::EqualsIgnoringCase(path, records_.eventIdFilePath));
    if (!failed) SweepAfterRescan(scan);
    // Confirmation marks mean something only while a file is read again; none may outlive it,
    // also on nodes the file put outside the swept subtree.
    tree_.ClearSeen(projectNode);
    return !(failed && isApplication);
}

SectionStatus Scanner::ScanLines(FileScan &scan) {
    attachNode_ = kNoNode;
    const std::vector<std::string> &lines = scan.text->Lines();
    scan.trimmed.reserve(lines.size());
    for (const std::string &line : lines)
        scan.trimmed.push_back(Trim(line));

    std::string joined;
    for (const std::string &raw : lines) {
        int result = ParseSectionLine(scan, raw);
        if (result < 1) {
            if (scan.mode == ScanMode::Build) host_.OutPutStringToPane("Fail in building a state tree");
            scan.stopResult = result;
            break;
        }
        std::uint32_t before = scan.lineCounter;
        int continues = host_.ParseCommentState(raw, 0, nullptr, &scan.lineCounter);
        if (scan.lineCounter == before) { // no host answered: count the line, take it as complete
            ++scan.lineCounter;
            continues = 0;
        }
        if (continues == 1) {
            scan.pending += raw;
            continue;
        }
        std::string_view line = raw;
        if (!scan.pending.empty()) {
            joined = std::move(scan.pending);
            joined += raw;
            scan.pending.clear();
            line = joined;
        }
        line = Trim(line);
        if (!line.empty()) scan.parser.ParseDeclarationLine(line, scan.lineCounter, scan.record->tags);
    }
    return scan.status;
}

void Scanner::FinishFile(FileScan &scan) {
    Node folder = tree_.FirstChildOfKind(scan.project, NF_OTHER_FILES);
    if (scan.status == SS_NONE || scan.status == SS_COMPLETE) {
        // A section that closed without an application (a tree definition with no rows) leaves
        // the file's functions with the files that hold no application.
        Node target = scan.status == SS_COMPLETE && attachNode_ != kNoNode ? attachNode_ : folder;
        AttachFunctions(scan, target);
        tree_.SortChildrenByKind(target);
        tree_.SortChildrenByKind(scan.project);
        if (scan.status == SS_COMPLETE && scan.mode == ScanMode::Build) tree_.Expand(scan.project);
        return;
    }
    ReportError(scan);
}

void Scanner::AttachFunctions(FileScan &scan, Node parent) {
    bool reuse = scan.mode == ScanMode::Refresh;
    std::string lowerName = vbase::ToLowerAscii(scan.FileName());
    Node fileNode = kNoNode;
    bool underApplication = tree_.Is(parent, NF_APPLICATION);
    if (underApplication) {
        for (Node child = tree_.FirstChild(parent); child != kNoNode && fileNode == kNoNode;
             child = tree_.NextSibling(child))
            if (tree_.Is(child, NF_APP_SOURCE | NF_APP_HEADER) &&
                vbase::ToLowerAscii(tree_.Label(child)).find(lowerName) != std::string::npos)
                fileNode = child;
    } else if (tree_.Is(parent, NF_OTHER_FILES)) {
        if (reuse)
            for (Node child = tree_.FirstChild(parent); child != kNoNode && fileNode == kNoNode;
                 child = tree_.NextSibling(child))
                if (tree_.Is(child, NF_FILE) &&
                    vbase::EqualsIgnoringCase(tree_.Label(child), scan.FileName()))
                    fileNode = child;
        if (fileNode != kNoNode)
            tree_.AddFlags(fileNode, NF_SEEN);
        else
            fileNode = tree_.Insert(parent, InsertPlace::Sorted, scan.FileName(), IMG_FILE,
                                    NF_FILE | (reuse ? NF_SEEN : 0));
    }
    if (fileNode == kNoNode) return;
    for (const FunctionTag &tag : scan.record->tags) {
        if (underApplication && tag.signature.find(kStateFunctionTypes) != std::string::npos) continue;
        ReuseOrInsert(reuse, fileNode, NF_FUNCTION, FunctionLabel(tag.signature, tag.parameterNames),
                      IMG_FUNCTION, NF_FUNCTION, InsertPlace::Sorted);
    }
}

void Scanner::ReportError(FileScan &scan) {
    Node broken = !scan.stack.empty()              ? scan.stack.front()
                  : scan.mode == ScanMode::Refresh ? scan.refreshItem
                                                   : kNoNode;
    if (broken != kNoNode) tree_.Delete(broken);
    if (scan.status == SS_REPORTED) return;
    std::int64_t line = scan.stopResult < 0 ? -static_cast<std::int64_t>(scan.stopResult)
                                            : static_cast<std::int64_t>(scan.lineCounter) + 1;
    std::string where = std::string(scan.FileName()) + "(Line " + std::to_string(line) + "):\terror: ";
    if (scan.mode == ScanMode::Refresh && scan.status == SS_TREE_TAIL_ONLY)
        host_.OutPutStringToPane(where +
                                 "no header of the state tree definition, although the tail is found.");
    else if (scan.mode == ScanMode::Refresh && scan.status == SS_DECLARE_TAIL_ONLY)
        host_.OutPutStringToPane(where + "no header of the state declaration, although the tail is found.");
    else
        host_.OutPutStringToPane(where + "illegal syntax");
}

void Scanner::SweepAfterRescan(FileScan &scan) {
    Node item = scan.refreshItem;
    if (!tree_.View().IsLive(item)) return;
    if (tree_.Is(item, NF_FILE)) {
        tree_.Sweep(item);
        return;
    }
    if (!tree_.Is(item, NF_APPLICATION)) return;
    const AppRecord *app = records_.FindApp(scan.projectIndex, tree_.Label(item));
    bool isHeader = app && vbase::EqualsIgnoringCase(app->headerPath, scan.FullPath());
    for (Node child = tree_.FirstChild(item); child != kNoNode; child = tree_.NextSibling(child)) {
        if (!tree_.Is(child, NF_APP_HEADER)) continue;
        if (isHeader) {
            tree_.Sweep(child);
            return;
        }
        tree_.MarkSeen(child);
    }
    if (!isHeader) tree_.Sweep(item);
}

void Scanner::ChooseEventIdFile(bool keepOld) {
    const std::vector<std::string> &markers = records_.eventIdMarkerFiles;
    for (std::size_t i = 0; i + 1 < markers.size(); ++i) {
        if (!vbase::EqualsIgnoringCase(markers[i], markers[i + 1])) continue;
        records_.eventIdFilePath = markers[i];
        records_.eventIds.clear();
        if (std::optional<NameVector> ids = host_.GetEventIdList(records_.eventIdFilePath))
            records_.eventIds = std::move(*ids);
        return;
    }
    if (!keepOld) {
        records_.eventIdFilePath.clear();
        records_.eventIds.clear();
    }
}

} // namespace velmora::ramulo
