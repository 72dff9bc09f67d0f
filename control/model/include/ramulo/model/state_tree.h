// The state tree model. The tree view's items are the model: every node is an item with a
// label, an image and a flag word, and the operations here find nodes by walking the items
// and decide by their flags and labels. The selection is the model's current node.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ramulo/model/node_flags.h"
#include "ramulo/model/records.h"
#include "vui/tree_view.h"

namespace velmora::ramulo {

using Node = velmora::ui::TreeItem;
inline constexpr Node kNoNode = velmora::ui::kNoItem;
using InsertPlace = velmora::ui::InsertPlace;

struct AppFilePaths {
    std::string headerPath;
    std::string sourcePath;
};

class StateTree {
  public:
    explicit StateTree(velmora::ui::TreeView &view) : view_(view) {}

    velmora::ui::TreeView &View() { return view_; }
    const velmora::ui::TreeView &View() const { return view_; }

    // Node access. Label() reads at most 199 characters, as the control always has.
    std::string Label(Node node) const;
    void SetLabel(Node node, std::string_view label) { view_.SetLabel(node, label); }
    std::uint32_t Flags(Node node) const { return view_.Flags(node); }
    std::uint32_t Kind(Node node) const { return view_.Flags(node) & NF_KIND_MASK; }
    bool Is(Node node, std::uint32_t kindBits) const { return (view_.Flags(node) & kindBits) != 0; }
    void SetFlags(Node node, std::uint32_t flags) { view_.SetFlags(node, flags); }
    void AddFlags(Node node, std::uint32_t flags) { view_.SetFlags(node, view_.Flags(node) | flags); }
    int Image(Node node) const { return view_.Image(node); }
    void SetImage(Node node, int image) { view_.SetImage(node, image); }
    Node Parent(Node node) const { return view_.Parent(node); }
    Node FirstChild(Node node) const { return view_.FirstChild(node); }
    Node NextSibling(Node node) const { return view_.NextSibling(node); }
    Node Root() const { return view_.Root(); }
    Node Selected() const { return view_.Selected(); }
    void Select(Node node) { view_.Select(node); }
    Node Insert(Node parent, InsertPlace place, std::string_view label, int image, std::uint32_t flags) {
        return view_.Insert(parent, place, kNoNode, label, image, flags);
    }
    Node InsertAfter(Node parent, Node after, std::string_view label, int image, std::uint32_t flags) {
        return view_.Insert(parent, InsertPlace::After, after, label, image, flags);
    }
    void Delete(Node node) { view_.Remove(node); }
    void DeleteAll() { view_.RemoveAll(); }
    void Expand(Node node) { view_.Expand(node); }
    // Children sorted by their kind bits, smaller first; equal kinds keep their order.
    void SortChildrenByKind(Node parent);

    // The first child of parent with one of the kind bits and exactly this label.
    Node FindChild(Node parent, std::uint32_t kindBits, std::string_view label) const;
    // The first child of parent with one of the kind bits.
    Node FirstChildOfKind(Node parent, std::uint32_t kindBits) const;

    // Operations of the model.
    std::string StateName(Node node) const;
    Node ApplicationOf(Node node) const;
    Node ProjectOf(Node node) const;
    std::optional<AppFilePaths> ApplicationFiles(const ModelRecords &records, std::string_view appName,
                                                 Node node) const;
    int Depth(Node node) const;
    int CountStates(Node node) const;
    int PreorderIndex(Node start, Node node) const; // -1 when node is no state below start
    Node NodeAtIndex(Node start, int index) const;
    bool FindName(Node start, std::string_view name, std::uint32_t kindBits) const;
    std::vector<std::string> CollectNames(Node start, std::uint32_t kindBits) const;
    void SetDefaultMark(std::string_view name);
    std::string HandlerTarget(Node handler) const;
    std::optional<std::string> FindIncomingTransition(Node state) const;
    void CollectForDeletion(Node node, std::vector<std::string> &states,
                            std::vector<std::string> &functions) const;
    Node CopySubtree(Node node, Node newParent, InsertPlace place, Node after = kNoNode);
    // Keeps nodes that carry NF_SEEN or NF_APPLICATION and sweeps their children; deletes every
    // other node with its subtree.
    void Sweep(Node node);
    void ClearSeen(Node node);
    void MarkSeen(Node node); // node and its whole subtree

  private:
    std::string NameForCompare(Node node) const; // StateName for states, the label otherwise

    velmora::ui::TreeView &view_;
};

} // namespace velmora::ramulo
