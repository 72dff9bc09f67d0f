// The commands that change the state machines: each finds the item the user would right-click,
// chooses the command from its context menu, fills in the dialog the control opens from the
// options and presses OK, answers the control's questions (--yes), and when the control carried
// the command out saves every changed document (File.SaveAll) through the IDE layer.
#include <algorithm>
#include <functional>

#include "command.h"
#include "messages.h"
#include "ramulo/dialogs/app_state_dialog.h"
#include "ramulo/dialogs/event_handler_dialog.h"
#include "ramulo/dialogs/set_default_dialog.h"
#include "ramulo/model/node_flags.h"
#include "ramulo/model/node_labels.h"
#include "solution_place.h"
#include "tree_control.h"

namespace velmora::cli {
namespace {

using ::velmora::ramulo::Node;
using ::velmora::ramulo::dialogs::AppStateDialog;
using ::velmora::ramulo::dialogs::EventHandlerDialog;

// What one editing command does once the session is open: the item, the menu entry, and how
// its dialog (if any) is filled in.
struct Gesture {
    Node node = ::velmora::ramulo::kNoNode;
    std::string menuEntry;
    std::string dialogTitle; // empty: the command opens no dialog
    // Handed on by CarryOut only when dialogTitle is set, so a gesture without a dialog leaves
    // both empty.
    std::function<void(ui::DialogModel &)> fill;
};

// Types text into a text box or an editable list, or picks the item of a list.
void Enter(ui::DialogModel &dialog, int id, const std::string &text) {
    // The field's kind decides how the text goes in. A fixed list takes only an exact match and is
    // set by position: with the items "A" and "B", the text "B" chooses index 1. An editable list
    // goes the same way as a text box and accepts text that is not among its items.
    const ui::Field &field = dialog.GetField(id);
    if (field.kind == ui::FieldKind::Choice && !field.editable) {
        const auto found = std::find(field.items.begin(), field.items.end(), text);
        if (found == field.items.end())
            throw ui::DialogUseError("\"" + text + "\" is not offered in the list");
        dialog.UserChoose(id, static_cast<int>(found - field.items.begin()));
        return;
    }
    dialog.UserSetText(id, text);
}

// An optional function: a name checks its box and types it, none clears the box.
void FunctionBox(ui::DialogModel &dialog, int box, int name, const std::optional<std::string> &function) {
    dialog.UserCheck(box, function.has_value());
    if (function) Enter(dialog, name, *function);
}

// The shared course of the editing commands. It opens the solution, lets `prepare` look up the
// item and describe the gesture, performs the gesture, and saves last. Each failure returns before
// SaveAll, so a command that was refused or only partly carried out does not reach the save. `yes`
// settles the control's questions in advance; when it is false, Confirmation asks at a terminal
// and refuses elsewhere.
int CarryOut(const Invocation &invocation, bool yes,
             const std::function<Gesture(TreeControl &control, const Arguments &args)> &prepare) {
    // Declared before the session, which is opened with it, so it is destroyed after the session.
    CommandLineUi ui{Confirmation(yes)};
    int status = kExitDone;
    std::unique_ptr<Session> session = OpenSolution(invocation.solutionOption, ui, &status);
    if (!session) return status;
    TreeControl control(*session);
    Gesture gesture;
    // Only a failed lookup in the tree is turned into a message here. Other exceptions, such as a
    // UsageError, pass through to main, which picks the message and exit status for them.
    try {
        gesture = prepare(control, invocation.arguments);
    } catch (const NotInTree &missing) {
        Report(missing.what());
        return kExitFailed;
    }
    // The answers must be registered before Choose, because choosing the menu entry is what opens
    // the dialog.
    if (!gesture.dialogTitle.empty()) ui.ExpectDialog(gesture.dialogTitle, gesture.fill);
    control.Choose(gesture.node, gesture.menuEntry);
    // Runs before the outcome is checked, so it happens for failed commands too.
    session->ReportPane();
    if (ui.Failed()) return kExitFailed;
    // Reached when nothing was marked as failed but something expected was left unanswered. It
    // counts as a failure, since the command evidently did not take its expected course.
    if (!ui.AllAnswered()) {
        Report("the tree control did not carry out \"" + gesture.menuEntry + "\"");
        return kExitFailed;
    }
    return session->SaveAll() ? kExitDone : kExitFailed;
}

} // namespace

// The new application hangs on the project's node rather than on a state. The option values are
// read into locals and captured by copy, because the fill function runs after this lambda has
// returned and its locals are gone.
int RunNewApp(const Invocation &invocation) {
    return CarryOut(invocation, false, [](TreeControl &control, const Arguments &args) {
        const std::string name = args.Positionals().front();
        const auto entry = args.Value("entry");
        const auto exit = args.Value("exit");
        return Gesture{control.GetProject(args.Required("project")), "New Application",
                       "Add a New Application", [=](ui::DialogModel &dialog) {
                           Enter(dialog, AppStateDialog::kName, name);
                           FunctionBox(dialog, AppStateDialog::kHasEntry, AppStateDialog::kEntry, entry);
                           FunctionBox(dialog, AppStateDialog::kHasExit, AppStateDialog::kExit, exit);
                           dialog.UserOk();
                       }};
    });
}

// Uses the same dialog class and fields as RunNewApp under another title. The application is
// looked up first because the parent is searched for within it.
int RunNewState(const Invocation &invocation) {
    return CarryOut(invocation, false, [](TreeControl &control, const Arguments &args) {
        const std::string name = args.Positionals().front();
        const auto entry = args.Value("entry");
        const auto exit = args.Value("exit");
        const Node app = control.Application(args.Required("app"));
        return Gesture{control.State(app, args.Required("parent")), "New State", "Add a New State",
                       [=](ui::DialogModel &dialog) {
                           Enter(dialog, AppStateDialog::kName, name);
                           FunctionBox(dialog, AppStateDialog::kHasEntry, AppStateDialog::kEntry, entry);
                           FunctionBox(dialog, AppStateDialog::kHasExit, AppStateDialog::kExit, exit);
                           dialog.UserOk();
                       }};
    });
}

// Without --to the new handler is made internal, so one of the two choices is set explicitly in
// either case. Leaving out --action clears the action box, unlike in RunEditHandler, where it
// leaves the box alone.
int RunAddHandler(const Invocation &invocation) {
    return CarryOut(invocation, false, [](TreeControl &control, const Arguments &args) {
        const std::string event = args.Required("event");
        const auto to = args.Value("to");
        const auto action = args.Value("action");
        const Node app = control.Application(args.Required("app"));
        return Gesture{control.State(app, args.Required("state")), "Add Event Handler", "Add Event Handler",
                       [=](ui::DialogModel &dialog) {
                           Enter(dialog, EventHandlerDialog::kEvent, event);
                           if (to) {
                               dialog.UserCheck(EventHandlerDialog::kTransit, true);
                               Enter(dialog, EventHandlerDialog::kDestination, *to);
                           } else {
                               dialog.UserCheck(EventHandlerDialog::kInternal, true);
                           }
                           FunctionBox(dialog, EventHandlerDialog::kHasAction, EventHandlerDialog::kAction,
                                       action);
                           dialog.UserOk();
                       }};
    });
}

int RunEditHandler(const Invocation &invocation) {
    const Arguments &args = invocation.arguments;
    // Contradictory options are rejected before the solution is opened, and main reports them as
    // wrong usage together with the command's usage line.
    if (args.Value("to") && args.Flag("internal")) throw UsageError("--to and --internal exclude each other");
    if (args.Value("action") && args.Flag("no-action"))
        throw UsageError("--action and --no-action exclude each other");
    return CarryOut(invocation, false, [](TreeControl &control, const Arguments &args) {
        const auto newEvent = args.Value("new-event");
        const auto to = args.Value("to");
        const bool internal = args.Flag("internal");
        const auto action = args.Value("action");
        const bool noAction = args.Flag("no-action");
        const Node app = control.Application(args.Required("app"));
        const Node state = control.State(app, args.Required("state"));
        return Gesture{control.Handler(state, args.Required("event")), "Edit Event Handler",
                       "Edit Event Handler", [=](ui::DialogModel &dialog) {
                           // The dialog is touched only for options that were given; the other
                           // fields stay as the dialog opened them. With --new-event alone, the
                           // transition choice and the action are not touched.
                           if (newEvent) Enter(dialog, EventHandlerDialog::kEvent, *newEvent);
                           if (to) {
                               dialog.UserCheck(EventHandlerDialog::kTransit, true);
                               Enter(dialog, EventHandlerDialog::kDestination, *to);
                           } else if (internal) {
                               dialog.UserCheck(EventHandlerDialog::kInternal, true);
                           }
                           // FunctionBox clears the box when it is given no function, so it is
                           // called only when there is an action. Otherwise an edit that does not
                           // mention the action would remove it; removal has its own option below.
                           if (action)
                               FunctionBox(dialog, EventHandlerDialog::kHasAction,
                                           EventHandlerDialog::kAction, action);
                           if (noAction) dialog.UserCheck(EventHandlerDialog::kHasAction, false);
                           dialog.UserOk();
                       }};
    });
}

// Opens no dialog, so title and fill stay empty and CarryOut registers nothing to fill in. The
// --yes flag is passed on for the control's question. The handler is found by its event within the
// state, and the state within the application.
int RunDeleteHandler(const Invocation &invocation) {
    return CarryOut(
        invocation, invocation.arguments.Flag("yes"), [](TreeControl &control, const Arguments &args) {
            const Node app = control.Application(args.Required("app"));
            const Node state = control.State(app, args.Required("state"));
            return Gesture{control.Handler(state, args.Required("event")), "Delete Event Handler", {}, {}};
        });
}

int RunDeleteState(const Invocation &invocation) {
    return CarryOut(invocation, invocation.arguments.Flag("yes"),
                    [](TreeControl &control, const Arguments &args) {
                        const Node app = control.Application(args.Required("app"));
                        const std::string name = args.Positionals().front();
                        const Node state = control.State(app, name);
                        // Looking up a state by name can yield the application's own node, which
                        // this command must not delete. Throwing NotInTree lets CarryOut print the
                        // message and end with a failure before any menu entry is chosen.
                        if (state == app)
                            throw NotInTree("\"" + name + "\" is the application; remove it with remove-app");
                        return Gesture{state, "Delete State", {}, {}};
                    });
}

// The state named by the first positional becomes the default. No dialog is expected, and with
// `yes` false a question from the control would be asked at a terminal or refused.
int RunSetDefault(const Invocation &invocation) {
    return CarryOut(invocation, false, [](TreeControl &control, const Arguments &args) {
        const Node app = control.Application(args.Required("app"));
        return Gesture{control.State(app, args.Positionals().front()), "Set As Default", {}, {}};
    });
}

// The gesture is aimed at the application node itself, the very node that RunDeleteState turns
// away.
int RunRemoveApp(const Invocation &invocation) {
    return CarryOut(
        invocation, invocation.arguments.Flag("yes"), [](TreeControl &control, const Arguments &args) {
            return Gesture{control.Application(args.Required("app")), "Remove Application", {}, {}};
        });
}

} // namespace velmora::cli
