// libFuzzer target: the input, split at its first 0xFF byte, is a file scanned into a fresh
// tree and then the same file saved with new content and read again. Neither may crash, leave
// a node without a kind, or leave a confirmation mark behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ramulo/model/node_labels.h"
#include "ramulo/model/tree_dump.h"
#include "ramulo/scan/scanner.h"
#include "ramulo/scan/source_text.h"
#include "vui/memory_tree_view.h"
#include "vtesting/fake_host.h"

namespace {

void checkTree(const velmora::ramulo::StateTree &tree, velmora::ramulo::Node start) {
    for (velmora::ramulo::Node at = tree.FirstChild(start); at != velmora::ramulo::kNoNode;
         at = tree.NextSibling(at)) {
        if (tree.Kind(at) == 0 || tree.Is(at, velmora::ramulo::NF_SEEN)) std::abort();
        checkTree(tree, at);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char *>(data), size);
    std::size_t split = input.find('\xFF');
    std::string_view first = input.substr(0, split);
    std::string_view second = split == std::string_view::npos ? first : input.substr(split + 1);

    velmora::ui::MemoryTreeView view;
    velmora::ramulo::StateTree tree(view);
    velmora::ramulo::ModelRecords records;
    velmora::ramulo::testing::FakeHost host;
    velmora::ramulo::Scanner scanner(tree, records, host, host);
    velmora::ramulo::Node root = tree.Insert(velmora::ramulo::kNoNode, velmora::ramulo::InsertPlace::Last,
                                             "Solution 'F': 1 project(s)", 0, velmora::ramulo::NF_SOLUTION);
    velmora::ramulo::Node project = tree.Insert(root, velmora::ramulo::InsertPlace::Last, "F application(s)",
                                                1, velmora::ramulo::NF_PROJECT);
    tree.Insert(project, velmora::ramulo::InsertPlace::Last, velmora::ramulo::kOtherFilesLabel, 9,
                velmora::ramulo::NF_OTHER_FILES);
    records.projects.push_back(velmora::ramulo::ProjectRecord{"F", {}});
    records.apps.resize(1);

    records.projects[0].files.push_front(velmora::ramulo::SourceFileRecord{"/f/F.c", {}});
    scanner.ScanTextBuild(0, project, records.projects[0].files.front(),
                          velmora::ramulo::SourceText::FromText("/f/F.c", first));
    scanner.ChooseEventIdFile(false);

    // Read again through the node that shows the file, as a save would.
    velmora::ramulo::Node item = velmora::ramulo::kNoNode;
    for (velmora::ramulo::Node at = tree.FirstChild(project);
         at != velmora::ramulo::kNoNode && item == velmora::ramulo::kNoNode; at = tree.NextSibling(at)) {
        if (tree.Is(at, velmora::ramulo::NF_APPLICATION)) item = at;
        if (tree.Is(at, velmora::ramulo::NF_OTHER_FILES)) item = tree.FirstChild(at);
    }
    if (item != velmora::ramulo::kNoNode)
        scanner.RescanText(item, project, velmora::ramulo::SourceText::FromText("/f/F.c", second));
    checkTree(tree, root);
    velmora::ramulo::DumpTree(tree);
    return 0;
}
