// Every editing operation and every refusal on a real solution: a successful operation leaves
// the tree equal, node for node and mark for mark, to a fresh load of the saved files (before
// the saves reach the control, and after), the files build and run on the engine as C and as
// C++, and one editor undo per request takes the files back; a refusal or a cancelled
// confirmation leaves the tree and both files exactly as they were.
#include <functional>

#include "editing_fixture.h"
#include "ide/document.h"
#include "ide/documents.h"
#include "ramulo/model/node_labels.h"

namespace velmora::ramulo::editing::testing {
namespace {

using velmora::ui::Answer;
using velmora::ui::PromptKind;

// One case of the table, run by the parameterized test below. The defaults describe a successful
// change without message boxes or undo check. With `changes` false the test stops after comparing
// against the earlier state, so `undoSteps` is not read.
struct Row {
    const char *name;
    std::function<void(EditingFixture &)> act; // scripts the prompts and runs the command
    bool changes = true;
    int undoSteps = 0;                // edit requests whose undo is checked (0: the files are new or gone)
    std::vector<std::string> boxes{}; // the control's message boxes, "caption: text"
    std::function<void(EditingFixture &)> check = {}; // what else the row shows
};

// The destination list's index of a state (the application first, then its states in order).
int DestinationIndex(EditingFixture &f, Node owner, const std::string &name) {
    // Index 0 is the application itself. A name that is not in the list gives the list's length,
    // one past the last valid choice.
    std::vector<std::string> names =
        f.tree.CollectNames(f.tree.ApplicationOf(owner), NF_APPLICATION | NF_STATE);
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

// Dialogs are left out, so a row lists just the boxes it expects, in the order they were shown.
std::vector<std::string> MessageBoxes(const velmora::ui::ScriptedUi &ui) {
    std::vector<std::string> boxes;
    for (const velmora::ui::ShownPrompt &prompt : ui.Shown())
        if (prompt.kind == PromptKind::MessageBox) boxes.push_back(prompt.title + ": " + prompt.text);
    return boxes;
}

// The table is built once, when the test suite is instantiated and no fixture exists yet. That is
// why the lambdas take the fixture as an argument and capture nothing.
const std::vector<Row> &Rows() {
    static const std::vector<Row> rows = {
        {"AddApplication",
         [](EditingFixture &f) {
             // The count is taken before the command so the check below can tell a newly started
             // refresh timer from those already running.
             const std::size_t timers = f.timers.Running();
             f.ui.Script().Dialog().SetText(417, "Fan").Ok();
             NewApplicationCommand(f.context, f.Find(""));
             EXPECT_EQ(f.loader.Suppression(), 0) << "the two files' item-added notifications were dropped";
             EXPECT_EQ(f.timers.Running(), timers) << "and started no refresh";
         },
         true,
         0,
         {},
         [](EditingFixture &f) { EXPECT_NE(f.Find("Fan"), kNoNode); }},
        {"AddApplicationNameTaken",
         [](EditingFixture &f) {
             // "lamp" clashes with "Lamp", so names are compared without regard to case. The tried
             // OK raises the error box, which GetAnswer answers, and Cancel then closes the
             // dialog.
             f.ui.Script().Dialog().SetText(417, "lamp").TryOk().Cancel().GetAnswer(Answer::Ok);
             NewApplicationCommand(f.context, f.Find(""));
         },
         false,
         0,
         {"Error: Error!\nThe name already exists. Please choose another application(state) name."}},
        {"AddStateUnderApplication",
         [](EditingFixture &f) {
             // Clearing box 452 leaves the new state without an entry function, which the check
             // sees as an "Entry: " line with nothing after the colon.
             f.ui.Script().Dialog().SetText(417, "Broken").Check(452, false).Ok();
             NewStateCommand(f.context, f.Find("Lamp"));
         },
         true,
         1,
         {},
         [](EditingFixture &f) {
             const Node state = f.Find("Lamp/Broken");
             ASSERT_NE(state, kNoNode);
             EXPECT_EQ(f.tree.Label(f.tree.FirstChild(state)), "Entry: ");
         }},
        {"AddStateUnderLeaf",
         [](EditingFixture &f) {
             // The blanks around the name are trimmed, since the check finds the state as "Deep".
             f.ui.Script().Dialog().SetText(417, " Deep ").Ok();
             NewStateCommand(f.context, f.Find("Lamp/On/Bright"));
         },
         true,
         1,
         {},
         [](EditingFixture &f) {
             // The first state under a former leaf becomes its default, and the parent gets the
             // mark for having one.
             EXPECT_EQ(f.tree.Label(f.Find("Lamp/On/Bright/Deep")), "Deep  (default)");
             EXPECT_TRUE(f.tree.Is(f.Find("Lamp/On/Bright"), NF_HAS_DEFAULT));
         }},
        {"AddStateNameOfTheApplication",
         [](EditingFixture &f) {
             // The name is checked against the whole application and not just against the new
             // state's siblings: the parent is Off, yet the application's own name is refused.
             f.ui.Script().Dialog().SetText(417, "LAMP").TryOk().Cancel().GetAnswer(Answer::Ok);
             NewStateCommand(f.context, f.Find("Lamp/Off"));
         },
         false,
         0,
         {"Error: Error!\nThe name already exists. Please choose another application(state) name."}},
        {"AddHandlerInternal",
         [](EditingFixture &f) {
             // No destination is chosen, so the handler stays in its state and runs its action.
             f.ui.Script().Dialog().SetText(461, "EvTimer").Ok();
             AddEventHandlerCommand(f.context, f.Find("Lamp/Off"));
         },
         true,
         1,
         {},
         [](EditingFixture &f) {
             const Node handler = f.Find("Lamp/Off/EvTimer");
             ASSERT_NE(handler, kNoNode);
             // The action is the handler's second child. Its function name is put together from
             // "On", the state and the event: Off and EvTimer give OnOffEvTimer.
             EXPECT_EQ(f.tree.Label(f.tree.NextSibling(f.tree.FirstChild(handler))),
                       "Action:  OnOffEvTimer(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)");
         }},
        {"AddHandlerTransition",
         [](EditingFixture &f) {
             // Dim may handle EvSwitch although its parent On does too, because a clash counts
             // within one owner. Entry 2 of list 461 is EvSwitch, as the check shows, so positions
             // there differ from those in the records' event list.
             const Node owner = f.Find("Lamp/On/Dim");
             f.ui.Script()
                 .Dialog()
                 .Choose(461, 2)
                 .Check(1006)
                 .Choose(1010, DestinationIndex(f, owner, "Bright"))
                 .Check(454, false)
                 .Ok();
             AddEventHandlerCommand(f.context, owner);
         },
         true,
         1,
         {},
         [](EditingFixture &f) {
             EXPECT_EQ(f.tree.HandlerTarget(f.Find("Lamp/On/Dim/EvSwitch")), "Bright");
         }},
        {"AddHandlerEventTaken",
         [](EditingFixture &f) {
             // Off already has an EvSwitch handler from the base solution, so the tried OK is
             // refused with a box and the dialog is cancelled.
             f.ui.Script().Dialog().SetText(461, "EvSwitch").TryOk().Cancel().GetAnswer(Answer::Ok);
             AddEventHandlerCommand(f.context, f.Find("Lamp/Off"));
         },
         false,
         0,
         {"Error: Error!\nA handler for this event already exists. Please choose another event."}},
        {"EditHandler",
         [](EditingFixture &f) {
             // Event and destination change in one request, hence one undo step. Afterwards the
             // handler is looked up under its new event name.
             const Node handler = f.Find("Lamp/Off/EvSwitch");
             f.ui.Script()
                 .Dialog()
                 .SetText(461, "EvPower")
                 .Choose(1010, DestinationIndex(f, handler, "Bright"))
                 .Ok();
             EditEventHandlerCommand(f.context, handler);
         },
         true,
         1,
         {},
         [](EditingFixture &f) { EXPECT_EQ(f.tree.HandlerTarget(f.Find("Lamp/Off/EvPower")), "Bright"); }},
        {"EditHandlerUnchanged",
         [](EditingFixture &f) {
             // Accepting the dialog with nothing altered must leave tree, documents and files
             // alone, as a cancel does.
             f.ui.Script().Dialog().Ok();
             EditEventHandlerCommand(f.context, f.Find("Lamp/Off/EvSwitch"));
         },
         false},
        {"DeleteHandler",
         [](EditingFixture &f) {
             f.ui.Script().GetAnswer(Answer::Ok);
             DeleteHandler(f.context, f.Find("Lamp/On/EvSwitch"));
         },
         true,
         1,
         {"Warning:: Are you sure want to delete the event handler for EvSwitch in the state:On? "},
         [](EditingFixture &f) { EXPECT_EQ(f.Find("Lamp/On/EvSwitch"), kNoNode); }},
        {"DeleteHandlerCancelled",
         [](EditingFixture &f) {
             // The box is the same as in the row above. The answer alone decides, so this row
             // shows that nothing is sent before the user confirms.
             f.ui.Script().GetAnswer(Answer::Cancel);
             DeleteHandler(f.context, f.Find("Lamp/On/EvSwitch"));
         },
         false,
         0,
         {"Warning:: Are you sure want to delete the event handler for EvSwitch in the state:On? "}},
        {"DeleteState",
         [](EditingFixture &f) {
             // Bright is neither a default nor the target of a transition, so the confirmation is
             // the one prompt. Deleting a default with siblings would also ask for a new default.
             f.ui.Script().GetAnswer(Answer::Ok);
             DeleteState(f.context, f.Find("Lamp/On/Bright"));
         },
         true,
         1,
         {"Warning:: Are you sure want to delete the state: Bright ? "}},
        {"DeleteStateCancelled",
         [](EditingFixture &f) {
             f.ui.Script().GetAnswer(Answer::Cancel);
             DeleteState(f.context, f.Find("Lamp/On/Bright"));
         },
         false,
         0,
         {"Warning:: Are you sure want to delete the state: Bright ? "}},
        {"DeleteStateOthersTransitTo",
         [](EditingFixture &f) {
             // Off's EvSwitch handler leads to On, so the command refuses before it asks for
             // confirmation. The scripted answer closes the error box.
             f.ui.Script().GetAnswer(Answer::Ok);
             DeleteState(f.context, f.Find("Lamp/On"));
         },
         false,
         0,
         {"Error: There is a state:Off which transits to the selected state:On. Please delete that "
          "transition "
          "first."}},
        {"SetAsDefault",
         [](EditingFixture &f) { SetAsDefault(f.context, f.Find("Lamp/On/Bright")); },
         true,
         1,
         {},
         [](EditingFixture &f) {
             // A parent has one default at a time, so marking Bright takes the mark from Dim. Both
             // labels are checked because both lines change.
             EXPECT_EQ(f.tree.Label(f.Find("Lamp/On/Bright")), "Bright  (default)");
             EXPECT_EQ(f.tree.Label(f.Find("Lamp/On/Dim")), "Dim");
         }},
        {"MoveStateUnderLeaf",
         [](EditingFixture &f) { MoveState(f.context, f.Find("Lamp/On/Bright"), f.Find("Lamp/Off")); },
         true,
         2,
         {},
         [](EditingFixture &f) {
             // Off had no states, so Bright becomes its default. This row allows two undo steps
             // where the move under the application, which already has a default, allows one.
             EXPECT_EQ(f.tree.Label(f.Find("Lamp/Off/Bright")), "Bright  (default)");
             EXPECT_TRUE(f.tree.Is(f.Find("Lamp/Off"), NF_HAS_DEFAULT));
         }},
        {"MoveStateUnderApplication",
         [](EditingFixture &f) { MoveState(f.context, f.Find("Lamp/On/Bright"), f.Find("Lamp")); },
         true,
         1,
         {},
         [](EditingFixture &f) { EXPECT_EQ(f.tree.Label(f.Find("Lamp/Bright")), "Bright"); }},
        {"RemoveApplication",
         [](EditingFixture &f) {
             // The application's two files leave the project with it, so there is no document to
             // take back and the undo check is off.
             f.ui.Script().GetAnswer(Answer::Ok);
             RemoveApplication(f.context, f.Find("Lamp"));
         },
         true,
         0,
         {"Warning:: Are you sure want to remove the application:Lamp from the project:App?"},
         [](EditingFixture &f) {
             EXPECT_EQ(f.Find("Lamp"), kNoNode);
             EXPECT_EQ(f.loader.Suppression(), 0) << "both removals were the control's own";
         }},
        {"RemoveApplicationCancelled",
         [](EditingFixture &f) {
             f.ui.Script().GetAnswer(Answer::Cancel);
             RemoveApplication(f.context, f.Find("Lamp"));
         },
         false,
         0,
         {"Warning:: Are you sure want to remove the application:Lamp from the project:App?"}},
    };
    return rows;
}

// GoogleTest finds this overload by argument-dependent lookup and prints a parameter by its row
// name. Without it a failure would show the bytes of the struct.
void PrintTo(const Row &row, std::ostream *out) {
    *out << row.name;
}

class Operations : public EditingFixture, public ::testing::WithParamInterface<Row> {};

// The documents of the application's files, by path.
std::vector<velmora::ide::Document *> OpenDocuments(EditingFixture &f) {
    // Files that the IDE has no open document for are skipped, so the list can be shorter than two
    // per application.
    std::vector<velmora::ide::Document *> documents;
    for (const AppRecordList &apps : f.records.apps)
        for (const AppRecord &app : apps)
            for (const std::string &file : {app.headerPath, app.sourcePath})
                if (velmora::ide::Document *document = f.ide.GetDocuments().Find(file))
                    documents.push_back(document);
    return documents;
}

// Each row runs on a newly made base solution. The order matters: the tree is checked against the
// row first, then the undo, and the saves come last because they let the control hear of the
// changes and refresh.
TEST_P(Operations, TreeFollowsTheFilesAndRefusalsChangeNothing) {
    const Row &row = GetParam();
    MakeBaseSolution();
    const std::string treeBefore = Dump();
    const std::string documentsBefore = DocumentTexts();
    const std::string filesBefore = FilesOnDisk();

    row.act(*this);
    // A prompt still in the script means the command asked for less than the row expects.
    EXPECT_TRUE(ui.Script().empty()) << "prompts left unshown";
    EXPECT_EQ(MessageBoxes(ui), row.boxes);
    EXPECT_TRUE(addInBoxes.boxes.empty()) << addInBoxes.boxes.front();
    if (row.check) row.check(*this);

    // Nothing is saved before these comparisons, so the document texts would reveal an edit that
    // had not reached the disk yet.
    if (!row.changes) {
        EXPECT_EQ(Dump(), treeBefore);
        EXPECT_EQ(DocumentTexts(), documentsBefore);
        EXPECT_EQ(FilesOnDisk(), filesBefore);
        return;
    }
    if (row.undoSteps > 0) {
        // Each changed document goes back with at most one undo per request.
        const std::string after = DocumentTexts();
        std::vector<std::pair<velmora::ide::Document *, int>> undone;
        // Everything was saved in the base solution, so an untouched document counts zero steps
        // and a changed one is back when it reports itself saved. The cap makes a command that
        // spent more undo steps than requests fail the comparison below.
        for (velmora::ide::Document *document : OpenDocuments(*this)) {
            int steps = 0;
            while (!document->Saved() && steps < row.undoSteps && document->Undo())
                ++steps;
            undone.emplace_back(document, steps);
        }
        EXPECT_EQ(DocumentTexts(), documentsBefore) << "one undo per request";
        // Replays the same number of steps per document, since the rest of the test needs the
        // changed text. The binding is a copy, so counting down does not touch the list.
        for (auto [document, steps] : undone)
            while (steps-- > 0)
                document->Redo();
        ASSERT_EQ(DocumentTexts(), after);
    }
    // Taken before the save, so it shows what the command itself did to the tree. After the save a
    // refresh could hide a mistake there. Function lines are left out of this first comparison.
    const std::string incremental = Dump(tree, false);
    SaveAll();
    FreshLoad fresh;
    LoadFresh(fresh);
    EXPECT_EQ(Dump(fresh.tree, false), incremental) << "the tree before the saves were heard";
    EXPECT_EQ(Dump(fresh.tree), Dump()) << "the tree after the saves were heard";
    EXPECT_EQ(BuildAndRun(), "");
}

INSTANTIATE_TEST_SUITE_P(Each, Operations, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row> &info) {
                             // The row name becomes the last part of the test's name, so it must
                             // be unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace velmora::ramulo::editing::testing
