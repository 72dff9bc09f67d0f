// The indented text diagram. It never follows the root's own siblings (the other applications of
// the project) and counts a label's characters as UTF-8 code points when padding it.
#include "ramulo/chart/text_export.h"

#include "ramulo/chart/text_metrics.h"

namespace velmora::ramulo::chart {
namespace {

constexpr std::string_view kArrow = "--->";
constexpr std::string_view kLineEnd = "\r\n";

struct Entry {
    Node item;
    int column;
};

class DiagramWriter {
  public:
    DiagramWriter(const StateTree &tree, Node root) : tree_(tree), root_(root) {}

    std::string Write() {
        stack_.push_back({root_, 0});
        Padded(root_);
        if (FirstStateChild(root_) == kNoNode) return std::move(out_);
        FollowFirstChildren(root_, 1);
        out_ += kLineEnd;
        ConnectorLine();
        while (SiblingLine())
            ConnectorLine();
        return std::move(out_);
    }

  private:
    Node FirstStateChild(Node item) const {
        Node child = tree_.FirstChild(item);
        while (child != kNoNode && !tree_.Is(child, NF_STATE))
            child = tree_.NextSibling(child);
        return child;
    }

    Node NextSiblingState(Node item) const {
        if (item == root_) return kNoNode;
        Node sibling = tree_.NextSibling(item);
        while (sibling != kNoNode && !tree_.Is(sibling, NF_STATE))
            sibling = tree_.NextSibling(sibling);
        return sibling;
    }

    void Padded(Node item) {
        const std::string label = tree_.Label(item);
        out_ += label;
        const int length = CodePointCount(label);
        if (length < kTextFirstColumn) out_.append(static_cast<std::size_t>(kTextFirstColumn - length), ' ');
    }

    // Pushes and writes the first-child chain below item, the first of it in column.
    void FollowFirstChildren(Node item, int column) {
        for (Node child = FirstStateChild(item); child != kNoNode; child = FirstStateChild(child), ++column) {
            stack_.push_back({child, column});
            out_ += kArrow;
            Padded(child);
        }
    }

    void ConnectorLine() {
        for (std::size_t i = 0; i < stack_.size(); ++i) {
            if (i == 0)
                out_.append(static_cast<std::size_t>(kTextFirstColumn), ' ');
            else if (NextSiblingState(stack_[i].item) != kNoNode)
                out_.append("|").append(static_cast<std::size_t>(kTextColumn - 1), ' ');
            else
                out_.append(static_cast<std::size_t>(kTextColumn), ' ');
        }
        out_ += kLineEnd;
    }

    // The next sibling of the deepest state that has one, with its first-child chain; false
    // when no state on the stack has a sibling to come.
    bool SiblingLine() {
        while (!stack_.empty()) {
            const Entry entry = stack_.back();
            stack_.pop_back();
            const Node sibling = NextSiblingState(entry.item);
            if (sibling == kNoNode) continue;
            if (entry.column > 1)
                out_.append(static_cast<std::size_t>((entry.column - 1) * kTextColumn), ' ');
            out_.append(static_cast<std::size_t>(kTextFirstColumn), ' ');
            out_ += kArrow;
            Padded(sibling);
            stack_.push_back({sibling, entry.column});
            FollowFirstChildren(sibling, entry.column + 1);
            out_ += kLineEnd;
            return true;
        }
        return false;
    }

    const StateTree &tree_;
    Node root_;
    std::vector<Entry> stack_;
    std::string out_;
};

} // namespace

std::string TextDiagram(const StateTree &tree, Node root) {
    if (root == kNoNode || !tree.View().IsLive(root)) return {};
    return DiagramWriter(tree, root).Write();
}

} // namespace velmora::ramulo::chart
