// The add-in's connection, commands and toolbar, and its tool window with the control.
#include "ide/ide.h"
#include "lumbrix/settings/lumbrix_addin.h"
#include "lumbrix/shell/addin_commands.h"
#include "shell_fixture.h"

namespace velmora::lumbrix {
namespace {

using ide::ExecuteOption;
using ide::StatusTextWanted;
using testing::ShellFixture;

// Names the commands in the order of their buttons. A missing bar gives an empty list, so a
// comparison with kAllCommands fails instead of crashing.
std::vector<std::string> ToolbarCommands(ide::Ide &ide) {
    std::vector<std::string> names;
    if (ide::CommandBar *bar = ide.GetCommandBars().Item("Velmora")) {
        for (const auto &control : bar->Controls())
            names.push_back(control->GetCommand().Name());
    }
    return names;
}

// The order counts: tests compare this list with the toolbar element by element, so a moved,
// doubled or left-over button fails them as well as a missing one.
const std::vector<std::string> kAllCommands = {"Lumbrix.Connect.Show", "Lumbrix.Connect.CodeLine",
                                               "Lumbrix.Connect.Setting", "Lumbrix.Connect.Help",
                                               "Lumbrix.Connect.About"};

TEST_F(ShellFixture, ConnectingShowsTheControlInTheToolWindowAndPutsTheCommandsOnTheToolbar) {
    ASSERT_EQ(ConnectAddIn(), com::S_OK);
    ide::Window *window = ide.GetWindows().Item("Velmora");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetKind(), ide::WindowKind::Tool);
    EXPECT_TRUE(window->Visible());
    EXPECT_TRUE(connect->ControlConnected());
    // Exactly one sink: a second advise on the same control would deliver its requests twice.
    EXPECT_EQ(Control().Control().Events().SinkCount(), 1u);

    ide::CommandBar *toolbar = ide.GetCommandBars().Item("Velmora");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->Type(), ide::CommandBarType::Toolbar);
    EXPECT_TRUE(toolbar->Visible());
    EXPECT_EQ(ToolbarCommands(ide), kAllCommands);
    const ide::Command::Definition &codeLine =
        ide.GetCommands().Item("Lumbrix.Connect.CodeLine")->GetDefinition();
    EXPECT_EQ(codeLine.tooltip, "Code line caculator");
    EXPECT_EQ(codeLine.bitmapId, 206);
    EXPECT_FALSE(codeLine.msoButton);
    EXPECT_EQ(codeLine.status, 3);
    EXPECT_EQ(PaneText(), "Velmora connected!\n\n");
}

TEST_F(ShellFixture, DisconnectingUnadvisesHidesTheToolbarAndKeepsTheCommands) {
    ASSERT_EQ(ConnectAddIn(), com::S_OK);
    // Fetched while the add-in is still connected, because the checks after OnDisconnection look
    // at this same control.
    velmora::ramulo::RamuloCtrlObject &ctrl = Control().Control();
    connect->OnDisconnection(DisconnectMode::UserClosed, nullptr);
    addIn = nullptr;
    EXPECT_EQ(ctrl.Events().SinkCount(), 0u);
    EXPECT_FALSE(ide.GetWindows().Item("Velmora")->Visible());
    EXPECT_FALSE(ide.GetCommandBars().Item("Velmora")->Visible());
    // Only the window and the toolbar are hidden. The named commands stay in the IDE, where a
    // later connection finds them again.
    EXPECT_NE(ide.GetCommands().Item("Lumbrix.Connect.Show"), nullptr);
    EXPECT_EQ(PaneText(), "Velmora connected!\n\nVelmora disconnected!\n\n");
    EXPECT_FALSE(ide.ExecuteCommand("Lumbrix.Connect.About")); // no command target any more
    EXPECT_TRUE(ui.shown.empty());

    // A request raised now finds no add-in and leaves the answer slot as it was.
    ctrl.Requests().Raise<velmora::ramulo::RequestId::GetSlnName>();
    EXPECT_EQ(ctrl.Slots().slnName, "");
}

TEST_F(ShellFixture, ShowIsLatchedWhileTheToolWindowIsShown) {
    ASSERT_EQ(ConnectAddIn(), com::S_OK);
    // The answer for Show follows the window: 4 while it is visible and 3 once it is closed. The
    // second query shows that command names match without regard to case.
    EXPECT_EQ(connect->QueryStatus("Lumbrix.Connect.Show", StatusTextWanted::None), 4);
    EXPECT_EQ(connect->QueryStatus("lumbrix.connect.show", StatusTextWanted::None), 4);
    ide.GetWindows().Item("Velmora")->Close();
    EXPECT_EQ(connect->QueryStatus("Lumbrix.Connect.Show", StatusTextWanted::None), 3);
    // The window is closed at this point, and the other four commands still answer 3, so its state
    // matters to Show alone.
    for (const std::string &name : kAllCommands) {
        if (name != "Lumbrix.Connect.Show") {
            EXPECT_EQ(connect->QueryStatus(name, StatusTextWanted::None), 3) << name;
        }
    }
    // 99 is neither of the two answers seen above, so finding it again proves that QueryStatus
    // wrote nothing, first for a query that wants text and then for a command that is not the
    // add-in's.
    int status = 99;
    connect->QueryStatus("Lumbrix.Connect.Show", StatusTextWanted::Name, &status); // text wanted: untouched
    EXPECT_EQ(status, 99);
    connect->QueryStatus("Other.Command", StatusTextWanted::None, &status);
    EXPECT_EQ(status, 99);
}

TEST_F(ShellFixture, ExecRunsEachCommandOnlyForTheDefaultOption) {
    ASSERT_EQ(ConnectAddIn(), com::S_OK);
    ide::Window *window = ide.GetWindows().Item("Velmora");
    window->Close();

    bool handled = false;
    // The result is S_OK although nothing ran; only the handled flag tells a caller whether the
    // command was carried out.
    EXPECT_EQ(connect->Exec("Lumbrix.Connect.Show", ExecuteOption::PromptUser, &handled), com::S_OK);
    EXPECT_FALSE(handled);
    EXPECT_FALSE(window->Visible());

    // Without the out parameter, the call's own result says whether the command was handled. The
    // upper-case name is accepted here just as it is in QueryStatus.
    EXPECT_TRUE(connect->Exec("LUMBRIX.CONNECT.SHOW", ExecuteOption::DoDefault));
    EXPECT_TRUE(window->Visible());

    // Starts as true so that the false below must have been written by Exec.
    handled = true;
    connect->Exec("Other.Command", ExecuteOption::DoDefault, &handled);
    EXPECT_FALSE(handled);

    EXPECT_TRUE(ide.ExecuteCommand("Lumbrix.Connect.CodeLine"));
    EXPECT_TRUE(ide.ExecuteCommand("Lumbrix.Connect.About"));
    EXPECT_TRUE(ide.ExecuteCommand("Lumbrix.Connect.Help"));
    EXPECT_EQ(ui.shown,
              (std::vector<std::string>{"code line calculator", "about", "help ::/introduction.htm"}));
}

TEST_F(ShellFixture, HelpShowsTheIntroductionPageOfTheRegisteredHelpFolder) {
    ASSERT_EQ(ConnectAddIn(), com::S_OK);
    // Registered after the connection was made, so the help folder must be looked up when the
    // command runs and not remembered from OnConnection.
    ASSERT_TRUE(ide::RegisterAddIn(LumbrixAddInRegistration("/opt/velmora/help"))
                    .IsOk()); // the per-user registration
    EXPECT_TRUE(ide.ExecuteCommand("Lumbrix.Connect.Help"));
    // The registration lives in the per-user folder that the tests of this process share. Left in
    // place, it would change the help page other tests expect, such as the plain
    // ::/introduction.htm in the Exec test. It is removed before the check below, so a failed
    // expectation cannot leave it behind.
    ASSERT_TRUE(ide::UnregisterAddIn(kAddInProgId).IsOk());
    EXPECT_EQ(ui.shown, (std::vector<std::string>{"help /opt/velmora/help/Lumbrix.chm/introduction.htm"}));
}

TEST_F(ShellFixture, SettingCommandRunsTheDialogOnTheProcessWideValues) {
    ASSERT_EQ(ConnectAddIn(), com::S_OK);
    // Plays the user while the dialog is shown. The 9 lies outside 2 to 8, so leaving the box
    // raises the error and the level stays 4; the file type chosen afterwards is still stored by
    // OK, which gives {4, kFileTypeC}.
    ui.onSettings = [](SettingsDialogModel &dialog) {
        dialog.SetLevelText("9");
        dialog.LeaveLevelBox();
        dialog.ChooseFileType(kFileTypeC);
        dialog.PressOk();
    };
    EXPECT_TRUE(ide.ExecuteCommand("Lumbrix.Connect.Setting"));
    // Two entries, with the error at index 1: the dialog itself is recorded before the callback
    // runs, and the message follows from inside it.
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1], "error Velmora Settings: Please enter an integer between 2 and 8.");
    EXPECT_EQ(ProcessSettings::Instance().Values(), (SettingsValues{4, kFileTypeC}));
    // The values belong to the whole process and not to the fixture, so the C++ file type is put
    // back for the tests that follow.
    ProcessSettings::Instance().Update({4, kFileTypeCpp});
}

TEST_F(ShellFixture, ReconnectingAfterTheUserDeletedTheToolbarAddsItAgain) {
    ASSERT_EQ(ConnectAddIn(), com::S_OK);
    connect->OnDisconnection(DisconnectMode::UserClosed, nullptr);
    ASSERT_TRUE(ide.GetCommands().RemoveCommandBar(*ide.GetCommandBars().Item("Velmora")));
    // Taken after the disconnection and the removal of the bar. An equal count after reconnecting
    // shows that the surviving commands were used again for the new bar, with none added twice.
    const int commandCount = ide.GetCommands().Count();

    ASSERT_EQ(connect->OnConnection(&ide, ConnectMode::Startup, addIn, nullptr), com::S_OK);
    EXPECT_EQ(ToolbarCommands(ide), kAllCommands);
    EXPECT_TRUE(ide.GetCommandBars().Item("Velmora")->Visible());
    EXPECT_EQ(ide.GetCommands().Count(), commandCount);
}

TEST_F(ShellFixture, CommandsOfAnInstallationWithoutSettingAreReplaced) {
    // Builds the remains of an older installation by hand before connecting: four commands without
    // Setting, each with the tooltip "old", and a toolbar that holds only Show. Connecting must
    // end with the full list in its usual order, and the new tooltip on Show proves that the old
    // definition did not survive.
    addIn = &ide.GetAddIns().Add("Lumbrix.Connect");
    ide::Command::Definition old;
    old.tooltip = "old";
    for (const char *name : {"Show", "CodeLine", "Help", "About"}) {
        ASSERT_NE(ide.GetCommands().AddNamedCommand(*addIn, name, old), nullptr);
    }
    ide::CommandBar *oldBar = ide.GetCommands().AddCommandBar("Velmora", ide::CommandBarType::Toolbar);
    ASSERT_NE(oldBar, nullptr);
    ide.GetCommands().Item("Lumbrix.Connect.Show")->AddControl(*oldBar, 1);

    ASSERT_EQ(connect->OnConnection(&ide, ConnectMode::Startup, addIn, nullptr), com::S_OK);
    EXPECT_EQ(ToolbarCommands(ide), kAllCommands);
    EXPECT_EQ(ide.GetCommands().Item("Lumbrix.Connect.Show")->GetDefinition().tooltip, "Show Velmora");
}

TEST_F(ShellFixture, AToolWindowThatCannotBeCreatedFailsTheConnection) {
    // Nothing is registered in this file, so the control's class cannot be found and the tool
    // window cannot be made.
    ide.GetWindows().SetClassRegistry(com::ClassRegistry(Path("empty.reg")));
    addIn = &ide.GetAddIns().Add("Lumbrix.Connect");
    EXPECT_TRUE(com::Failed(connect->OnConnection(&ide, ConnectMode::Startup, addIn, nullptr)));
    // A failed connection leaves neither toolbar nor commands behind, so the user gets no buttons
    // that lead nowhere.
    EXPECT_EQ(ide.GetCommandBars().Item("Velmora"), nullptr);
    EXPECT_EQ(ide.GetCommands().Item("Lumbrix.Connect.Show"), nullptr);
}

TEST_F(ShellFixture, AWindowWithoutAControlStaysHiddenAndTheConnectionGoesOn) {
    com::ClassRegistry plain(Path("plain.reg"));
    // This server answers to the control's ProgID, so creation succeeds, but its object offers
    // nothing beyond IUnknown. Unlike the failure above, the window then exists without a usable
    // control, and the connection still reports S_OK.
    ASSERT_TRUE(plain.Register(VELMORA_TEST_PLAIN_OBJECT_SERVER).IsOk());
    ide.GetWindows().SetClassRegistry(plain);
    ASSERT_EQ(ConnectAddIn(), com::S_OK);
    ide::Window *window = ide.GetWindows().Item("Velmora");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(connect->ControlConnected());
    EXPECT_EQ(ToolbarCommands(ide), kAllCommands);
    EXPECT_EQ(PaneText(), "Velmora connected!\n\n");
    // Without a control, IDE events are not forwarded anywhere.
    ide.GetDebugger().Go();
    ide.GetDebugger().Stop();
}

TEST_F(ShellFixture, ASecondConnectionFirstReleasesTheFirst) {
    ASSERT_EQ(ConnectAddIn(), com::S_OK);
    velmora::ramulo::RamuloCtrlObject &first = Control().Control();
    // Holds the first control across the second connection, which may drop the other references to
    // it. Without this, reading its sink count below could touch a destroyed object; the matching
    // Release comes after that last use.
    first.AddRef();
    ASSERT_EQ(connect->OnConnection(&ide, ConnectMode::Startup, addIn, nullptr), com::S_OK);
    EXPECT_EQ(first.Events().SinkCount(), 0u);
    first.Release();
    EXPECT_TRUE(connect->ControlConnected());
}

} // namespace
} // namespace velmora::lumbrix
