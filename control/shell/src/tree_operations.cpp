/*
 * Carries out tree commands by handing them to the loader, the tracking object or the add-in's
 * requests, all reached through the control in the call. The chart's messages act relative to the
 * selected node: the target comes from an index, a label or the selection itself, and a second
 * table command then runs on it through control.run. A chart target that is not found ends the
 * operation with 0 and no message. DrawStateChart opens the modal dialog that sends those
 * messages. Both file commands end in one helper, which reports a failed opening to the user.
 */
#include "tree_operations.h"

#include <string>

#include <QApplication>

#include "com/bstr.h"
#include "ramulo/chart_view/chart_window.h"
#include "ramulo/model/node_labels.h"
#include "vbase/case_compare.h"
#include "vui/qt_tree_view.h"

namespace velmora::ramulo::shell {

using velmora::ramulo::RequestId;

LRESULT BuildTree(CommandCall &call) {
    call.control.loader.InitialBuild();
    return 0;
}

LRESULT Refresh(CommandCall &call) {
    call.control.loader.Refresh();
    return 0;
}

LRESULT RescanSavedDocument(CommandCall &call) {
    // wParam is the address of a BSTR variable, not the BSTR itself, so the sender must keep that
    // variable alive until the call returns.
    const auto *path = reinterpret_cast<const velmora::com::BSTR *>(call.wParam);
    if (path == nullptr) return 0;
    call.control.loader.DocumentSaved(velmora::com::Utf8FromBstr(*path));
    return 0;
}

LRESULT TrackingCopyData(CommandCall &call) {
    const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(call.lParam);
    if (data == nullptr) return 0;
    // 1 tells the sender that the data was taken; a null structure, or data the tracking object
    // turns down, gives 0.
    return call.control.tracking.CopyData(data->dwData, data->lpData, data->cbData) ? 1 : 0;
}

LRESULT TrackingRecord(CommandCall &call) {
    call.control.tracking.ApplyPosted(reinterpret_cast<void *>(call.wParam));
    return 0;
}

LRESULT ClearTracking(CommandCall &call) {
    call.control.tracking.ClearActiveProject();
    return 0;
}

namespace {

// Selects the item at the state index below the selection, runs the command there, and
// selects the previous item again (unless it is gone, or `restoreSame` is false and it was
// the item itself).
LRESULT RunOnIndexedNode(CommandCall &call, int command, bool restoreSame) {
    StateTree &tree = call.control.tree;
    const Node previous = call.node;
    if (previous == kNoNode) return 0;
    // Index 0 is the selection itself and the states below it follow from 1: in the tests, with
    // "Light" selected, 1 is Off, 2 is On and 3 is Dim.
    const Node target = tree.NodeAtIndex(previous, static_cast<int>(call.wParam));
    if (target == kNoNode) return 0;
    tree.Select(target);
    const LRESULT result = call.control.run(Trigger::Command(command), target, 0, 0);
    const bool same = previous == target;
    // The command may have deleted the previous node or rebuilt the tree, so the node is selected
    // again only while it is live. At index 0 with `restoreSame` false, the selection stays as the
    // command left it.
    if (tree.View().IsLive(previous) && (restoreSame || !same)) tree.Select(previous);
    return result;
}

// The child of `parent` of the kind whose label, trimmed, is `label`.
Node ChildLabelled(const StateTree &tree, Node parent, std::uint32_t kind, std::string_view label) {
    for (Node child = tree.FirstChild(parent); child != kNoNode; child = tree.NextSibling(child)) {
        // Whole labels are compared, prefix included: "OnSwitch(...)" does not match a node
        // labelled "Action:  OnSwitch(...)".
        if (tree.Is(child, kind) && Trim(tree.Label(child)) == Trim(label)) return child;
    }
    return kNoNode;
}

LRESULT GoTo(CommandCall &call, Node function) {
    if (function == kNoNode) return 0;
    return call.control.run(Trigger::Action(kActGoToImplementation), function, 0, 0);
}

// Asks the add-in to open a file at its first line; tells the user when it cannot.
void OpenAtFirstLine(CommandCall &call, const std::string &path) {
    // An empty path means that no file was found; it counts as a failure and no request is raised.
    const std::int32_t opened =
        path.empty() ? 0
                     : call.control.requests.Raise<RequestId::OpenFileAndMoveLineTo>(path, std::uint32_t{1});
    if (opened != 0) return;
    velmora::ui::MessageBoxRequest box;
    box.text = "Fail to open file!";
    box.caption = "warning:";
    box.icon = velmora::ui::MessageIcon::Error;
    call.control.ui.MessageBox(box);
}

} // namespace

// The State Chart dialog of the application, run modally: its commands come back to the tree
// window as the chart's messages while it is open. A host without windows (the in-memory tree,
// or no QApplication) has no chart to show and is told so.
LRESULT DrawStateChart(CommandCall &call) {
    StateTree &tree = call.control.tree;
    if (!tree.Is(call.node, NF_APPLICATION | NF_STATE)) return 0;
    // The chart is a widget dialog, so a plain QCoreApplication is not enough, and the tree's view
    // must be the Qt one.
    const bool onScreen = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr &&
                          dynamic_cast<const velmora::ui::QtTreeView *>(&tree.View()) != nullptr;
    if (!onScreen) {
        call.control.OutputLine("The state chart needs a window system.");
        return 0;
    }
    // The chart's messages count from the selection, so the node it is opened for must be selected
    // before the first one arrives.
    tree.Select(call.node);
    ControlContext &control = call.control;
    chart::ChartHost host{tree, control.treeWindow, control.ui,
                          // A drop the chart takes moves the state as a drop in the tree does.
                          [&control](Node dragged, Node target) {
                              control.run(Trigger::Action(kActDropState), dragged, 0,
                                          static_cast<LPARAM>(target));
                          },
                          control.settings.MaxLevel()};
    chart::ChartWindow window(std::move(host), QApplication::activeWindow());
    // Set only while exec() runs, and cleared before `window` is destroyed, so that no pointer to
    // a dead dialog stays in the control.
    control.openChart = window.DialogWindow();
    window.exec();
    control.openChart = nullptr;
    return 0;
}

LRESULT ChartNewState(CommandCall &call) {
    return RunOnIndexedNode(call, kCmdNewState, true);
}
LRESULT ChartAddEventHandler(CommandCall &call) {
    return RunOnIndexedNode(call, kCmdAddEventHandler, true);
}
LRESULT ChartSetAsDefault(CommandCall &call) {
    return RunOnIndexedNode(call, kCmdSetAsDefault, true);
}
LRESULT ChartDeleteState(CommandCall &call) {
    // False, because at index 0 the selected state is the very one to be deleted.
    return RunOnIndexedNode(call, kCmdDeleteState, false);
}

LRESULT ChartRemoveApplication(CommandCall &call) {
    if (!call.control.tree.Is(call.node, NF_APPLICATION)) return 0;
    return call.control.run(Trigger::Command(kCmdRemoveApplication), call.node, 0, 0);
}

LRESULT ChartGoToEntryExit(CommandCall &call) {
    StateTree &tree = call.control.tree;
    const Node state = tree.NodeAtIndex(call.node, static_cast<int>(call.wParam));
    if (state == kNoNode) return 0;
    // lParam 0 asks for the entry function, and any other value for the exit function.
    const std::string_view prefix = call.lParam == 0 ? "Entry:" : "Exit:";
    for (Node child = tree.FirstChild(state); child != kNoNode; child = tree.NextSibling(child)) {
        if (tree.Is(child, NF_ENTRY_EXIT) && tree.Label(child).starts_with(prefix)) return GoTo(call, child);
    }
    return 0;
}

LRESULT ChartGoToAction(CommandCall &call) {
    const auto *label = reinterpret_cast<const char *>(call.wParam);
    if (label == nullptr) return 0;
    StateTree &tree = call.control.tree;
    // Only handlers directly under the selection are searched, not those of nested states.
    for (Node handler = tree.FirstChild(call.node); handler != kNoNode; handler = tree.NextSibling(handler)) {
        if (!tree.Is(handler, NF_HANDLER)) continue;
        if (Node action = ChildLabelled(tree, handler, NF_ACTION, label); action != kNoNode)
            return GoTo(call, action);
    }
    return 0;
}

LRESULT OpenApplicationFile(CommandCall &call) {
    StateTree &tree = call.control.tree;
    const Node app = tree.ApplicationOf(call.node);
    if (app == kNoNode) return 0;
    const std::optional<AppFilePaths> files =
        tree.ApplicationFiles(call.control.records, tree.Label(app), call.node);
    const std::string label = tree.Label(call.node);
    const std::size_t dot = label.rfind('.');
    // "Light.h" ends in "h" and opens the header; any other ending, or a label without a dot,
    // opens the source.
    const bool header =
        dot != std::string::npos && vbase::EqualsIgnoringCase(std::string_view(label).substr(dot + 1), "h");
    OpenAtFirstLine(call, !files ? std::string() : header ? files->headerPath : files->sourcePath);
    return 0;
}

LRESULT OpenOtherFile(CommandCall &call) {
    StateTree &tree = call.control.tree;
    const Node project = tree.ProjectOf(call.node);
    if (project == kNoNode) return 0;
    const int index = call.control.records.ProjectIndex(ProjectNameOf(tree.Label(project)));
    // Both ends are checked before the cast, since a negative index would turn into a huge
    // unsigned one.
    if (index < 0 || index >= static_cast<int>(call.control.records.projects.size())) return 0;
    const std::string wanted = tree.Label(call.node);
    for (const SourceFileRecord &file :
         call.control.records.projects[static_cast<std::size_t>(index)].files) {
        if (vbase::ContainsIgnoringCase(file.path, wanted)) {
            OpenAtFirstLine(call, file.path);
            return 0;
        }
    }
    return 0; // no file of the project matches: nothing happens
}

} // namespace velmora::ramulo::shell
