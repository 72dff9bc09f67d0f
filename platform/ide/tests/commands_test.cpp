// Named commands and command bars, running commands, the Output window's panes.

#include <gtest/gtest.h>

#include "ide_fixture.h"

namespace velmora::ide::testing {
namespace {

// Stands in for an add-in: it answers status queries with whatever status the test has set and
// logs the full name of each command it is asked to run, so a test can tell a refused command from
// one that arrived.
struct RecordingTarget : CommandTarget {
    int status = kCommandSupported | kCommandEnabled;
    std::vector<std::string> runs;
    int QueryStatus(std::string_view, StatusTextWanted) override { return status; }
    bool Exec(std::string_view fullName, ExecuteOption option) override {
        // The suffix marks a run with another option, so comparing runs exactly also checks that
        // ExecuteCommand passes DoDefault.
        runs.push_back(std::string(fullName) + (option == ExecuteOption::DoDefault ? "" : " (not default)"));
        return true;
    }
};

// The tooltip is built from the text, "Show" giving "tip Show", so a test can tell which
// definition a command carries.
Command::Definition Button(std::string text) {
    return {text, "tip " + text, false, 205, {}, 3};
}

class CommandsTest : public IdeFixture {
  protected:
    Commands &commands = ide_.GetCommands();
    CommandBars &bars = ide_.GetCommandBars();
    // The add-in is registered but not connected: commands can be named for it, but they do not
    // run before Connect.
    AddIn &addIn = ide_.GetAddIns().Add("Lumbrix.Connect");
};

TEST_F(CommandsTest, ACommandIsNamedAfterItsAddInAndFoundWithoutRegardToCase) {
    Command *show = commands.AddNamedCommand(addIn, "Show", Button("Show"));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->Name(), "Lumbrix.Connect.Show");
    EXPECT_EQ(show->GetDefinition().tooltip, "tip Show");
    EXPECT_EQ(commands.Item("lumbrix.connect.SHOW"), show);
    // "show" differs from the first name in letter case alone. Since lookup ignores case, two such
    // names could not be told apart, so the second is refused.
    EXPECT_EQ(commands.AddNamedCommand(addIn, "show", Button("again")), nullptr); // taken
    EXPECT_EQ(commands.AddNamedCommand(addIn, "", Button("none")), nullptr);
    EXPECT_EQ(commands.Item("Lumbrix.Connect.About"), nullptr);
    EXPECT_EQ(&ide_.GetAddIns().Add("LUMBRIX.connect"), &addIn); // one add-in per ProgID
}

TEST_F(CommandsTest, ControlsStandInPositionOrderAndGoWithTheirCommand) {
    CommandBar *bar = commands.AddCommandBar("Velmora", CommandBarType::Toolbar, nullptr, 1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(commands.AddCommandBar("velmora", CommandBarType::Toolbar), nullptr);
    EXPECT_EQ(bars.Item("VELMORA"), bar);
    EXPECT_EQ(bar->Type(), CommandBarType::Toolbar);
    EXPECT_FALSE(bar->Visible());

    Command *show = commands.AddNamedCommand(addIn, "Show", Button("Show"));
    Command *help = commands.AddNamedCommand(addIn, "Help", Button("Help"));
    Command *code = commands.AddNamedCommand(addIn, "CodeLine", Button("CodeLine"));
    // Positions count from 1. Help asks for 3 while the bar holds one control and lands at 2;
    // CodeLine then goes in at 2 and pushes Help to 3.
    ASSERT_NE(show->AddControl(*bar, 1), nullptr);
    ASSERT_NE(help->AddControl(*bar, 3), nullptr); // past the end: last
    ASSERT_NE(code->AddControl(*bar, 2), nullptr);
    EXPECT_EQ(show->AddControl(*bar, 0), nullptr);
    // Reads the bar afresh on each call, so the same lambda serves before and after a command is
    // removed.
    auto names = [&] {
        std::vector<std::string> shown;
        for (const auto &control : bar->Controls())
            shown.push_back(control->GetCommand().Name());
        return shown;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Lumbrix.Connect.Show", "Lumbrix.Connect.CodeLine",
                                                 "Lumbrix.Connect.Help"}));

    // Removing the command also takes its control off the bar and closes the gap. The checks after
    // this go by name and leave the old pointer alone.
    code->Remove();
    EXPECT_EQ(commands.Item("Lumbrix.Connect.CodeLine"), nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"Lumbrix.Connect.Show", "Lumbrix.Connect.Help"}));

    // From here on the bar is looked up by name, since the reference may not be used once the bar
    // is removed.
    EXPECT_TRUE(commands.RemoveCommandBar(*bar));
    EXPECT_EQ(bars.Item("Velmora"), nullptr);
    EXPECT_EQ(bars.Count(), 0);
    EXPECT_NE(commands.Item("Lumbrix.Connect.Show"), nullptr); // commands outlive the bar
}

TEST_F(CommandsTest, ANamedCommandRunsThroughItsConnectedAddIn) {
    RecordingTarget target;
    commands.AddNamedCommand(addIn, "About", Button("About"));
    EXPECT_FALSE(ide_.ExecuteCommand("Lumbrix.Connect.About")); // not connected yet
    addIn.Connect(target);
    EXPECT_TRUE(ide_.ExecuteCommand("lumbrix.connect.about"));
    // The status changes while the add-in stays connected, so the refusal below shows that it is
    // asked for at the time of the run and not remembered from Connect.
    target.status = kCommandSupported; // not enabled
    EXPECT_FALSE(ide_.ExecuteCommand("Lumbrix.Connect.About"));
    addIn.Disconnect();
    EXPECT_FALSE(ide_.ExecuteCommand("Lumbrix.Connect.About"));
    EXPECT_FALSE(ide_.ExecuteCommand("No.Such.Command"));
    // Of the five attempts only the second gets through, and it arrives under the registered
    // spelling, not the lower-case one that was asked for.
    EXPECT_EQ(target.runs, std::vector<std::string>{"Lumbrix.Connect.About"});
}

TEST_F(CommandsTest, SaveAllSavesEveryUnsavedDocumentAndReportsAFailure) {
    Document &a = Open("a\n", "a.c");
    Document &b = Open("b\n", "b.c");
    Document &untouched = Open("c\n", "c.c");
    // A freshly opened document has its insertion point at the start, so the new text goes in
    // front: "a\n" becomes "1a\n".
    a.Selection().Replace("1");
    b.Selection().Replace("2");
    EXPECT_TRUE(ide_.ExecuteCommand("File.SaveAll", ""));
    EXPECT_TRUE(a.Saved() && b.Saved() && untouched.Saved());
    EXPECT_EQ(ReadFile(a.FullName()), "1a\n");
    EXPECT_EQ(ReadFile(b.FullName()), "2b\n");

    a.Selection().Replace("x");
    ASSERT_TRUE(QDir(folder_.path()).mkdir("sub"));
    // Saving under a path moves the document there, so later saves of b go to sub/b.c. Deleting
    // that folder then makes b fail without touching a.
    b.Save(Path("sub/b.c"));
    b.Selection().Replace("y");
    ASSERT_TRUE(QDir(folder_.filePath("sub")).removeRecursively()); // b's folder is gone
    EXPECT_FALSE(ide_.ExecuteCommand("file.saveall"));
    EXPECT_TRUE(a.Saved()); // the other documents are saved all the same
    EXPECT_FALSE(b.Saved());
}

TEST_F(CommandsTest, OutputPanesKeepTheirTextAndTellTheListener) {
    // Both callbacks write to the same string, so the final comparison also checks the order of
    // writes and clears.
    struct Listener : OutputListener {
        std::string log;
        void TextWritten(OutputWindowPane &pane, std::string_view text) override {
            log += pane.Name() + "<" + std::string(text) + ">";
        }
        void PaneCleared(OutputWindowPane &pane) override { log += pane.Name() + " cleared;"; }
    } listener;

    Window *window = ide_.GetWindows().Item(WindowKind::Output);
    ASSERT_NE(window, nullptr);
    OutputWindow *output = window->GetOutputWindow();
    ASSERT_NE(output, nullptr);
    output->SetListener(&listener);
    OutputWindowPanes &panes = output->GetOutputWindowPanes();
    EXPECT_EQ(panes.Count(), 0);
    OutputWindowPane &pane = panes.Add("Velmora");
    EXPECT_EQ(panes.Item(1), &pane);
    // Panes count from 1, and a number past the last one gives null.
    EXPECT_EQ(panes.Item(2), nullptr);
    pane.OutputString("Velmora connected!\n");
    // A pane keeps the carriage return as written, unlike a document, whose text holds plain line
    // feeds.
    pane.OutputString("a\r\n");
    EXPECT_EQ(pane.Text(), "Velmora connected!\na\r\n");
    pane.Clear();
    EXPECT_EQ(pane.Text(), "");
    // The listener is a local that ends with this test while the window belongs to ide_, so it is
    // taken off first. The pane must also accept text with nobody listening.
    output->SetListener(nullptr);
    pane.OutputString("unheard");
    EXPECT_EQ(listener.log, "Velmora<Velmora connected!\n>Velmora<a\r\n>Velmora cleared;");
    EXPECT_EQ(ide_.GetWindows().Item(1), window);
}

} // namespace
} // namespace velmora::ide::testing
