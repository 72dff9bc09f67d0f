// What velmora refuses: a command the control or the add-in refuses says why on standard
// error, exits 1 and leaves every file as it was; wrong usage exits 2; a solution that is
// missing or broken exits 1; none of them writes anything.
#include <QDir>

#include "cli_fixture.h"

namespace velmora::cli::testing {
namespace {

// Starts each test from a small application: Off with a handler that leads to On, and On with the
// state Dim in it. The cases rely on this shape. On cannot be deleted while the handler of Off
// points to it, but Dim can, since nothing leads there.
class Refusals : public CliTest {
  protected:
    void SetUp() override {
        ExpectDone({"new-solution", "demo.vmsln", "--project", "lamp"});
        ExpectDone({"new-app", "--project", "lamp", "Lamp"});
        ExpectDone({"new-state", "--app", "Lamp", "--parent", "Lamp", "Off"});
        ExpectDone({"new-state", "--app", "Lamp", "--parent", "Lamp", "On"});
        ExpectDone({"new-state", "--app", "Lamp", "--parent", "On", "Dim"});
        ExpectDone({"add-handler", "--app", "Lamp", "--state", "Off", "--event", "EV_SWITCH", "--to", "On"});
    }
};

// The rows run one after the other in the same work folder. This works because a refused command
// changes nothing: a row that did change a file would fail its own snapshot check and could also
// alter what the later rows meet.
TEST_F(Refusals, EachRefusalSaysWhyExitsOneAndChangesNoFile) {
    struct Case {
        std::vector<std::string> arguments;
        // Only a piece of the expected message, searched for anywhere in standard error, so the
        // words around it are free to differ.
        const char *message;
    } cases[] = {
        {{"new-state", "--app", "Lamp", "--parent", "On", "Off"}, "already exists"},
        {{"new-state", "--app", "Lamp", "--parent", "On", "9lives"}, "First letter"},
        {{"new-app", "--project", "lamp", "Lamp"}, "already exists"},
        {{"new-state", "--app", "Lamp", "--parent", "Nowhere", "X"}, "has no state \"Nowhere\""},
        {{"new-state", "--app", "Lamb", "--parent", "Off", "X"}, "no application \"Lamb\""},
        {{"new-app", "--project", "lamps", "X"}, "no project \"lamps\""},
        {{"delete-state", "--app", "Lamp", "Dim"}, "not confirmed: give --yes"},
        {{"delete-state", "--app", "Lamp", "On", "--yes"}, "Please delete that transition first"},
        {{"remove-app", "--app", "Lamp"}, "not confirmed: give --yes"},
        {{"delete-handler", "--app", "Lamp", "--state", "Off", "--event", "EV_SWITCH"}, "not confirmed"},
        {{"delete-handler", "--app", "Lamp", "--state", "On", "--event", "EV_SWITCH", "--yes"}, "no handler"},
        {{"add-handler", "--app", "Lamp", "--state", "Off", "--event", "EV_SWITCH", "--to", "Dim"},
         "A handler for this event already exists"},
        {{"add-handler", "--app", "Lamp", "--state", "Off", "--event", "EV_TICK"},
         "its OK cannot be pressed"},
        {{"add-handler", "--app", "Lamp", "--state", "Off", "--event", "EV_X", "--to", "Nowhere"},
         "\"Nowhere\" is not offered"},
        {{"move-state", "--app", "Lamp", "On", "--to", "Dim"}, "does not take"},
        {{"delete-state", "--app", "Lamp", "Lamp", "--yes"}, "remove it with remove-app"},
        {{"goto", "--app", "Lamp", "--state", "Off", "--event", "EV_NONE"}, "no handler"},
        {{"chart", "--app", "Lamp", "--txt", "/nonexistent-folder/chart.txt"}, "chart.txt"},
    };
    for (const Case &c : cases) {
        std::string command;
        for (const std::string &word : c.arguments)
            command += " " + word;
        // Adds the command line to each failure reported in this pass of the loop, since the
        // checks themselves do not tell the rows apart.
        SCOPED_TRACE("velmora" + command);
        // Taken anew for each row, so that a change is reported only for the command that made it.
        const FolderSnapshot before = Snapshot(Work());
        const Outcome run = Velmora(c.arguments);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("velmora: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        // Compares names and bytes together, so a new, a missing and a rewritten file all show.
        // The per-user folder is not part of it.
        EXPECT_EQ(Snapshot(Work()), before);
    }
}

TEST_F(Refusals, OnATerminalTheQuestionIsAskedAndTheAnswerTaken) {
    const FolderSnapshot before = Snapshot(Work());
    // The same command is refused outright in the test above, where standard input is no terminal;
    // here the question can be asked and the typed "n" answers it.
    const std::optional<Outcome> no = VelmoraOnTerminal({"delete-state", "--app", "Lamp", "Dim"}, "n\n");
    if (!no) GTEST_SKIP() << "no script(1) to make a terminal";
    EXPECT_EQ(no->status, 1);
    // The question is looked for in the output because the terminal joins both streams, and err
    // stays empty.
    EXPECT_NE(no->out.find("Are you sure want to delete the state: Dim ?  [y/N]"), std::string::npos)
        << no->out;
    // The refused delete must leave Dim in place, also because the second run needs it to delete.
    EXPECT_EQ(Snapshot(Work()), before);

    const std::optional<Outcome> yes = VelmoraOnTerminal({"delete-state", "--app", "Lamp", "Dim"}, "y\n");
    ASSERT_TRUE(yes);
    EXPECT_EQ(yes->status, 0) << yes->out;
    EXPECT_EQ(Velmora({"tree"}).out.find("Dim"), std::string::npos);
}

// Has no SetUp, so each test begins in an empty work folder and writes the files it needs.
class WrongUse : public CliTest {};

TEST_F(WrongUse, UsageErrorsAndMissingOrBrokenSolutionsWriteNothing) {
    WriteFile("broken.vmsln", "velmora solution 1\nprojct lamp.vmproj\n");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char *message;
    } cases[] = {
        {{}, 2, "no command given"},
        {{"frobnicate"}, 2, "unknown command frobnicate"},
        {{"tree", "--colour"}, 2, "unknown option --colour"},
        {{"new-state", "--app", "Lamp", "Off"}, 2, "--parent is required"},
        {{"new-app", "--project"}, 2, "--project needs a value"},
        {{"chart", "--app", "Lamp"}, 2, "give one export"},
        {{"chart", "--app", "Lamp", "--txt", "a", "--svg", "b"}, 2, "exclude each other"},
        {{"-s"}, 2, "needs a solution file"},
        {{"-s", "missing.vmsln", "tree"}, 1, "no solution file missing.vmsln"},
        {{"-s", "broken.vmsln", "tree"}, 1, "broken.vmsln:2: unknown keyword \"projct\""},
        {{"-s", "broken.vmsln", "new-app", "--project", "p", "A"}, 1, "unknown keyword"},
        {{"new-solution", "broken.vmsln", "--project", "p"}, 1, "exists already"},
        {{"new-solution", "x.sln"}, 2, "must end in .vmsln"},
    };
    for (const Case &c : cases) {
        std::string command;
        for (const std::string &word : c.arguments)
            command += " " + word;
        SCOPED_TRACE("velmora" + command);
        // The snapshot holds broken.vmsln, so it also shows that new-solution with that name did
        // not overwrite the file.
        const FolderSnapshot before = Snapshot(Work());
        const Outcome run = Velmora(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(Snapshot(Work()), before);
    }
}

TEST_F(WrongUse, AFolderWithoutSolutionOrSourcesIsRefusedAndTwoSolutionsMustBeChosen) {
    Outcome run = Velmora({"tree"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no solution here"), std::string::npos) << run.err;
    // With neither a solution nor sources the command must not make a solution file, unlike in the
    // test with main.c.
    EXPECT_TRUE(Snapshot(Work()).empty());

    WriteFile("a.vmsln", "velmora solution 1\n");
    WriteFile("b.vmsln", "velmora solution 1\n");
    const FolderSnapshot two = Snapshot(Work());
    run = Velmora({"tree"});
    // Two candidates count as wrong usage and give 2, while the empty folder above gave 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("several solution files: a.vmsln b.vmsln"), std::string::npos) << run.err;
    EXPECT_EQ(Snapshot(Work()), two);
}

TEST_F(WrongUse, AFolderOfSourcesBecomesASolution) {
    WriteFile("main.c", "int main(void) { return 0; }\n");
    const Outcome run = Velmora({"tree"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The work folder gets a random name, so the expected file name is worked out at run time: a
    // folder /tmp/abc would give abc.vmsln.
    const std::string name = QDir(QString::fromStdString(Work())).dirName().toStdString();
    EXPECT_NE(run.out.find("main.c  [file]"), std::string::npos) << run.out;
    EXPECT_TRUE(Snapshot(Work()).count(name + ".vmsln"));
}

TEST_F(WrongUse, EveryCommandHasItsHelp) {
    const Outcome overview = Velmora({"--help"});
    EXPECT_EQ(overview.status, 0);
    for (const char *command : {"new-solution", "tree", "new-app", "new-state", "add-handler", "edit-handler",
                                "delete-handler", "delete-state", "move-state", "set-default", "remove-app",
                                "goto", "events-file", "chart", "lines", "track", "settings"}) {
        SCOPED_TRACE(command);
        // The two spaces before the name and the one after it match the command's own row in the
        // list and not a longer word that contains the name.
        EXPECT_NE(overview.out.find(std::string("  ") + command + " "), std::string::npos);
        const Outcome help = Velmora({command, "--help"});
        EXPECT_EQ(help.status, 0);
        // Found at position 0 only, so the help must open with the usage line of this very
        // command.
        EXPECT_EQ(help.out.rfind(std::string("usage: velmora [-s SOLUTION] ") + command, 0), 0u) << help.out;
    }
}

} // namespace
} // namespace velmora::cli::testing
