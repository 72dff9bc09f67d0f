// The tree control as a user handles it: items found by name, a right click with a menu entry, a
// double click, a drop. The move of a state is a drop: IRamuloTreeAccess::DropOn runs the command
// table's action "Move State", which takes a state onto a state or the application of its own
// application, neither its parent nor inside it.
#include "tree_control.h"

#include "ramulo/model/node_flags.h"
#include "ramulo/model/node_labels.h"
#include "ramulo/shell/command_table.h"
#include "vbase/case_compare.h"

namespace velmora::cli {
namespace {

using ::velmora::ramulo::kNoNode;
using ::velmora::ramulo::Node;

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

} // namespace

// Any failed step, be it no window, no object in it or no such interface, leaves access_ empty and
// tree_ null, so the one test at the end covers them all. The other methods can then use both
// members unchecked.
TreeControl::TreeControl(Session &session) : session_(session) {
    ide::Window *window = session.GetIde().GetWindows().Item("Velmora");
    if (window && window->Object())
        window->Object()->QueryInterface(::velmora::ramulo::shell::IRamuloTreeAccess::kIid,
                                         access_.PutVoid());
    if (access_) tree_ = access_->Tree();
    if (!tree_) throw NotInTree("the tree control is not running in the add-in's window");
}

::velmora::ramulo::Node TreeControl::GetProject(std::string_view name) const {
    const Node solution = tree_->Root();
    // The first pass wants the exact label, so of two projects whose names differ only in letter
    // case, each is found by its own spelling.
    for (Node node = tree_->FirstChild(solution); node != kNoNode; node = tree_->NextSibling(node)) {
        if (tree_->Is(node, ::velmora::ramulo::NF_PROJECT) &&
            tree_->Label(node) == ::velmora::ramulo::ProjectLabel(name))
            return node;
    }
    // Letter case is ignored only when no label matched exactly; the first such project in tree
    // order wins.
    for (Node node = tree_->FirstChild(solution); node != kNoNode; node = tree_->NextSibling(node)) {
        if (tree_->Is(node, ::velmora::ramulo::NF_PROJECT) &&
            vbase::EqualsIgnoringCase(::velmora::ramulo::ProjectNameOf(tree_->Label(node)), name))
            return node;
    }
    throw NotInTree("the solution has no project " + Quoted(name));
}

::velmora::ramulo::Node TreeControl::Application(std::string_view name) const {
    const Node solution = tree_->Root();
    // Looks exactly two levels below the root. The name must match in letter case, and if two
    // projects hold an application of that name, the first in tree order is returned.
    for (Node project = tree_->FirstChild(solution); project != kNoNode;
         project = tree_->NextSibling(project)) {
        for (Node node = tree_->FirstChild(project); node != kNoNode; node = tree_->NextSibling(node))
            if (tree_->Is(node, ::velmora::ramulo::NF_APPLICATION) && tree_->StateName(node) == name)
                return node;
    }
    throw NotInTree("the solution has no application " + Quoted(name));
}

::velmora::ramulo::Node TreeControl::State(::velmora::ramulo::Node application, std::string_view name) const {
    // Tested before the states, so a state that bears the application's own name is not found by
    // this call.
    if (tree_->StateName(application) == name) return application;
    // Depth first over the states, without recursion.
    std::vector<Node> pending{tree_->FirstChild(application)};
    while (!pending.empty()) {
        const Node node = pending.back();
        pending.pop_back();
        if (node == kNoNode) continue;
        // The sibling is pushed before the child, so the child is popped first: with A holding A1
        // and followed by B, the order is A, A1, B. It is also pushed before the NF_STATE test,
        // because states may follow an item that is passed over.
        pending.push_back(tree_->NextSibling(node));
        if (!tree_->Is(node, ::velmora::ramulo::NF_STATE)) continue;
        if (tree_->StateName(node) == name) return node;
        pending.push_back(tree_->FirstChild(node));
    }
    throw NotInTree("the application " + Quoted(tree_->StateName(application)) + " has no state " +
                    Quoted(name));
}

::velmora::ramulo::Node TreeControl::Handler(::velmora::ramulo::Node state, std::string_view event) const {
    // Only the label goes through Trim; `event` is compared as given, letter case included.
    for (Node node = tree_->FirstChild(state); node != kNoNode; node = tree_->NextSibling(node))
        if (tree_->Is(node, ::velmora::ramulo::NF_HANDLER) &&
            ::velmora::ramulo::Trim(tree_->Label(node)) == event)
            return node;
    throw NotInTree("the state " + Quoted(tree_->StateName(state)) + " has no handler of " + Quoted(event));
}

::velmora::ramulo::Node TreeControl::EntryOrExit(::velmora::ramulo::Node state, bool entry) const {
    const std::string_view prefix = entry ? ::velmora::ramulo::kEntryPrefix : ::velmora::ramulo::kExitPrefix;
    // Entry and exit items share one flag, so the prefix tells them apart. rfind from position 0
    // can match only at the start of the label.
    for (Node node = tree_->FirstChild(state); node != kNoNode; node = tree_->NextSibling(node))
        if (tree_->Is(node, ::velmora::ramulo::NF_ENTRY_EXIT) && tree_->Label(node).rfind(prefix, 0) == 0)
            return node;
    throw NotInTree("the state " + Quoted(tree_->StateName(state)) + " has no " + (entry ? "entry" : "exit") +
                    " function");
}

::velmora::ramulo::Node TreeControl::Action(::velmora::ramulo::Node handler) const {
    for (Node node = tree_->FirstChild(handler); node != kNoNode; node = tree_->NextSibling(node))
        if (tree_->Is(node, ::velmora::ramulo::NF_ACTION)) return node;
    throw NotInTree("the handler " + Quoted(::velmora::ramulo::Trim(tree_->Label(handler))) +
                    " has no action");
}

void TreeControl::Choose(::velmora::ramulo::Node node, std::string menuEntry) {
    // Announced before the click, so that the session has its answer ready when the menu opens.
    session_.Ui().ExpectMenu(std::move(menuEntry));
    access_->RightClick(node, {0, 0});
    session_.Settle();
}

void TreeControl::DoubleClick(::velmora::ramulo::Node node) {
    access_->DoubleClick(node);
    session_.Settle();
}

void TreeControl::Watch(std::function<void(std::string_view name)> watcher) {
    // An empty function must not be wrapped: the lambda below would count as a watcher and throw
    // std::bad_function_call when called.
    if (!watcher) {
        access_->WatchCommands(nullptr);
        return;
    }
    access_->WatchCommands([watcher = std::move(watcher)](const ::velmora::ramulo::shell::CommandEntry &entry,
                                                          Node) { watcher(entry.name); });
}

bool TreeControl::DragAndDrop(::velmora::ramulo::Node dragged, ::velmora::ramulo::Node target) {
    // The result is that of the drop itself; Settle runs before it is returned, whether or not the
    // drop was taken.
    const bool taken = access_->DropOn(dragged, target);
    session_.Settle();
    return taken;
}

} // namespace velmora::cli
