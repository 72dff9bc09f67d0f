// The control's dialogs without a window: each check of OK with its message and the field
// that keeps the focus, as one table per dialog; and what each dialog does while it is filled.
#include <gtest/gtest.h>

#include <optional>

#include "ramulo/dialogs/app_state_dialog.h"
#include "ramulo/dialogs/event_handler_dialog.h"
#include "ramulo/dialogs/event_id_file_dialog.h"
#include "ramulo/dialogs/set_default_dialog.h"
#include "vui/scripted_ui.h"

namespace velmora::ramulo::dialogs {
namespace {

using velmora::ui::Answer;
using velmora::ui::DialogResult;
using velmora::ui::ScriptedUi;

// The last message box shown ("" for none).
std::string LastBox(const ScriptedUi &ui) {
    // Walks from the newest prompt backwards and skips those that are not message boxes. Title and
    // text are joined, so one comparison checks both; the empty result matches the "" of an
    // accepted row.
    for (auto at = ui.Shown().rbegin(); at != ui.Shown().rend(); ++at)
        if (at->kind == velmora::ui::PromptKind::MessageBox) return at->title + ": " + at->text;
    return {};
}

// Runs the dialog once per row: type the values, press OK, then check the message, the focus and
// what reached accept.
TEST(AppStateDialog, EachCheckOfOk) {
    struct Row {
        const char *name;
        const char *entry; // nullptr: as proposed
        bool hasExit;
        const char *exit; // nullptr: as proposed
        bool taken;
        const char *message; // "" accepted
        int focus;
    };
    // The rows keep bare c_str() pointers into these strings, so the strings must be named locals
    // that outlive the table. Faults of spelling appear under the title "Ramulo", a name already
    // in use under "Error".
    const std::string blank = "Ramulo: " + std::string(kBlankNameMessage);
    const std::string first = "Ramulo: " + std::string(kNameFirstLetterMessage);
    const std::string letters = "Ramulo: " + std::string(kNameLettersMessage);
    const std::string exists = "Error: " + std::string(kNameExistsMessage);
    // Outer blanks are tolerated, as in " Good\t", while a blank inside a name is refused. The
    // focus of an accepted row is not compared, so its 0 means nothing.
    const Row rows[] = {
        {"Good", nullptr, true, nullptr, false, "", 0},
        {" Good\t", nullptr, true, nullptr, false, "", 0},
        {"a b", nullptr, true, nullptr, false, blank.c_str(), AppStateDialog::kName},
        {"Good", "Go od", true, nullptr, false, blank.c_str(), AppStateDialog::kEntry},
        {"Good", "", true, nullptr, false, blank.c_str(), AppStateDialog::kEntry},
        {"Good", nullptr, true, "Ex\tit", false, blank.c_str(), AppStateDialog::kExit},
        {"Good", nullptr, false, "Ex it", false, "", 0}, // an unchecked box is not looked at
        {"1Good", nullptr, true, nullptr, false, first.c_str(), AppStateDialog::kName},
        {"Go-od", nullptr, true, nullptr, false, letters.c_str(), AppStateDialog::kName},
        {"G\xC3\xB6od", nullptr, true, nullptr, false, letters.c_str(), AppStateDialog::kName},
        {"_9", nullptr, true, nullptr, false, "", 0},
        {"Good", nullptr, true, nullptr, true, exists.c_str(), AppStateDialog::kName},
    };
    for (const Row &row : rows) {
        // A fresh interface for each row keeps LastBox from finding the message of an earlier one.
        ScriptedUi ui;
        // Stays empty unless accept is called, which is how a refused row proves that no request
        // went out.
        std::optional<AppStateValues> accepted;
        AppStateSetup setup;
        setup.mode = AppStateMode::State;
        setup.parentName = "Idle";
        // Ignores the name asked about; the row alone decides whether it counts as taken.
        setup.nameExists = [&row](const std::string &) { return row.taken; };
        setup.accept = [&accepted](const AppStateValues &values) {
            accepted = values;
            return true;
        };
        AppStateDialog dialog(ui, setup);
        dialog.Start();
        // The name goes first, since typing it proposes the entry and exit names that the
        // following lines may replace.
        dialog.UserSetText(AppStateDialog::kName, row.name);
        if (row.entry) dialog.UserSetText(AppStateDialog::kEntry, row.entry);
        if (!row.hasExit) dialog.UserCheck(AppStateDialog::kHasExit, false);
        if (row.exit && row.hasExit) dialog.UserSetText(AppStateDialog::kExit, row.exit);
        // The answer must be queued before UserOk, because the message box is shown, and answered,
        // inside that call.
        if (*row.message) ui.Script().GetAnswer(Answer::Ok);
        dialog.UserOk();
        EXPECT_EQ(LastBox(ui), row.message) << row.name;
        // A refusal is more than a message: the dialog has no result yet, the focus is on the
        // field at fault and accept was not reached.
        if (*row.message) {
            EXPECT_FALSE(dialog.Result()) << row.name << ": stays open";
            EXPECT_EQ(dialog.Focus(), row.focus) << row.name;
            EXPECT_FALSE(accepted) << row.name;
        } else {
            EXPECT_EQ(dialog.Result(), DialogResult::Ok) << row.name;
            ASSERT_TRUE(accepted) << row.name;
            // The accepted name is the trimmed one: " Good\t" must arrive as "Good" for the
            // proposed "GoodExit" to match. An unchecked exit box yields the text "NULL".
            EXPECT_EQ(accepted->exit, row.hasExit ? accepted->name + "Exit" : "NULL") << row.name;
        }
    }
}

// Follows one dialog for a new application through typing and clearing its name, then starts a
// second for a state to compare the texts that depend on the mode.
TEST(AppStateDialog, StartsByModeProposesFunctionNamesAndKeepsOkUntilANameIsTyped) {
    ScriptedUi ui;
    AppStateSetup setup;
    setup.mode = AppStateMode::Application;
    setup.helpFolder = "/help";
    AppStateDialog application(ui, setup);
    application.Start();
    EXPECT_EQ(application.Title(), "Add a New Application");
    EXPECT_EQ(application.GetField(AppStateDialog::kNameLabel).text, "Application Name:");
    EXPECT_EQ(application.GetField(AppStateDialog::kParent).text, "No Parent Application or State");
    EXPECT_EQ(application.HelpPage(), "/help/new_application.htm");
    EXPECT_FALSE(application.OkEnabled());
    // Typed with outer blanks to show that the proposals are built from the trimmed name:
    // "LampEntry", not " Lamp Entry".
    application.UserSetText(AppStateDialog::kName, " Lamp ");
    EXPECT_TRUE(application.OkEnabled());
    EXPECT_EQ(application.GetField(AppStateDialog::kEntry).text, "LampEntry");
    EXPECT_EQ(application.GetField(AppStateDialog::kExit).text, "LampExit");
    // Two blanks count as no name, so OK goes off again and the entry proposal is emptied rather
    // than reduced to "Entry".
    application.UserSetText(AppStateDialog::kName, "  ");
    EXPECT_FALSE(application.OkEnabled());
    EXPECT_EQ(application.GetField(AppStateDialog::kEntry).text, "");
    application.UserCheck(AppStateDialog::kHasEntry, false);
    EXPECT_FALSE(application.GetField(AppStateDialog::kEntry).enabled);

    // The same setup is used again with another mode and parent; the help folder stays, so the
    // help page differs in its file name alone.
    setup.mode = AppStateMode::State;
    setup.parentName = "Idle";
    AppStateDialog state(ui, setup);
    state.Start();
    EXPECT_EQ(state.Title(), "Add a New State");
    EXPECT_EQ(state.GetField(AppStateDialog::kNameLabel).text, "State Name:");
    EXPECT_EQ(state.GetField(AppStateDialog::kParent).text, "Idle");
    EXPECT_EQ(state.HelpPage(), "/help/new_state.htm");
}

// Bundles a started handler dialog with the interface and the result it works on. dialog is
// declared last and so destroyed first, before the members it refers to. The accept hook captures
// this, so a run must stay where it was built.
struct HandlerRun {
    ScriptedUi ui;
    std::optional<HandlerValues> accepted;
    std::unique_ptr<EventHandlerDialog> dialog;

    // Takes the setup by value and overwrites its lists and hooks; a caller chooses the mode, the
    // labels and the owner, and its own copy stays as it was.
    explicit HandlerRun(HandlerSetup setup, bool taken = false) {
        setup.ownerName = setup.ownerName.empty() ? "Idle" : setup.ownerName;
        // The dialog keeps destinations in this order, so index 2 means "Busy" in the tests below.
        setup.destinations = {"Lamp", "Idle", "Busy"};
        // Given out of alphabetical order; the dialog shows EvAlarm at index 0 and EvTimer at 1.
        setup.eventIds = {"EvTimer", "EvAlarm"};
        setup.eventTaken = [taken](const std::string &) { return taken; };
        setup.accept = [this](const HandlerValues &values) { accepted = values; };
        dialog = std::make_unique<EventHandlerDialog>(ui, setup);
        // Start already runs here, so a message shown while the dialog fills itself comes before a
        // test can queue an answer through run.ui.
        dialog->Start();
    }
};

// Types an event and perhaps an action for each row. The transition stays internal with its action
// box checked, so OK is enabled as soon as the event is not empty.
TEST(EventHandlerDialog, EachCheckOfOk) {
    struct Row {
        HandlerMode mode;
        const char *event;
        const char *action; // nullptr: as proposed
        bool taken;
        const char *message;
        int focus;
    };
    const std::string blank = "Ramulo: " + std::string(kHandlerBlankMessage);
    const std::string first = "Ramulo: " + std::string(kEventFirstLetterMessage);
    const std::string letters = "Ramulo: " + std::string(kEventLettersMessage);
    const std::string handlerExists = "Error: " + std::string(kHandlerExistsMessage);
    const std::string idExists = "Error: " + std::string(kEventIdExistsMessage);
    // Ok stops at the first fault, which fixes the focus: "Ev Timer" also spoils the proposed
    // action name, yet the event is the field reported. The Edit rows change the event from
    // EvTimer to EvAlarm, as an unchanged handler would close before eventTaken is asked.
    const Row rows[] = {
        {HandlerMode::Add, "EvTimer", nullptr, false, "", 0},
        {HandlerMode::Add, "Ev Timer", nullptr, false, blank.c_str(), EventHandlerDialog::kEvent},
        {HandlerMode::Add, "EvTimer", "On Timer", false, blank.c_str(), EventHandlerDialog::kAction},
        {HandlerMode::Add, "EvTimer", "", false, blank.c_str(), EventHandlerDialog::kAction},
        {HandlerMode::Add, "9Ev", nullptr, false, first.c_str(), EventHandlerDialog::kEvent},
        {HandlerMode::Add, "Ev.9", nullptr, false, letters.c_str(), EventHandlerDialog::kEvent},
        {HandlerMode::Add, "EvTimer", "Any-Thing", false, "", 0}, // the action has no character test
        {HandlerMode::Add, "EvTimer", nullptr, true, handlerExists.c_str(), EventHandlerDialog::kEvent},
        {HandlerMode::Edit, "EvAlarm", nullptr, true, idExists.c_str(), EventHandlerDialog::kEvent},
        {HandlerMode::Edit, "EvAlarm", nullptr, false, "", 0},
    };
    for (const Row &row : rows) {
        HandlerSetup setup;
        setup.mode = row.mode;
        // The three labels matter to the Edit rows alone; in Add mode Init does not read them.
        setup.handlerLabel = "EvTimer";
        setup.transitionLabel = "Internal Transition";
        setup.actionLabel = "Action:  OnIdleEvTimer(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)";
        HandlerRun run(setup, row.taken);
        // The event must be typed before the action, because each change of the event overwrites
        // the action with a new proposal.
        run.dialog->UserSetText(EventHandlerDialog::kEvent, row.event);
        if (row.action) run.dialog->UserSetText(EventHandlerDialog::kAction, row.action);
        if (*row.message) run.ui.Script().GetAnswer(Answer::Ok);
        run.dialog->UserOk();
        EXPECT_EQ(LastBox(run.ui), row.message) << row.event;
        // An empty message means accepted, so the result and the accepted values must be present
        // exactly when the message is empty.
        EXPECT_EQ(run.dialog->Result().has_value(), !*row.message) << row.event;
        EXPECT_EQ(run.accepted.has_value(), !*row.message) << row.event;
        if (*row.message) {
            EXPECT_EQ(run.dialog->Focus(), row.focus) << row.event;
        }
    }
}

// One dialog is taken through a series of user steps, each building on the state the last one
// left; the order of the steps is part of the test.
TEST(EventHandlerDialog, ProposesTheActionAndEnablesOkOnlyForACompleteHandler) {
    HandlerRun run({});
    EventHandlerDialog &dialog = *run.dialog;
    EXPECT_EQ(dialog.GetField(EventHandlerDialog::kEvent).items,
              (std::vector<std::string>{"EvAlarm", "EvTimer"}));
    EXPECT_TRUE(dialog.GetField(EventHandlerDialog::kInternal).checked);
    // The internal transition and the action box are on from the start, so the missing event is
    // what keeps OK disabled.
    EXPECT_FALSE(dialog.OkEnabled());
    dialog.UserSetText(EventHandlerDialog::kEvent, "EvTimer");
    EXPECT_EQ(dialog.GetField(EventHandlerDialog::kAction).text, "OnIdleEvTimer");
    EXPECT_TRUE(dialog.OkEnabled());
    dialog.UserCheck(EventHandlerDialog::kHasAction, false);
    EXPECT_FALSE(dialog.OkEnabled()) << "an internal transition without an action";
    // The rule for OK changes here: the unchecked action no longer matters, and the destination is
    // what is missing.
    dialog.UserCheck(EventHandlerDialog::kTransit, true);
    EXPECT_FALSE(dialog.OkEnabled()) << "no destination yet";
    // Index 2 counts in the unsorted destination list: Lamp, Idle, Busy.
    dialog.UserChoose(EventHandlerDialog::kDestination, 2);
    EXPECT_TRUE(dialog.OkEnabled());
    // Index 0 counts in the sorted event list, hence EvAlarm although the setup named EvTimer
    // first.
    dialog.UserChoose(EventHandlerDialog::kEvent, 0);
    EXPECT_EQ(dialog.GetField(EventHandlerDialog::kEvent).text, "EvAlarm")
        << "the pick goes into the edit field";
    // The proposal follows the event even while the action box is unchecked and the field is
    // disabled.
    EXPECT_EQ(dialog.GetField(EventHandlerDialog::kAction).text, "OnIdleEvAlarm");
    dialog.UserOk();
    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(run.accepted->destination, "Busy");
    // The field still holds "OnIdleEvAlarm", but the unchecked box decides, and the handler is
    // passed on with "NULL".
    EXPECT_EQ(run.accepted->action, "NULL");
}

// Covers how labels are read back in Edit mode, first with a destination that is found and then
// with one that is not.
TEST(EventHandlerDialog, EditModeReadsTheHandlerAndAnUnchangedEditAsksNothing) {
    HandlerSetup setup;
    setup.mode = HandlerMode::Edit;
    setup.handlerLabel = "EvTimer";
    setup.transitionLabel = "Transit to:  Busy";
    // This is the prefix alone, nine characters with nothing behind them, which reads as a handler
    // without an action.
    setup.actionLabel = "Action:  ";
    HandlerRun run(setup);
    EventHandlerDialog &dialog = *run.dialog;
    EXPECT_EQ(dialog.Title(), "Edit Event Handler");
    EXPECT_EQ(dialog.GetField(EventHandlerDialog::kEvent).text, "EvTimer");
    EXPECT_TRUE(dialog.GetField(EventHandlerDialog::kTransit).checked);
    EXPECT_EQ(dialog.GetField(EventHandlerDialog::kDestination).current, 2);
    EXPECT_FALSE(dialog.GetField(EventHandlerDialog::kHasAction).checked);
    // Event, kind of transition, destination and action box all equal what was read at the start,
    // so Ok closes the dialog without calling eventTaken or accept.
    dialog.UserOk();
    EXPECT_EQ(dialog.Result(), DialogResult::Ok);
    EXPECT_FALSE(run.accepted) << "nothing changed: no request";

    setup.transitionLabel = "Transit to:  Gone";
    // Built without HandlerRun, since the message appears during Start and its answer has to be
    // queued before that.
    ScriptedUi ui;
    ui.Script().GetAnswer(Answer::Ok);
    // HandlerRun filled its own copy, so this setup still has no destinations; the search for
    // "Gone" runs over an empty list and gives -1.
    EventHandlerDialog gone(ui, setup);
    gone.Start();
    EXPECT_EQ(LastBox(ui), "Ramulo: " + std::string(kDestinationGoneMessage));
    EXPECT_EQ(gone.GetField(EventHandlerDialog::kDestination).current, -1);
}

// Forced mode closes both ways out: Cancel is not allowed, and OK waits for a pick.
TEST(SetDefaultDialog, ForcedModeHasNoWayOutButAChoice) {
    ScriptedUi ui;
    std::string chosen;
    // Filled by position: the candidates, forced, an empty help folder and the accept hook.
    SetDefaultSetup setup{{"Dim", "Bright"}, true, "", [&chosen](const std::string &name) { chosen = name; }};
    SetDefaultDialog forced(ui, setup);
    forced.Start();
    EXPECT_FALSE(forced.OkEnabled());
    EXPECT_FALSE(forced.CancelAllowed());
    forced.UserCancel(); // Escape
    EXPECT_FALSE(forced.Result());
    // Ok() itself returns true when nothing is selected, so it is the disabled button that holds
    // the dialog open here.
    forced.UserOk();
    EXPECT_FALSE(forced.Result()) << "OK is disabled until a state is picked";
    // The change of kStates is what enables OK; index 1 is "Bright", which accept then receives.
    forced.UserChoose(SetDefaultDialog::kStates, 1);
    forced.UserOk();
    EXPECT_EQ(forced.Result(), DialogResult::Ok);
    EXPECT_EQ(chosen, "Bright");

    // The same candidates without force: Cancel now closes the dialog with a result of its own.
    setup.forced = false;
    SetDefaultDialog free(ui, setup);
    free.Start();
    free.UserCancel();
    EXPECT_EQ(free.Result(), DialogResult::Cancel);
}

// Answers the dialog from memory and records the one call that would change something, Create.
class TableHost final : public EventIdFileHost {
  public:
    std::string ActiveProjectName() override { return "App"; }
    std::vector<std::string> ProjectNames() override { return projects; }
    // Gives a folder for any project, so the refusal for a missing folder does not occur in these
    // tests.
    std::string ProjectDir(const std::string &project) override { return "/projects/" + project; }
    // Lists the same file for each project. Its capital "H" lets a row show that names clash
    // without regard to case.
    std::vector<std::string> ProjectFiles(const std::string &) override { return {"/projects/App/events.H"}; }
    // With onDisk left empty no path matches, since the dialog asks about a folder and a name
    // joined by a slash.
    bool FileExists(const std::string &path) override { return path == onDisk; }
    void Create(const std::string &project, const std::string &path) override {
        // Project and path go into one string, so a single comparison checks both; it stays empty
        // when nothing was created.
        created = project + " " + path;
    }

    // Holds the active project in two spellings, and both must be missing from the list of other
    // projects.
    std::vector<std::string> projects{"App", "Zed", "app", "Base"};
    std::string onDisk;
    std::string created;
};

// Each row names what is typed and chosen, and what must come out: either a message or a created
// file, not both.
TEST(EventIdFileDialog, EachCheckOfOk) {
    struct Row {
        const char *name;
        bool otherProject;
        int project; // index in the sorted other projects, -1 none
        const char *onDisk;
        std::string message;
        std::string created;
    };
    // A null name keeps the proposed "EventId.h". Index 1 in the sorted list Base, Zed is Zed. The
    // messages are std::string here, so the rows own the joined texts.
    const Row rows[] = {
        {nullptr, false, -1, "", "", "App /projects/App/EventId.h"},
        {"Lamp.h", true, 1, "", "", "Zed /projects/Zed/Lamp.h"},
        {"Lamp.h", true, -1, "", "Ramulo: " + std::string(kChooseProjectMessage), ""},
        {"Events.h", false, -1, "", "Ramulo: The file:Events.h has already existed in the project:App.", ""},
        {"Lamp.h", false, -1, "/projects/App/Lamp.h",
         "Ramulo: The file: /projects/App/Lamp.h already exists.", ""},
    };
    for (const Row &row : rows) {
        ScriptedUi ui;
        TableHost host;
        host.onDisk = row.onDisk;
        EventIdFileDialog dialog(ui, host);
        dialog.Start();
        if (row.name) dialog.UserSetText(EventIdFileDialog::kName, row.name);
        // The choice of other projects comes before the pick, as it is what enables the list.
        if (row.otherProject) dialog.UserCheck(EventIdFileDialog::kOtherProject, true);
        if (row.project >= 0) dialog.UserChoose(EventIdFileDialog::kProjects, row.project);
        if (!row.message.empty()) ui.Script().GetAnswer(Answer::Ok);
        dialog.UserOk();
        EXPECT_EQ(LastBox(ui), row.message);
        EXPECT_EQ(host.created, row.created);
        EXPECT_EQ(dialog.Result().has_value(), row.message.empty());
    }
}

// Traces the name field through clearing, typing and the answer No, with the caret and the state
// of OK.
TEST(EventIdFileDialog, TheNameBoxAlwaysEndsTheNameWithDotH) {
    ScriptedUi ui;
    TableHost host;
    EventIdFileDialog dialog(ui, host);
    dialog.Start();
    EXPECT_EQ(dialog.GetField(EventIdFileDialog::kName).text, "EventId.h");
    EXPECT_TRUE(dialog.OkEnabled());
    EXPECT_EQ(dialog.GetField(EventIdFileDialog::kActiveProjectName).text, "App");
    EXPECT_EQ(dialog.GetField(EventIdFileDialog::kProjects).items, (std::vector<std::string>{"Base", "Zed"}));
    EXPECT_FALSE(dialog.GetField(EventIdFileDialog::kProjects).enabled);

    // Clearing the field brings the extension back at once; a bare ".h" is no name, so OK goes
    // off.
    dialog.UserSetText(EventIdFileDialog::kName, "");
    EXPECT_EQ(dialog.GetField(EventIdFileDialog::kName).text, ".h");
    EXPECT_FALSE(dialog.OkEnabled()) << "just \".h\"";
    // Each text comes with its extension, as it would while the user types in front of it; none of
    // them may end up with ".h" twice.
    for (const char *typed : {"E.h", "Ev.h", "Events.h"})
        dialog.UserSetText(EventIdFileDialog::kName, typed);
    EXPECT_EQ(dialog.GetField(EventIdFileDialog::kName).text, "Events.h");
    EXPECT_TRUE(dialog.OkEnabled());
    // Here the extension is missing and is added again; caret 2 is the length of "Ev".
    dialog.UserSetText(EventIdFileDialog::kName, "Ev");
    EXPECT_EQ(dialog.GetField(EventIdFileDialog::kName).text, "Ev.h");
    EXPECT_EQ(dialog.GetField(EventIdFileDialog::kName).caret, 2) << "the caret stays before \".h\"";

    dialog.UserCheck(EventIdFileDialog::kNo, true);
    EXPECT_FALSE(dialog.GetField(EventIdFileDialog::kName).enabled);
    EXPECT_EQ(dialog.GetField(EventIdFileDialog::kName).text, "");
    // With No chosen, Ok returns before it looks at the name or asks the host, so the empty name
    // is no obstacle.
    dialog.UserOk();
    EXPECT_EQ(dialog.Result(), DialogResult::Ok);
    EXPECT_EQ(host.created, "") << "No creates nothing";
}

// The single project is the active one, and leaving it out empties the list.
TEST(EventIdFileDialog, WithOneProjectTheOtherProjectsListIsEmpty) {
    ScriptedUi ui;
    TableHost host;
    host.projects = {"App"};
    EventIdFileDialog dialog(ui, host);
    dialog.Start();
    EXPECT_TRUE(dialog.GetField(EventIdFileDialog::kProjects).items.empty());
}

} // namespace
} // namespace velmora::ramulo::dialogs
