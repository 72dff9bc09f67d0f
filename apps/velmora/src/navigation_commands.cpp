// goto, events-file and move-state: a double click on a function item (the editor opens the
// file at the definition, whose place is printed), the control's Create Event ID List File
// dialog, and a state dropped on another.
#include <iostream>

#include "command.h"
#include "messages.h"
#include "ramulo/dialogs/event_id_file_dialog.h"
#include "ramulo/shell/command_ids.h"
#include "solution_place.h"
#include "tree_control.h"
#include "vwin/win.h"

namespace velmora::cli {

using ::velmora::ramulo::Node;

int RunGoto(const Invocation &invocation) {
    const Arguments &args = invocation.arguments;
    const int chosen =
        (args.flag("entry") ? 1 : 0) + (args.flag("exit") ? 1 : 0) + (args.value("event") ? 1 : 0);
    if (chosen != 1) throw UsageError("give one of --entry, --exit and --event");
    CommandLineUi ui(Confirmation::Mode::Refuse);
    int status = kExitDone;
    std::unique_ptr<Session> session = OpenSolution(invocation.solutionOption, ui, &status);
    if (!session) return status;
    TreeControl control(*session);
    Node target = ::velmora::ramulo::kNoNode;
    try {
        const Node app = control.application(args.required("app"));
        const Node state = control.state(app, args.required("state"));
        if (args.value("event"))
            target = control.action(control.handler(state, *args.value("event")));
        else
            target = control.entryOrExit(state, args.flag("entry"));
    } catch (const NotInTree &missing) {
        report(missing.what());
        return kExitFailed;
    }
    ide::Document *before = session->ide().documents().activeDocument();
    const int lineBefore = before ? before->selection().currentLine() : 0;
    control.doubleClick(target);
    session->reportPane();
    if (ui.failed()) return kExitFailed;
    ide::Document *document = session->ide().documents().activeDocument();
    if (!document || (document == before && document->selection().currentLine() == lineBefore && before)) {
        report("the editor opened no definition");
        return kExitFailed;
    }
    std::cout << document->fullName() << ':' << document->selection().currentLine() << '\n';
    return kExitDone;
}

int RunEventsFile(const Invocation &invocation) {
    using ::velmora::ramulo::dialogs::EventIdFileDialog;
    const Arguments &args = invocation.arguments;
    std::string name = args.positionals().front();
    if (name.size() > 2 && name.compare(name.size() - 2, 2, ".h") == 0) name.resize(name.size() - 2);
    const std::string project = args.required("project");

    CommandLineUi ui{Confirmation(args.flag("yes"))};
    int status = kExitDone;
    std::unique_ptr<Session> session = OpenSolution(invocation.solutionOption, ui, &status);
    if (!session) return status;
    TreeControl control(*session);
    try {
        control.project(project);
    } catch (const NotInTree &missing) {
        report(missing.what());
        return kExitFailed;
    }
    // The project the file goes to is the active one, or picked from the others.
    for (const auto &owned : session->ide().solution().projects())
        if (owned && owned->name() == project) session->ide().selectProjects({owned.get()});
    ui.expectDialog("Create Event ID List File", [=](ui::DialogModel &dialog) {
        dialog.userCheck(EventIdFileDialog::kYes, true);
        const ui::Field &others = dialog.field(EventIdFileDialog::kProjects);
        if (dialog.field(EventIdFileDialog::kActiveProjectName).caption != project &&
            dialog.field(EventIdFileDialog::kActiveProjectName).text != project) {
            dialog.userCheck(EventIdFileDialog::kOtherProject, true);
            const auto found = std::find(others.items.begin(), others.items.end(), project);
            if (found == others.items.end())
                throw ui::DialogUseError("the project " + project + " is not offered");
            dialog.userChoose(EventIdFileDialog::kProjects, static_cast<int>(found - others.items.begin()));
        }
        dialog.userSetText(EventIdFileDialog::kName, name);
        dialog.userOk();
    });
    // The tree window's message that opens the dialog, as "Add Event Handler" posts it.
    vwin::PostMessage(control.treeWindow(), ::velmora::ramulo::shell::kMsgCreateEventIdFile, 0, 0);
    session->settle();
    session->reportPane();
    if (ui.failed()) return kExitFailed;
    if (!ui.allAnswered()) {
        report("the tree control did not open \"Create Event ID List File\"");
        return kExitFailed;
    }
    return session->saveAll() ? kExitDone : kExitFailed;
}

int RunMoveState(const Invocation &invocation) {
    CommandLineUi ui{Confirmation(invocation.arguments.flag("yes"))};
    int status = kExitDone;
    std::unique_ptr<Session> session = OpenSolution(invocation.solutionOption, ui, &status);
    if (!session) return status;
    TreeControl control(*session);
    try {
        const Arguments &args = invocation.arguments;
        const Node app = control.application(args.required("app"));
        const Node state = control.state(app, args.positionals().front());
        const Node parent = control.state(app, args.required("to"));
        if (!control.dragAndDrop(state, parent)) {
            report("the tree control does not take drops here");
            return kExitFailed;
        }
    } catch (const NotInTree &missing) {
        report(missing.what());
        return kExitFailed;
    }
    session->reportPane();
    if (ui.failed()) return kExitFailed;
    return session->saveAll() ? kExitDone : kExitFailed;
}

} // namespace velmora::cli
