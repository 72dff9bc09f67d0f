// Named commands and command bars, running commands, the Output window's panes.

#include <gtest/gtest.h>

#include "ide_fixture.h"

namespace velmora::ide::testing {
namespace {

struct RecordingTarget : CommandTarget {
    int status = kCommandSupported | kCommandEnabled;
    std::vector<std::string> runs;
    int queryStatus(std::string_view, StatusTextWanted) override { return status; }
    bool exec(std::string_view fullName, ExecuteOption option) override {
        runs.push_back(std::string(fullName) + (option == ExecuteOption::DoDefault ? "" : " (not default)"));
        return true;
    }
};

Command::Definition button(std::string text) {
    return {text, "tip " + text, false, 205, {}, 3};
}

class CommandsTest : public IdeFixture {
  protected:
    Commands &commands = ide_.commands();
    CommandBars &bars = ide_.commandBars();
    AddIn &addIn = ide_.addIns().add("Lumbrix.Connect");
};

TEST_F(CommandsTest, ACommandIsNamedAfterItsAddInAndFoundWithoutRegardToCase) {
    Command *show = commands.addNamedCommand(addIn, "Show", button("Show"));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->name(), "Lumbrix.Connect.Show");
    EXPECT_EQ(show->definition().tooltip, "tip Show");
    EXPECT_EQ(commands.item("lumbrix.connect.SHOW"), show);
    EXPECT_EQ(commands.addNamedCommand(addIn, "show", button("again")), nullptr); // taken
    EXPECT_EQ(commands.addNamedCommand(addIn, "", button("none")), nullptr);
    EXPECT_EQ(commands.item("Lumbrix.Connect.About"), nullptr);
    EXPECT_EQ(&ide_.addIns().add("LUMBRIX.connect"), &addIn); // one add-in per ProgID
}

TEST_F(CommandsTest, ControlsStandInPositionOrderAndGoWithTheirCommand) {
    CommandBar *bar = commands.addCommandBar("Velmora", CommandBarType::Toolbar, nullptr, 1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(commands.addCommandBar("velmora", CommandBarType::Toolbar), nullptr);
    EXPECT_EQ(bars.item("VELMORA"), bar);
    EXPECT_EQ(bar->type(), CommandBarType::Toolbar);
    EXPECT_FALSE(bar->visible());

    Command *show = commands.addNamedCommand(addIn, "Show", button("Show"));
    Command *help = commands.addNamedCommand(addIn, "Help", button("Help"));
    Command *code = commands.addNamedCommand(addIn, "CodeLine", button("CodeLine"));
    ASSERT_NE(show->addControl(*bar, 1), nullptr);
    ASSERT_NE(help->addControl(*bar, 3), nullptr); // past the end: last
    ASSERT_NE(code->addControl(*bar, 2), nullptr);
    EXPECT_EQ(show->addControl(*bar, 0), nullptr);
    auto names = [&] {
        std::vector<std::string> shown;
        for (const auto &control : bar->controls())
            shown.push_back(control->command().name());
        return shown;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Lumbrix.Connect.Show", "Lumbrix.Connect.CodeLine",
                                                 "Lumbrix.Connect.Help"}));

    code->remove();
    EXPECT_EQ(commands.item("Lumbrix.Connect.CodeLine"), nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"Lumbrix.Connect.Show", "Lumbrix.Connect.Help"}));

    EXPECT_TRUE(commands.removeCommandBar(*bar));
    EXPECT_EQ(bars.item("Velmora"), nullptr);
    EXPECT_EQ(bars.count(), 0);
    EXPECT_NE(commands.item("Lumbrix.Connect.Show"), nullptr); // commands outlive the bar
}

TEST_F(CommandsTest, ANamedCommandRunsThroughItsConnectedAddIn) {
    RecordingTarget target;
    commands.addNamedCommand(addIn, "About", button("About"));
    EXPECT_FALSE(ide_.executeCommand("Lumbrix.Connect.About")); // not connected yet
    addIn.connect(target);
    EXPECT_TRUE(ide_.executeCommand("lumbrix.connect.about"));
    target.status = kCommandSupported; // not enabled
    EXPECT_FALSE(ide_.executeCommand("Lumbrix.Connect.About"));
    addIn.disconnect();
    EXPECT_FALSE(ide_.executeCommand("Lumbrix.Connect.About"));
    EXPECT_FALSE(ide_.executeCommand("No.Such.Command"));
    EXPECT_EQ(target.runs, std::vector<std::string>{"Lumbrix.Connect.About"});
}

TEST_F(CommandsTest, SaveAllSavesEveryUnsavedDocumentAndReportsAFailure) {
    Document &a = open("a\n", "a.c");
    Document &b = open("b\n", "b.c");
    Document &untouched = open("c\n", "c.c");
    a.selection().replace("1");
    b.selection().replace("2");
    EXPECT_TRUE(ide_.executeCommand("File.SaveAll", ""));
    EXPECT_TRUE(a.saved() && b.saved() && untouched.saved());
    EXPECT_EQ(readFile(a.fullName()), "1a\n");
    EXPECT_EQ(readFile(b.fullName()), "2b\n");

    a.selection().replace("x");
    ASSERT_TRUE(QDir(folder_.path()).mkdir("sub"));
    b.save(path("sub/b.c"));
    b.selection().replace("y");
    ASSERT_TRUE(QDir(folder_.filePath("sub")).removeRecursively()); // b's folder is gone
    EXPECT_FALSE(ide_.executeCommand("file.saveall"));
    EXPECT_TRUE(a.saved()); // the other documents are saved all the same
    EXPECT_FALSE(b.saved());
}

TEST_F(CommandsTest, OutputPanesKeepTheirTextAndTellTheListener) {
    struct Listener : OutputListener {
        std::string log;
        void textWritten(OutputWindowPane &pane, std::string_view text) override {
            log += pane.name() + "<" + std::string(text) + ">";
        }
        void paneCleared(OutputWindowPane &pane) override { log += pane.name() + " cleared;"; }
    } listener;

    Window *window = ide_.windows().item(WindowKind::Output);
    ASSERT_NE(window, nullptr);
    OutputWindow *output = window->outputWindow();
    ASSERT_NE(output, nullptr);
    output->setListener(&listener);
    OutputWindowPanes &panes = output->outputWindowPanes();
    EXPECT_EQ(panes.count(), 0);
    OutputWindowPane &pane = panes.add("Velmora");
    EXPECT_EQ(panes.item(1), &pane);
    EXPECT_EQ(panes.item(2), nullptr);
    pane.outputString("Velmora connected!\n");
    pane.outputString("a\r\n");
    EXPECT_EQ(pane.text(), "Velmora connected!\na\r\n");
    pane.clear();
    EXPECT_EQ(pane.text(), "");
    output->setListener(nullptr);
    pane.outputString("unheard");
    EXPECT_EQ(listener.log, "Velmora<Velmora connected!\n>Velmora<a\r\n>Velmora cleared;");
    EXPECT_EQ(ide_.windows().item(1), window);
}

} // namespace
} // namespace velmora::ide::testing
