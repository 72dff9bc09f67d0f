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
    std::function<void(ui::DialogModel &)> fill;
};

// Types text into a text box or an editable list, or picks the item of a list.
void enter(ui::DialogModel &dialog, int id, const std::string &text) {
    const ui::Field &field = dialog.field(id);
    if (field.kind == ui::FieldKind::Choice && !field.editable) {
        const auto found = std::find(field.items.begin(), field.items.end(), text);
        if (found == field.items.end())
            throw ui::DialogUseError("\"" + text + "\" is not offered in the list");
        dialog.userChoose(id, static_cast<int>(found - field.items.begin()));
        return;
    }
    dialog.userSetText(id, text);
}

// An optional function: a name checks its box and types it, none clears the box.
void functionBox(ui::DialogModel &dialog, int box, int name, const std::optional<std::string> &function) {
    dialog.userCheck(box, function.has_value());
    if (function) enter(dialog, name, *function);
}

int carryOut(const Invocation &invocation, bool yes,
             const std::function<Gesture(TreeControl &control, const Arguments &args)> &prepare) {
    CommandLineUi ui{Confirmation(yes)};
    int status = kExitDone;
    std::unique_ptr<Session> session = OpenSolution(invocation.solutionOption, ui, &status);
    if (!session) return status;
    TreeControl control(*session);
    Gesture gesture;
    try {
        gesture = prepare(control, invocation.arguments);
    } catch (const NotInTree &missing) {
        report(missing.what());
        return kExitFailed;
    }
    if (!gesture.dialogTitle.empty()) ui.expectDialog(gesture.dialogTitle, gesture.fill);
    control.choose(gesture.node, gesture.menuEntry);
    session->reportPane();
    if (ui.failed()) return kExitFailed;
    if (!ui.allAnswered()) {
        report("the tree control did not carry out \"" + gesture.menuEntry + "\"");
        return kExitFailed;
    }
    return session->saveAll() ? kExitDone : kExitFailed;
}

} // namespace

int RunNewApp(const Invocation &invocation) {
    return carryOut(invocation, false, [](TreeControl &control, const Arguments &args) {
        const std::string name = args.positionals().front();
        const auto entry = args.value("entry");
        const auto exit = args.value("exit");
        return Gesture{control.project(args.required("project")), "New Application", "Add a New Application",
                       [=](ui::DialogModel &dialog) {
                           enter(dialog, AppStateDialog::kName, name);
                           functionBox(dialog, AppStateDialog::kHasEntry, AppStateDialog::kEntry, entry);
                           functionBox(dialog, AppStateDialog::kHasExit, AppStateDialog::kExit, exit);
                           dialog.userOk();
                       }};
    });
}

int RunNewState(const Invocation &invocation) {
    return carryOut(invocation, false, [](TreeControl &control, const Arguments &args) {
        const std::string name = args.positionals().front();
        const auto entry = args.value("entry");
        const auto exit = args.value("exit");
        const Node app = control.application(args.required("app"));
        return Gesture{control.state(app, args.required("parent")), "New State", "Add a New State",
                       [=](ui::DialogModel &dialog) {
                           enter(dialog, AppStateDialog::kName, name);
                           functionBox(dialog, AppStateDialog::kHasEntry, AppStateDialog::kEntry, entry);
                           functionBox(dialog, AppStateDialog::kHasExit, AppStateDialog::kExit, exit);
                           dialog.userOk();
                       }};
    });
}

int RunAddHandler(const Invocation &invocation) {
    return carryOut(invocation, false, [](TreeControl &control, const Arguments &args) {
        const std::string event = args.required("event");
        const auto to = args.value("to");
        const auto action = args.value("action");
        const Node app = control.application(args.required("app"));
        return Gesture{control.state(app, args.required("state")), "Add Event Handler", "Add Event Handler",
                       [=](ui::DialogModel &dialog) {
                           enter(dialog, EventHandlerDialog::kEvent, event);
                           if (to) {
                               dialog.userCheck(EventHandlerDialog::kTransit, true);
                               enter(dialog, EventHandlerDialog::kDestination, *to);
                           } else {
                               dialog.userCheck(EventHandlerDialog::kInternal, true);
                           }
                           functionBox(dialog, EventHandlerDialog::kHasAction, EventHandlerDialog::kAction,
                                       action);
                           dialog.userOk();
                       }};
    });
}

int RunEditHandler(const Invocation &invocation) {
    const Arguments &args = invocation.arguments;
    if (args.value("to") && args.flag("internal")) throw UsageError("--to and --internal exclude each other");
    if (args.value("action") && args.flag("no-action"))
        throw UsageError("--action and --no-action exclude each other");
    return carryOut(invocation, false, [](TreeControl &control, const Arguments &args) {
        const auto newEvent = args.value("new-event");
        const auto to = args.value("to");
        const bool internal = args.flag("internal");
        const auto action = args.value("action");
        const bool noAction = args.flag("no-action");
        const Node app = control.application(args.required("app"));
        const Node state = control.state(app, args.required("state"));
        return Gesture{control.handler(state, args.required("event")), "Edit Event Handler",
                       "Edit Event Handler", [=](ui::DialogModel &dialog) {
                           if (newEvent) enter(dialog, EventHandlerDialog::kEvent, *newEvent);
                           if (to) {
                               dialog.userCheck(EventHandlerDialog::kTransit, true);
                               enter(dialog, EventHandlerDialog::kDestination, *to);
                           } else if (internal) {
                               dialog.userCheck(EventHandlerDialog::kInternal, true);
                           }
                           if (action)
                               functionBox(dialog, EventHandlerDialog::kHasAction,
                                           EventHandlerDialog::kAction, action);
                           if (noAction) dialog.userCheck(EventHandlerDialog::kHasAction, false);
                           dialog.userOk();
                       }};
    });
}

int RunDeleteHandler(const Invocation &invocation) {
    return carryOut(
        invocation, invocation.arguments.flag("yes"), [](TreeControl &control, const Arguments &args) {
            const Node app = control.application(args.required("app"));
            const Node state = control.state(app, args.required("state"));
            return Gesture{control.handler(state, args.required("event")), "Delete Event Handler", {}, {}};
        });
}

int RunDeleteState(const Invocation &invocation) {
    return carryOut(invocation, invocation.arguments.flag("yes"),
                    [](TreeControl &control, const Arguments &args) {
                        const Node app = control.application(args.required("app"));
                        const std::string name = args.positionals().front();
                        const Node state = control.state(app, name);
                        if (state == app)
                            throw NotInTree("\"" + name + "\" is the application; remove it with remove-app");
                        return Gesture{state, "Delete State", {}, {}};
                    });
}

int RunSetDefault(const Invocation &invocation) {
    return carryOut(invocation, false, [](TreeControl &control, const Arguments &args) {
        const Node app = control.application(args.required("app"));
        return Gesture{control.state(app, args.positionals().front()), "Set As Default", {}, {}};
    });
}

int RunRemoveApp(const Invocation &invocation) {
    return carryOut(
        invocation, invocation.arguments.flag("yes"), [](TreeControl &control, const Arguments &args) {
            return Gesture{control.application(args.required("app")), "Remove Application", {}, {}};
        });
}

} // namespace velmora::cli
