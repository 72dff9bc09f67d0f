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

void checkTree(const ramulo::StateTree& tree, ramulo::Node start) {
  for (ramulo::Node at = tree.FirstChild(start); at != ramulo::kNoNode; at = tree.NextSibling(at)) {
    if (tree.Kind(at) == 0 || tree.Is(at, ramulo::NF_SEEN)) std::abort();
    checkTree(tree, at);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\xFF');
  std::string_view first = input.substr(0, split);
  std::string_view second = split == std::string_view::npos ? first : input.substr(split + 1);

  velmora::ui::MemoryTreeView view;
  ramulo::StateTree tree(view);
  ramulo::ModelRecords records;
  ramulo::testing::FakeHost host;
  ramulo::Scanner scanner(tree, records, host, host);
  ramulo::Node root = tree.Insert(ramulo::kNoNode, ramulo::InsertPlace::Last, "Solution 'F': 1 project(s)", 0,
                                  ramulo::NF_SOLUTION);
  ramulo::Node project = tree.Insert(root, ramulo::InsertPlace::Last, "F application(s)", 1, ramulo::NF_PROJECT);
  tree.Insert(project, ramulo::InsertPlace::Last, ramulo::kOtherFilesLabel, 9, ramulo::NF_OTHER_FILES);
  records.projects.push_back(ramulo::ProjectRecord{"F", {}});
  records.apps.resize(1);

  records.projects[0].files.push_front(ramulo::SourceFileRecord{"/f/F.c", {}});
  scanner.ScanTextBuild(0, project, records.projects[0].files.front(), ramulo::SourceText::FromText("/f/F.c", first));
  scanner.ChooseEventIdFile(false);

  // Read again through the node that shows the file, as a save would.
  ramulo::Node item = ramulo::kNoNode;
  for (ramulo::Node at = tree.FirstChild(project); at != ramulo::kNoNode && item == ramulo::kNoNode;
       at = tree.NextSibling(at)) {
    if (tree.Is(at, ramulo::NF_APPLICATION)) item = at;
    if (tree.Is(at, ramulo::NF_OTHER_FILES)) item = tree.FirstChild(at);
  }
  if (item != ramulo::kNoNode) scanner.RescanText(item, project, ramulo::SourceText::FromText("/f/F.c", second));
  checkTree(tree, root);
  ramulo::DumpTree(tree);
  return 0;
}
