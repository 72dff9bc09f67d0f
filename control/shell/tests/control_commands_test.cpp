// The tree window's gestures and messages on the scripted backend: the context menu of each
// node kind, the double click of each kind, and every message reaching its entry of the
// command table.
#include <cstdlib>
#include <cstring>
#include <functional>

#include "com/bstr.h"
#include "ramulo/tracking/tracking_display.h"
#include "vtesting/ramulo_shell_fixture.h"

namespace velmora::ramulo::shell::testing {
namespace {

using velmora::ui::PromptKind;

// Starts each test on an activated control with an empty log of table entries, so that `ran` holds
// just what the test itself sets off.
class Commands : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        Activate();
        ran.clear();
    }
    // Posts a tracking record as the bridge does and lets the loop apply it.
    void PostRecord(std::int32_t state, const char *application) {
        // The block starts with the 32-bit state number, and the application's name follows at
        // offset 4. It is zeroed first, so a name cut to kTrackingNameSize - 1 characters still
        // ends in a zero. Once the post succeeds the block belongs to the receiver, which is why
        // it lives on the heap and is not freed here.
        auto *block = static_cast<char *>(std::calloc(1, tracking::kTrackingRecordSize));
        std::memcpy(block, &state, sizeof state);
        std::strncpy(block + 4, application, tracking::kTrackingNameSize - 1);
        ASSERT_TRUE(vwin::PostMessage(TreeWindow(), 1231, reinterpret_cast<WPARAM>(block), 0));
        Pump();
    }
    int ImageOf(std::string_view label) { return Tree().Image(Find(label)); }
};

TEST_F(Commands, EachKindHasItsContextMenu) {
    struct Case {
        const char *node;
        const char *menu; // empty: no menu is shown
    };
    // A menu is compared as one text, with "|" between the entries and "-" for a separator. "Off
    // (default)" gets the same menu as "On", but with Set As Default greyed, because that state is
    // the default already. Transitions, actions, files and functions match no branch of
    // ContextMenuFor, so their menus stay empty.
    const Case cases[] = {
        {"Solution 'Demo': 2 project(s)", ""},
        {"Demo application(s)", "New Application|Refresh"},
        {"Light", "New State|Remove Application|Add Event Handler|-|Draw State Chart"},
        {"On", "New State|Set As Default|Delete State|Add Event Handler|-|Draw State Chart"},
        {"Off  (default)",
         "New State|Set As Default (greyed)|Delete State|Add Event Handler|-|Draw State Chart"},
        {"EV_RESET", "Edit Event Handler|Delete Event Handler"},
        {"Entry: LightEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)", ""},
        {"Transit to:  Off", ""},
        {"Internal Transition", ""},
        {"Action:  OnSwitch(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)", ""},
        {"Light.cpp", ""},
        {"Non application(s)", ""},
        {"util.c", ""},
        {"add(int a,int b)", ""},
    };
    for (const Case &c : cases) {
        ui.ClearShown();
        const Node node = Find(c.node);
        // A dismissal is queued only where a menu is expected; one queued for a node without a
        // menu would stay in the script and be taken by a later case.
        if (*c.menu) ui.Script().DismissMenu();
        control->RightClick(node, {40, 50});
        if (!*c.menu) {
            EXPECT_TRUE(ui.Shown().empty()) << c.node;
            continue;
        }
        ASSERT_EQ(ui.Shown().size(), 1u) << c.node;
        EXPECT_EQ(ui.Shown()[0].kind, PromptKind::Menu);
        EXPECT_EQ(ui.Shown()[0].text, c.menu) << c.node;
        EXPECT_EQ(Tree().Selected(), node) << "the item is selected before its menu shows";
    }
    EXPECT_TRUE(ran.empty()) << "a dismissed menu runs nothing";
    // A click beside the items has no node, so no menu may come up. The empty script also proves
    // that every dismissal queued above was used.
    control->RightClick(kNoNode, {0, 0});
    EXPECT_TRUE(ui.Script().empty());
}

TEST_F(Commands, TheChosenCommandRunsOnTheClickedItem) {
    // One script serves the three clicks below and is used up in order. Refresh takes one answer,
    // New State takes its choice and the cancelled dialog, and Delete Event Handler takes its
    // choice and the cancelled confirmation.
    ui.Script()
        .ChooseText("Refresh")
        .ChooseText("New State")
        .Dialog()
        .Cancel()
        .ChooseText("Delete Event Handler")
        .GetAnswer(velmora::ui::Answer::Cancel);
    control->RightClick(Find("Other application(s)"), {1, 1});
    EXPECT_EQ(worker.executed, (std::vector<std::string>{"File.SaveAll"})) << "Refresh saves first";
    EXPECT_EQ(ran, (std::vector<RanEntry>{{"Refresh", "Other application(s)"}}));
    // Cleared here so that the next comparison holds just the two entries of the clicks on "Dim"
    // and "EV_UP".
    ran.clear();
    control->RightClick(Find("Dim"), {1, 1});
    control->RightClick(Find("EV_UP"), {1, 1});
    // Each entry is logged with the node clicked, even though the user cancels the prompt that
    // follows.
    EXPECT_EQ(ran, (std::vector<RanEntry>{{"New State", "Dim"}, {"Delete Event Handler", "EV_UP"}}));
    EXPECT_TRUE(ui.Script().empty()) << "the state dialog and the handler's confirmation were shown";
}

TEST_F(Commands, AStateDroppedOnAStateOfItsApplicationIsMovedThere) {
    struct Case {
        const char *dragged;
        const char *target;
        // The result expected from DropOn: whether the drop was accepted.
        bool taken;
    } cases[] = {
        {"Dim", "Off  (default)", true},        // onto another state
        {"Dim", "Light", true},                 // onto its application
        {"Off  (default)", "Dim", true},        // into a sibling's subtree
        {"Dim", "On", false},                   // onto its own parent: nothing to move
        {"On", "Bright  (default)", false},     // into its own subtree
        {"Dim", "Dim", false},                  // onto itself
        {"Dim", "Closed  (default)", false},    // onto a state of another application
        {"Light", "Off  (default)", false},     // an application is no state
        {"EV_SWITCH", "Off  (default)", false}, // nor is a handler
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.dragged) + " onto " + c.target);
        ran.clear();
        EXPECT_EQ(control->DropOn(Find(c.dragged), Find(c.target)), c.taken);
        // The same entry is expected for accepted and refused drops. The refusal happens inside
        // the command, so the log cannot tell the two apart and DropOn's result has to.
        const std::vector<RanEntry> expected = {{"Move State", c.dragged}};
        EXPECT_EQ(ran, expected) << "every drop goes through the command table";
    }
}

TEST_F(Commands, DrawStateChartWithoutWindowsSaysSo) {
    ui.Script().ChooseText("Draw State Chart");
    // The fixture's tree is not a Qt view, so DrawStateChart takes its branch without a window: it
    // writes one line to the output pane and opens no dialog.
    control->RightClick(Find("Light"), {1, 1});
    EXPECT_EQ(ran, (std::vector<RanEntry>{{"Draw State Chart", "Light"}}));
    EXPECT_EQ(worker.pane.back(), "The state chart needs a window system.");
}

TEST_F(Commands, DoubleClickOpensOrGoesToByKind) {
    struct Case {
        const char *node;
        std::vector<RanEntry> ran;
        std::vector<std::string> opened;
    };
    // These strings live outside the table because the cases keep only pointers to their
    // characters.
    const std::string lightEntry = "Entry: LightEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)";
    const std::string action = "Action:  DoorBeep(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)";
    const Case cases[] = {
        // The jump shows the definition's line with ten lines around it.
        {lightEntry.c_str(),
         {{"Go To Implementation", lightEntry}},
         {Fixture("Light.cpp") + ":56", Fixture("Light.cpp") + ":76", Fixture("Light.cpp") + ":66"}},
        {action.c_str(),
         {{"Go To Implementation", action}},
         {Fixture("Door.c") + ":49", Fixture("Door.c") + ":69", Fixture("Door.c") + ":59"}},
        {"add(int a,int b)",
         {{"Go To Implementation", "add(int a,int b)"}},
         {Fixture("util.c") + ":8", Fixture("util.c") + ":28", Fixture("util.c") + ":18"}},
        {"Exit: ", {}, {}},
        {"Light.h", {{"Open Application File", "Light.h"}}, {Fixture("Light.h") + ":1"}},
        {"Light.cpp", {{"Open Application File", "Light.cpp"}}, {Fixture("Light.cpp") + ":1"}},
        {"util.c", {{"Open File", "util.c"}}, {Fixture("util.c") + ":1"}},
        {"Light", {}, {}},
        {"EV_RESET", {}, {}},
        {"Demo application(s)", {}, {}},
    };
    for (const Case &c : cases) {
        // Both lists grow with every double click, so they are emptied before each case.
        ran.clear();
        worker.opened.clear();
        control->DoubleClick(Find(c.node));
        EXPECT_EQ(ran, c.ran) << c.node;
        EXPECT_EQ(worker.opened, c.opened) << c.node;
    }
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(Commands, AFileThatCannotBeOpenedIsReported) {
    // The worker now answers 0 to each request to open a file, which OpenAtFirstLine takes as a
    // failure.
    worker.openSucceeds = 0;
    ui.Script().GetAnswer(velmora::ui::Answer::Ok, "Fail to open file!").GetAnswer(velmora::ui::Answer::Ok);
    control->DoubleClick(Find("Door.h"));
    control->DoubleClick(Find("Events.h"));
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].title, "warning:");
    EXPECT_EQ(worker.opened,
              (std::vector<std::string>{Fixture("Door.h") + ":1", Fixture("Events.h") + ":1"}));
}

TEST_F(Commands, AFolderFileMatchingNoProjectFileOpensNothing) {
    // The label is matched inside the project's file paths, lower-cased.
    Node folder = Find("Non application(s)");
    // Neither node added here has a file record of its own. The project's records stay as they
    // were, and the labels alone decide what is found.
    Node stray = Tree().Insert(folder, InsertPlace::Last, "stray.c", IMG_FILE, NF_FILE);
    Node upper = Tree().Insert(folder, InsertPlace::Last, "UTIL.C", IMG_FILE, NF_FILE);
    control->DoubleClick(stray);
    EXPECT_TRUE(worker.opened.empty());
    control->DoubleClick(upper);
    // The path opened is the one in the record, in the record's own spelling, and not the "UTIL.C"
    // of the label.
    EXPECT_EQ(worker.opened, (std::vector<std::string>{Fixture("util.c") + ":1"}));
}

TEST_F(Commands, EveryMessageReachesItsOperation) {
    velmora::com::Bstr saved(Fixture("Light.h"));
    // Message 1229 carries the address of a BSTR, so the text needs a named variable that lives as
    // long as the table.
    velmora::com::BSTR savedText = saved.Get();
    const std::string actionLabel = "OnSwitch(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)";
    const std::string actionNode = "Action:  " + actionLabel;
    const std::string brightEntry = "Entry: BrightEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)";
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char *selected; // the selection when the message arrives
        // The chart's entry is logged first and the command it starts comes second, because the
        // second runs from inside the first.
        std::vector<RanEntry> ran;
        // Null skips the check; it is used for the messages that rescan, refresh or build the
        // tree.
        const char *selectedAfter;
        // The prompts the operation shows, answered.
        std::function<void(velmora::ui::PromptScript &)> prompts = {};
    };
    auto cancelDialog = [](velmora::ui::PromptScript &script) { script.Dialog().Cancel(); };
    auto cancelBox = [](velmora::ui::PromptScript &script) { script.GetAnswer(velmora::ui::Answer::Cancel); };
    auto okBox = [](velmora::ui::PromptScript &script) { script.GetAnswer(velmora::ui::Answer::Ok); };
    // State indices count from the selection. From "Light", 1 is Off, 2 is On, 3 is Dim and 4 is
    // Bright, while 9 is past the end, so only the chart's own entry is logged. From "On", 0 is On
    // itself and 2 is Bright. Both deletions end in a box and leave their state in place, so later
    // cases can still use "On" and Bright. Message 1240 needs the action's full label: without the
    // "Action:  " prefix no node matches and no jump follows. 0x0111 is WM_COMMAND, whose wParam
    // is the command's number; 32778 logs nothing.
    const Case cases[] = {
        {1229,
         reinterpret_cast<WPARAM>(&savedText),
         0,
         "Light",
         {{"Rescan Saved Document", "Light"}},
         nullptr},
        {1233, 0, 0, "Light", {{"Clear Tracking Marks", "Light"}}, "Light"},
        {1234, 3, 0, "Light", {{"Chart: New State", "Light"}, {"New State", "Dim"}}, "Light", cancelDialog},
        {1234, 9, 0, "Light", {{"Chart: New State", "Light"}}, "Light"},
        {1235,
         0,
         0,
         "Light",
         {{"Chart: Remove Application", "Light"}, {"Remove Application", "Light"}},
         "Light",
         cancelBox},
        {1236,
         1,
         0,
         "Light",
         {{"Chart: Add Event Handler", "Light"}, {"Add Event Handler", "Off  (default)"}},
         "Light",
         cancelDialog},
        {1237, 2, 0, "Light", {{"Chart: Set As Default", "Light"}, {"Set As Default", "On"}}, "Light"},
        {1238,
         4,
         0,
         "Light",
         {{"Chart: Delete State", "Light"}, {"Delete State", "Bright  (default)"}},
         "Light",
         okBox}, // another state transits to it
        {1238, 0, 0, "On", {{"Chart: Delete State", "On"}, {"Delete State", "On"}}, "On", okBox},
        {1239,
         2,
         0,
         "On",
         {{"Chart: Go To Entry or Exit", "On"}, {"Go To Implementation", brightEntry}},
         "On"},
        {1239, 0, 1, "On", {{"Chart: Go To Entry or Exit", "On"}, {"Go To Implementation", "Exit: "}}, "On"},
        {1240, reinterpret_cast<WPARAM>(actionLabel.c_str()), 0, "On", {{"Chart: Go To Action", "On"}}, "On"},
        {1240,
         reinterpret_cast<WPARAM>(actionNode.c_str()),
         0,
         "On",
         {{"Chart: Go To Action", "On"}, {"Go To Implementation", actionNode}},
         "On"},
        {1241, 0, 0, "On", {{"Create Event ID List File", "On"}}, "On", cancelDialog},
        {0x0111, 32778, 0, "On", {}, "On"},
        {0x0111, 32774, 0, "On", {{"Refresh", "On"}}, nullptr},
        {1242, 0, 0, "Light", {{"Build Tree", "Light"}}, nullptr},
    };
    for (const Case &c : cases) {
        ran.clear();
        if (c.prompts) c.prompts(ui.Script());
        // The node is looked up again for each case, since an earlier message may have rebuilt the
        // tree.
        Tree().Select(Find(c.selected));
        // SendMessage returns only after the operation is done, so the results can be checked
        // without pumping, and the pointers in wParam need to live no longer than the call.
        vwin::SendMessage(TreeWindow(), c.message, c.wParam, c.lParam);
        // A prompt left in the script means that the operation did not ask what it was expected to
        // ask.
        EXPECT_TRUE(ui.Script().empty()) << "message " << c.message << " wParam " << c.wParam;
        EXPECT_EQ(ran, c.ran) << "message " << c.message << " wParam " << c.wParam;
        if (c.selectedAfter) {
            EXPECT_EQ(Tree().Label(Tree().Selected()), c.selectedAfter) << "message " << c.message;
        }
    }
    // 1231 and WM_COPYDATA: see the tracking test below.
}

TEST_F(Commands, TrackingReachesTheTreeByBothWays) {
    // States count from 1 within the application: Off is 1, On is 2 and Dim is 3. The mark covers
    // the state and everything above it up to the application, so On and Light change too, while
    // Off keeps its plain image.
    PostRecord(3, "Light"); // Dim, under On
    EXPECT_EQ(ran, (std::vector<RanEntry>{{"Device Tracking Report", "Solution 'Demo': 2 project(s)"}}));
    EXPECT_EQ(ImageOf("Dim"), IMG_CURRENT_STATE);
    EXPECT_EQ(ImageOf("On"), IMG_CURRENT_STATE);
    EXPECT_EQ(ImageOf("Light"), IMG_CURRENT_STATE);
    EXPECT_EQ(ImageOf("Off  (default)"), IMG_STATE);
    // Bold because Dim is a state, and coloured because its image is that of the current state.
    EXPECT_EQ(control->LabelStyle(Find("Dim")), (velmora::ui::LabelStyle{true, 0xC80000u}));

    char record[tracking::kTrackingRecordSize] = {};
    const std::int32_t off = 1;
    std::memcpy(record, &off, sizeof off);
    // The name is in lower case on purpose: the record must still find the application "Light".
    std::strcpy(record + 4, "light");
    // A local buffer is enough here, because WM_COPYDATA is sent and the data is read before the
    // call returns.
    COPYDATASTRUCT copy{1100, sizeof record, record};
    EXPECT_EQ(vwin::SendMessage(TreeWindow(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 1);
    // The new record replaces the old marks: Dim goes back to its plain image when Off becomes
    // current.
    EXPECT_EQ(ImageOf("Dim"), IMG_STATE);
    EXPECT_EQ(ImageOf("Off  (default)"), IMG_CURRENT_STATE);

    const char line[] = "Off entered";
    // 1101 carries text instead of a record; the size counts the closing zero.
    COPYDATASTRUCT text{1101, sizeof line, const_cast<char *>(line)};
    EXPECT_EQ(vwin::SendMessage(TreeWindow(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&text)), 1);
    EXPECT_EQ(worker.pane.back(), "Off entered");
    // A dwData that is neither 1100 nor 1101 is turned down, which the sender sees as 0.
    COPYDATASTRUCT other{7, 0, nullptr};
    EXPECT_EQ(vwin::SendMessage(TreeWindow(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other)), 0);

    worker.debuggerActive = 0;
    // State 2 is On. Without an active debugger the record is dropped, so the mark stays on Off.
    PostRecord(2, "Light");
    EXPECT_EQ(ImageOf("Off  (default)"), IMG_CURRENT_STATE) << "design mode changes nothing";
    control->OnDebuggerModeChanged();
    EXPECT_EQ(ImageOf("Off  (default)"), IMG_STATE) << "stopping the debugger clears the marks";
    EXPECT_EQ(ImageOf("Light"), IMG_APPLICATION);
}

TEST_F(Commands, LabelsAreBoldForStatesApplicationsAndTheActiveProject) {
    using velmora::ui::LabelStyle;
    EXPECT_EQ(control->LabelStyle(Find("Light")), (LabelStyle{true, {}}));
    EXPECT_EQ(control->LabelStyle(Find("Off  (default)")), (LabelStyle{true, {}}));
    EXPECT_EQ(control->LabelStyle(Find("EV_RESET")), (LabelStyle{false, {}}));
    EXPECT_EQ(control->LabelStyle(Find("Solution 'Demo': 2 project(s)")), (LabelStyle{false, {}}));
    // The count has grown since the start of the test, so only the difference is compared: two
    // project nodes are painted below and each asks once.
    const int asked = worker.activeProjectAsked;
    EXPECT_EQ(control->LabelStyle(Find("Demo application(s)")), (LabelStyle{true, {}}));
    EXPECT_EQ(control->LabelStyle(Find("Other application(s)")), (LabelStyle{false, {}}));
    EXPECT_EQ(worker.activeProjectAsked, asked + 2) << "asked for every project node painted";
    // An empty name is found in every string, so without its own check in LabelStyleFor every
    // project would turn bold.
    worker.activeProject.clear();
    EXPECT_EQ(control->LabelStyle(Find("Demo application(s)")), (LabelStyle{false, {}}))
        << "no active project";
}

} // namespace
} // namespace velmora::ramulo::shell::testing
