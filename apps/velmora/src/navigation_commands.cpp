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

// Finds the target node first, then double clicks it and judges the outcome by comparing the
// editor's active document and line before and after. A name the tree does not hold ends the
// command before anything is clicked.
int RunGoto(const Invocation &invocation) {
    const Arguments &args = invocation.arguments;
    // Counts the given options, so none (0) and, say, --entry with --event (2) are both refused
    // before a session is started.
    const int chosen =
        (args.Flag("entry") ? 1 : 0) + (args.Flag("exit") ? 1 : 0) + (args.Value("event") ? 1 : 0);
    if (chosen != 1) throw UsageError("give one of --entry, --exit and --event");
    CommandLineUi ui(Confirmation::Mode::Refuse);
    int status = kExitDone;
    std::unique_ptr<Session> session = OpenSolution(invocation.solutionOption, ui, &status);
    if (!session) return status;
    TreeControl control(*session);
    Node target = ::velmora::ramulo::kNoNode;
    try {
        const Node app = control.Application(args.Required("app"));
        const Node state = control.State(app, args.Required("state"));
        if (args.Value("event"))
            target = control.Action(control.Handler(state, *args.Value("event")));
        else
            target = control.EntryOrExit(state, args.Flag("entry"));
    } catch (const NotInTree &missing) {
        Report(missing.what());
        return kExitFailed;
    }
    ide::Document *before = session->GetIde().GetDocuments().ActiveDocument();
    const int lineBefore = before ? before->Selection().CurrentLine() : 0;
    control.DoubleClick(target);
    // The pane's text is reported ahead of the checks below, so what the control wrote is shown on
    // the failing paths too.
    session->ReportPane();
    if (ui.Failed()) return kExitFailed;
    ide::Document *document = session->GetIde().GetDocuments().ActiveDocument();
    if (!document || (document == before && document->Selection().CurrentLine() == lineBefore && before)) {
        Report("the editor opened no definition");
        return kExitFailed;
    }
    std::cout << document->FullName() << ':' << document->Selection().CurrentLine() << '\n';
    return kExitDone;
}

// The dialog's answers are set up first, then the message that opens the dialog is posted, and
// Settle runs the pump in which the two meet.
int RunEventsFile(const Invocation &invocation) {
    using ::velmora::ramulo::dialogs::EventIdFileDialog;
    const Arguments &args = invocation.arguments;
    std::string name = args.Positionals().front();
    // events.h becomes events, while a bare .h stays as it is because of the size test.
    if (name.size() > 2 && name.compare(name.size() - 2, 2, ".h") == 0) name.resize(name.size() - 2);
    const std::string project = args.Required("project");

    CommandLineUi ui{Confirmation(args.Flag("yes"))};
    int status = kExitDone;
    std::unique_ptr<Session> session = OpenSolution(invocation.solutionOption, ui, &status);
    if (!session) return status;
    TreeControl control(*session);
    try {
        // Called only for its NotInTree exception: an unknown project is refused before the
        // selection changes or the dialog is asked for.
        control.GetProject(project);
    } catch (const NotInTree &missing) {
        Report(missing.what());
        return kExitFailed;
    }
    // The project the file goes to is the active one, or picked from the others.
    for (const auto &owned : session->GetIde().GetSolution().GetProjects())
        if (owned && owned->Name() == project) session->GetIde().SelectProjects({owned.get()});
    ui.ExpectDialog("Create Event ID List File", [=](ui::DialogModel &dialog) {
        dialog.UserCheck(EventIdFileDialog::kYes, true);
        const ui::Field &others = dialog.GetField(EventIdFileDialog::kProjects);
        // The active project's name may stand in the field's caption or in its text, and a match
        // in either keeps the active project. Otherwise the name is looked up among the other
        // projects and chosen by its zero-based position.
        if (dialog.GetField(EventIdFileDialog::kActiveProjectName).caption != project &&
            dialog.GetField(EventIdFileDialog::kActiveProjectName).text != project) {
            dialog.UserCheck(EventIdFileDialog::kOtherProject, true);
            const auto found = std::find(others.items.begin(), others.items.end(), project);
            if (found == others.items.end())
                throw ui::DialogUseError("the project " + project + " is not offered");
            dialog.UserChoose(EventIdFileDialog::kProjects, static_cast<int>(found - others.items.begin()));
        }
        dialog.UserSetText(EventIdFileDialog::kName, name);
        dialog.UserOk();
    });
    // The tree window's message that opens the dialog, as "Add Event Handler" posts it.
    vwin::PostMessage(control.TreeWindow(), ::velmora::ramulo::shell::kMsgCreateEventIdFile, 0, 0);
    // PostMessage only queues the message; without this pump the dialog would not have opened by
    // the time AllAnswered is asked.
    session->Settle();
    session->ReportPane();
    if (ui.Failed()) return kExitFailed;
    if (!ui.AllAnswered()) {
        Report("the tree control did not open \"Create Event ID List File\"");
        return kExitFailed;
    }
    return session->SaveAll() ? kExitDone : kExitFailed;
}

// Looks up the dragged state and its new parent in the same application, so a drop across
// applications cannot be asked for. A refused drop and an unknown name both return before SaveAll.
int RunMoveState(const Invocation &invocation) {
    CommandLineUi ui{Confirmation(invocation.arguments.Flag("yes"))};
    int status = kExitDone;
    std::unique_ptr<Session> session = OpenSolution(invocation.solutionOption, ui, &status);
    if (!session) return status;
    TreeControl control(*session);
    try {
        const Arguments &args = invocation.arguments;
        const Node app = control.Application(args.Required("app"));
        const Node state = control.State(app, args.Positionals().front());
        const Node parent = control.State(app, args.Required("to"));
        if (!control.DragAndDrop(state, parent)) {
            Report("the tree control does not take drops here");
            return kExitFailed;
        }
    } catch (const NotInTree &missing) {
        Report(missing.what());
        return kExitFailed;
    }
    session->ReportPane();
    // Checked ahead of SaveAll, so a failure noted by the ui keeps this command from saving the
    // documents.
    if (ui.Failed()) return kExitFailed;
    return session->SaveAll() ? kExitDone : kExitFailed;
}

} // namespace velmora::cli
