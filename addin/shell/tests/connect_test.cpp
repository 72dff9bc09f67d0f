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

std::vector<std::string> toolbarCommands(ide::Ide &ide) {
    std::vector<std::string> names;
    if (ide::CommandBar *bar = ide.commandBars().item("Velmora")) {
        for (const auto &control : bar->controls())
            names.push_back(control->command().name());
    }
    return names;
}

const std::vector<std::string> kAllCommands = {"Lumbrix.Connect.Show", "Lumbrix.Connect.CodeLine",
                                               "Lumbrix.Connect.Setting", "Lumbrix.Connect.Help",
                                               "Lumbrix.Connect.About"};

TEST_F(ShellFixture, ConnectingShowsTheControlInTheToolWindowAndPutsTheCommandsOnTheToolbar) {
    ASSERT_EQ(connectAddIn(), com::S_OK);
    ide::Window *window = ide.windows().item("Velmora");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->kind(), ide::WindowKind::Tool);
    EXPECT_TRUE(window->visible());
    EXPECT_TRUE(connect->controlConnected());
    EXPECT_EQ(control().control().Events().SinkCount(), 1u);

    ide::CommandBar *toolbar = ide.commandBars().item("Velmora");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->type(), ide::CommandBarType::Toolbar);
    EXPECT_TRUE(toolbar->visible());
    EXPECT_EQ(toolbarCommands(ide), kAllCommands);
    const ide::Command::Definition &codeLine = ide.commands().item("Lumbrix.Connect.CodeLine")->definition();
    EXPECT_EQ(codeLine.tooltip, "Code line caculator");
    EXPECT_EQ(codeLine.bitmapId, 206);
    EXPECT_FALSE(codeLine.msoButton);
    EXPECT_EQ(codeLine.status, 3);
    EXPECT_EQ(paneText(), "Velmora connected!\n\n");
}

TEST_F(ShellFixture, DisconnectingUnadvisesHidesTheToolbarAndKeepsTheCommands) {
    ASSERT_EQ(connectAddIn(), com::S_OK);
    velmora::ramulo::RamuloCtrlObject &ctrl = control().control();
    connect->OnDisconnection(DisconnectMode::UserClosed, nullptr);
    addIn = nullptr;
    EXPECT_EQ(ctrl.Events().SinkCount(), 0u);
    EXPECT_FALSE(ide.windows().item("Velmora")->visible());
    EXPECT_FALSE(ide.commandBars().item("Velmora")->visible());
    EXPECT_NE(ide.commands().item("Lumbrix.Connect.Show"), nullptr);
    EXPECT_EQ(paneText(), "Velmora connected!\n\nVelmora disconnected!\n\n");
    EXPECT_FALSE(ide.executeCommand("Lumbrix.Connect.About")); // no command target any more
    EXPECT_TRUE(ui.shown.empty());

    // A request raised now finds no add-in and leaves the answer slot as it was.
    ctrl.Requests().Raise<velmora::ramulo::RequestId::GetSlnName>();
    EXPECT_EQ(ctrl.Slots().slnName, "");
}

TEST_F(ShellFixture, ShowIsLatchedWhileTheToolWindowIsShown) {
    ASSERT_EQ(connectAddIn(), com::S_OK);
    EXPECT_EQ(connect->queryStatus("Lumbrix.Connect.Show", StatusTextWanted::None), 4);
    EXPECT_EQ(connect->queryStatus("lumbrix.connect.show", StatusTextWanted::None), 4);
    ide.windows().item("Velmora")->close();
    EXPECT_EQ(connect->queryStatus("Lumbrix.Connect.Show", StatusTextWanted::None), 3);
    for (const std::string &name : kAllCommands) {
        if (name != "Lumbrix.Connect.Show") {
            EXPECT_EQ(connect->queryStatus(name, StatusTextWanted::None), 3) << name;
        }
    }
    int status = 99;
    connect->QueryStatus("Lumbrix.Connect.Show", StatusTextWanted::Name, &status); // text wanted: untouched
    EXPECT_EQ(status, 99);
    connect->QueryStatus("Other.Command", StatusTextWanted::None, &status);
    EXPECT_EQ(status, 99);
}

TEST_F(ShellFixture, ExecRunsEachCommandOnlyForTheDefaultOption) {
    ASSERT_EQ(connectAddIn(), com::S_OK);
    ide::Window *window = ide.windows().item("Velmora");
    window->close();

    bool handled = false;
    EXPECT_EQ(connect->Exec("Lumbrix.Connect.Show", ExecuteOption::PromptUser, &handled), com::S_OK);
    EXPECT_FALSE(handled);
    EXPECT_FALSE(window->visible());

    EXPECT_TRUE(connect->exec("LUMBRIX.CONNECT.SHOW", ExecuteOption::DoDefault));
    EXPECT_TRUE(window->visible());

    handled = true;
    connect->Exec("Other.Command", ExecuteOption::DoDefault, &handled);
    EXPECT_FALSE(handled);

    EXPECT_TRUE(ide.executeCommand("Lumbrix.Connect.CodeLine"));
    EXPECT_TRUE(ide.executeCommand("Lumbrix.Connect.About"));
    EXPECT_TRUE(ide.executeCommand("Lumbrix.Connect.Help"));
    EXPECT_EQ(ui.shown,
              (std::vector<std::string>{"code line calculator", "about", "help ::/introduction.htm"}));
}

TEST_F(ShellFixture, HelpShowsTheIntroductionPageOfTheRegisteredHelpFolder) {
    ASSERT_EQ(connectAddIn(), com::S_OK);
    ASSERT_TRUE(
        ide::registerAddIn(lumbrixAddInRegistration("/opt/velmora/help")).ok()); // the per-user registration
    EXPECT_TRUE(ide.executeCommand("Lumbrix.Connect.Help"));
    ASSERT_TRUE(ide::unregisterAddIn(kAddInProgId).ok());
    EXPECT_EQ(ui.shown, (std::vector<std::string>{"help /opt/velmora/help/Lumbrix.chm/introduction.htm"}));
}

TEST_F(ShellFixture, SettingCommandRunsTheDialogOnTheProcessWideValues) {
    ASSERT_EQ(connectAddIn(), com::S_OK);
    ui.onSettings = [](SettingsDialogModel &dialog) {
        dialog.setLevelText("9");
        dialog.leaveLevelBox();
        dialog.chooseFileType(kFileTypeC);
        dialog.pressOk();
    };
    EXPECT_TRUE(ide.executeCommand("Lumbrix.Connect.Setting"));
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1], "error Velmora Settings: Please enter an integer between 2 and 8.");
    EXPECT_EQ(ProcessSettings::instance().values(), (SettingsValues{4, kFileTypeC}));
    ProcessSettings::instance().update({4, kFileTypeCpp});
}

TEST_F(ShellFixture, ReconnectingAfterTheUserDeletedTheToolbarAddsItAgain) {
    ASSERT_EQ(connectAddIn(), com::S_OK);
    connect->OnDisconnection(DisconnectMode::UserClosed, nullptr);
    ASSERT_TRUE(ide.commands().removeCommandBar(*ide.commandBars().item("Velmora")));
    const int commandCount = ide.commands().count();

    ASSERT_EQ(connect->OnConnection(&ide, ConnectMode::Startup, addIn, nullptr), com::S_OK);
    EXPECT_EQ(toolbarCommands(ide), kAllCommands);
    EXPECT_TRUE(ide.commandBars().item("Velmora")->visible());
    EXPECT_EQ(ide.commands().count(), commandCount);
}

TEST_F(ShellFixture, CommandsOfAnInstallationWithoutSettingAreReplaced) {
    addIn = &ide.addIns().add("Lumbrix.Connect");
    ide::Command::Definition old;
    old.tooltip = "old";
    for (const char *name : {"Show", "CodeLine", "Help", "About"}) {
        ASSERT_NE(ide.commands().addNamedCommand(*addIn, name, old), nullptr);
    }
    ide::CommandBar *oldBar = ide.commands().addCommandBar("Velmora", ide::CommandBarType::Toolbar);
    ASSERT_NE(oldBar, nullptr);
    ide.commands().item("Lumbrix.Connect.Show")->addControl(*oldBar, 1);

    ASSERT_EQ(connect->OnConnection(&ide, ConnectMode::Startup, addIn, nullptr), com::S_OK);
    EXPECT_EQ(toolbarCommands(ide), kAllCommands);
    EXPECT_EQ(ide.commands().item("Lumbrix.Connect.Show")->definition().tooltip, "Show Velmora");
}

TEST_F(ShellFixture, AToolWindowThatCannotBeCreatedFailsTheConnection) {
    ide.windows().setClassRegistry(com::ClassRegistry(path("empty.reg")));
    addIn = &ide.addIns().add("Lumbrix.Connect");
    EXPECT_TRUE(com::Failed(connect->OnConnection(&ide, ConnectMode::Startup, addIn, nullptr)));
    EXPECT_EQ(ide.commandBars().item("Velmora"), nullptr);
    EXPECT_EQ(ide.commands().item("Lumbrix.Connect.Show"), nullptr);
}

TEST_F(ShellFixture, AWindowWithoutAControlStaysHiddenAndTheConnectionGoesOn) {
    com::ClassRegistry plain(path("plain.reg"));
    ASSERT_TRUE(plain.Register(VELMORA_TEST_PLAIN_OBJECT_SERVER).ok());
    ide.windows().setClassRegistry(plain);
    ASSERT_EQ(connectAddIn(), com::S_OK);
    ide::Window *window = ide.windows().item("Velmora");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->visible());
    EXPECT_FALSE(connect->controlConnected());
    EXPECT_EQ(toolbarCommands(ide), kAllCommands);
    EXPECT_EQ(paneText(), "Velmora connected!\n\n");
    // Without a control, IDE events are not forwarded anywhere.
    ide.debugger().go();
    ide.debugger().stop();
}

TEST_F(ShellFixture, ASecondConnectionFirstReleasesTheFirst) {
    ASSERT_EQ(connectAddIn(), com::S_OK);
    velmora::ramulo::RamuloCtrlObject &first = control().control();
    first.AddRef();
    ASSERT_EQ(connect->OnConnection(&ide, ConnectMode::Startup, addIn, nullptr), com::S_OK);
    EXPECT_EQ(first.Events().SinkCount(), 0u);
    first.Release();
    EXPECT_TRUE(connect->controlConnected());
}

} // namespace
} // namespace velmora::lumbrix
