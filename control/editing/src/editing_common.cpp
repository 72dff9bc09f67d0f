// What every editing operation computes from its node, the confirmations, and the forced Set
// Default State dialog (no Cancel, Escape swallowed), the only form of that dialog the operations
// open.
#include "editing_common.h"

#include "ramulo/dialogs/set_default_dialog.h"
#include "ramulo/editing/tree_editing.h"
#include "ramulo/model/node_labels.h"

namespace velmora::ramulo::editing {

AppOfNode AppOf(const EditingContext &context, Node node) {
    AppOfNode result;
    result.app = context.tree.ApplicationOf(node);
    // A node outside any application gives kNoNode and empty strings, so a caller that needs the
    // files has to look at the result.
    if (result.app == kNoNode) return result;
    result.name = context.tree.Label(result.app);
    if (auto files = context.tree.ApplicationFiles(context.records, result.name, result.app)) {
        result.header = files->headerPath;
        result.source = files->sourcePath;
    }
    return result;
}

std::string ParentName(const StateTree &tree, Node parent) {
    if (!tree.Is(parent, NF_STATE)) return tree.Label(parent);
    return LabelWithoutDefault(tree.Label(parent));
}

bool Confirm(EditingContext &context, std::string text) {
    velmora::ui::MessageBoxRequest box;
    box.text = std::move(text);
    box.caption = "Warning:";
    box.icon = velmora::ui::MessageIcon::Question;
    box.buttons = velmora::ui::MessageButtons::OkCancel;
    // Buttons count from 0, so 1 is Cancel: pressing Enter without reading does not confirm a
    // deletion.
    box.defaultButton = 1;
    return context.ui.MessageBox(box) == velmora::ui::Answer::Ok;
}

void ErrorBox(EditingContext &context, std::string text, std::string caption) {
    velmora::ui::MessageBoxRequest box;
    box.text = std::move(text);
    box.caption = std::move(caption);
    box.icon = velmora::ui::MessageIcon::Error;
    context.ui.MessageBox(box);
}

// Entry goes in before Exit and both go last. Child nodes added later land behind them, which is
// why AddState and AddHandler sort the children by kind.
void InsertFunctionNodes(StateTree &tree, Node node, std::string_view entry, std::string_view exit) {
    tree.Insert(node, InsertPlace::Last, FunctionNodeLabel(kEntryPrefix, entry), IMG_FUNCTION, NF_ENTRY_EXIT);
    tree.Insert(node, InsertPlace::Last, FunctionNodeLabel(kExitPrefix, exit), IMG_FUNCTION, NF_ENTRY_EXIT);
}

void SendDefault(EditingContext &context, const AppOfNode &app, const std::string &parentName,
                 const std::string &child) {
    context.requests.Raise<RequestId::ChangeDefaultState>(app.source, app.name, parentName, child);
}

Node FirstChildState(const StateTree &tree, Node node) {
    return tree.FirstChildOfKind(node, NF_STATE);
}

void ChooseNewDefault(EditingContext &context, Node parent) {
    StateTree &tree = context.tree;
    const Node first = FirstChildState(tree, parent);
    if (first == kNoNode) {
        // AddState reads this flag: once it is cleared, the next state added under the parent
        // becomes the default again. Left set, that state would be added without the mark.
        tree.SetFlags(parent, tree.Flags(parent) & ~NF_HAS_DEFAULT);
        return;
    }
    tree.Select(first);
    dialogs::SetDefaultSetup setup;
    // A child that carries the default mark is no candidate. After DeleteState has removed the
    // default, the remaining child states A and B are both offered.
    for (Node child = tree.FirstChild(parent); child != kNoNode; child = tree.NextSibling(child))
        if (tree.Is(child, NF_STATE) && !tree.Is(child, NF_DEFAULT))
            setup.candidates.push_back(tree.Label(child));
    setup.forced = true;
    setup.helpFolder = context.helpFolder;
    // The captured node is not the choice: ChooseDefault uses it to find the parent and the
    // application, while the chosen state comes as its label. The node must therefore stay in the
    // tree while the dialog runs.
    setup.accept = [&context, first](const std::string &chosen) { ChooseDefault(context, first, chosen); };
    dialogs::SetDefaultDialog dialog(context.ui, std::move(setup));
    context.ui.RunDialog(dialog);
}

} // namespace velmora::ramulo::editing
