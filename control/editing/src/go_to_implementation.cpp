// The jump to a function's definition through the tag database. A file that the IDE holds with
// unsaved changes is saved and rescanned first, so the jump uses its current line numbers.
//
// The ignore-save flag is set before the request that saves the document (the IDE reports the save
// inside that request) and taken back when no save came: set after the answer, the flag would
// outlive the save it was meant for and drop the user's next save. The lines L - 10 and L + 10 are
// kept at line 1 or more; the rounds (each saves and rescans one changed document) stop after 64,
// so a document that cannot be saved does not make the jump endless.
#include "editing_common.h"
#include "ramulo/editing/tree_editing.h"
#include "ramulo/model/node_labels.h"
#include "ramulo/scan/declaration_parser.h"
#include "vbase/case_compare.h"

namespace velmora::ramulo::editing {

namespace {

// Each round either jumps or saves and rescans one changed document; a document that cannot be
// saved would otherwise make the rounds endless.
constexpr int kMaxRounds = 64;

struct FoundTag {
    std::string path;
    std::uint32_t line = 0;
};

std::optional<FoundTag> FindTag(const ModelRecords &records, std::string_view projectName,
                                const std::string &signature, const std::vector<std::string> &filters) {
    const int index = records.ProjectIndex(projectName);
    if (index < 0 || index >= static_cast<int>(records.projects.size())) return std::nullopt;
    for (const SourceFileRecord &file : records.projects[static_cast<std::size_t>(index)].files) {
        const std::string path = vbase::ToLowerAscii(file.path);
        bool takesPart = false;
        for (std::size_t i = 0; i < filters.size() && i < 2 && !takesPart; ++i)
            takesPart = path.find(vbase::ToLowerAscii(filters[i])) != std::string::npos;
        if (!takesPart) continue;
        for (const FunctionTag &tag : file.tags)
            if (tag.signature == signature) return FoundTag{file.path, tag.line};
    }
    return std::nullopt;
}

// Line numbers around the definition start at the file's first line.
std::uint32_t LineAt(std::uint32_t line, int offset) {
    const long long at = static_cast<long long>(line) + offset;
    return at < 1 ? 1u : static_cast<std::uint32_t>(at);
}

} // namespace

void GoToImplementation(EditingContext &context, std::string_view declaration, std::string_view projectName,
                        const std::vector<std::string> &fileFilters) {
    const std::string signature = NormalizeDeclaration(declaration, "").signature;
    const std::string project(projectName);
    for (int round = 0; round < kMaxRounds; ++round) {
        if (std::optional<FoundTag> found = FindTag(context.records, projectName, signature, fileFilters)) {
            // The add-in saves the document inside the request and the IDE reports the save at
            // once: the flag must be set before, so that this save is not rescanned twice and the
            // user's next one is not dropped.
            context.loader.IgnoreNextSave();
            if (context.requests.Raise<RequestId::TestOpenedDocIsModified>(found->path, true) == 1) {
                context.loader.StopIgnoringNextSave();
                if (context.loader.RescanByPath(project, found->path) == 0) return;
                continue;
            }
            context.loader.StopIgnoringNextSave();
            context.requests.Raise<RequestId::OpenFileAndMoveLineTo>(found->path, LineAt(found->line, -10));
            context.requests.Raise<RequestId::OpenFileAndMoveLineTo>(found->path, LineAt(found->line, 10));
            if (context.requests.Raise<RequestId::OpenFileAndMoveLineTo>(found->path, found->line) == 0)
                ErrorBox(context, std::string(kOpenFailedMessage), "warning:");
            return;
        }
        // The rescan saves the first changed document of the project, and that save is the
        // control's own; when there is none, no save comes to take the flag.
        context.loader.IgnoreNextSave();
        const int rescanned = context.loader.RescanByPath(project, "");
        context.loader.StopIgnoringNextSave();
        if (rescanned == -1) {
            ErrorBox(context, std::string(kNoImplementationMessage), "warning");
            return;
        }
        if (rescanned == 0) return;
    }
}

void GoToNode(EditingContext &context, Node node) {
    StateTree &tree = context.tree;
    const std::string label = tree.Label(node);
    const std::size_t colon = label.rfind(':');
    // An entry, exit or action without a function shows nothing after its last ":".
    if (colon != std::string::npos && Trim(std::string_view(label).substr(colon + 1)).empty()) return;
    const Node project = tree.ProjectOf(node);
    if (project == kNoNode) return;
    const std::string projectName = ProjectNameOf(tree.Label(project));
    if (tree.Is(node, NF_FUNCTION)) {
        GoToImplementation(context, label, projectName, {tree.Label(tree.Parent(node))});
    } else if (tree.Is(node, NF_ENTRY_EXIT | NF_ACTION)) {
        const AppOfNode app = AppOf(context, node);
        std::vector<std::string> filters;
        for (const std::string &path : {app.header, app.source})
            if (!path.empty()) filters.push_back(path);
        GoToImplementation(context, Trim(label), projectName, filters);
    }
}

} // namespace velmora::ramulo::editing
