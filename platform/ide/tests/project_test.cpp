// Project items: adding and removing files and folders, the project file written at once,
// changes that cannot be written, finding projects.

#include <gtest/gtest.h>

#include "ide/file_error.h"
#include "solution_fixture.h"

namespace velmora::ide::testing {
namespace {

using ProjectTest = SolutionFixture;

TEST_F(ProjectTest, AddedFilesAreTakenFromTheProjectFolderAndWrittenAtOnce) {
    OpenDemo();
    VcProject &crossing = *GetProject(1).Object();
    // A relative path starts from the project file's folder, and the "./" is dropped: the project
    // file lists gen/App.c.
    VcFile *added = crossing.AddFile("./gen/App.c");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->FullPath(), Path("crossing/gen/App.c"));
    EXPECT_EQ(added->Name(), "App.c");
    VcFilter *filter = crossing.AddFilter("Generated");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(crossing.AddFilter("Generated"), nullptr);
    // The file lies one level above the project's folder, so it is stored as ../outside.h, while
    // FindFile and FileNames still deal in the full path.
    ASSERT_NE(filter->AddFile(Path("outside.h")), nullptr); // an absolute path outside the folder
    ASSERT_NE(filter->AddFilter("Inner"), nullptr);

    // No save is called for; each change writes the project file itself. A folder's contents are
    // indented by four blanks and closed by an "end" line.
    const QByteArray written = ReadFile(GetProject(1).FullName());
    EXPECT_TRUE(written.contains(
        "file gen/App.c\nfolder Generated\n    file ../outside.h\n    folder Inner\n    end\nend\n"))
        << written.toStdString();
    EXPECT_EQ(GetProject(1).FindFile(Path("outside.h"))->FileNames(1), Path("outside.h"));
    EXPECT_EQ(ide_.GetSolution().ProjectContaining(Path("crossing/gen/./App.c")), &GetProject(1));
    EXPECT_EQ(ide_.GetSolution().ProjectContaining(Path("nowhere.c")), nullptr);
}

TEST_F(ProjectTest, TheProgramAProjectRunsIsReadAndWrittenWithItsFile) {
    WriteDemo();
    WriteFile("crossing/crossing.vmproj",
              "velmora project 1\nprogram ../bin/crossing\nname Crossing\narguments day.txt  -v\n");
    ide_.GetSolution().Open(Path("demo.vmsln"));
    EXPECT_EQ(GetProject(1).Program(), "../bin/crossing");
    // A relative program path is resolved from the project file's folder: crossing plus
    // ../bin/crossing gives bin/crossing. Program itself returns the text as written in the file.
    EXPECT_EQ(GetProject(1).ProgramPath(), Path("bin/crossing"));
    // The two blanks inside the arguments must survive reading, since the line is not split into
    // words.
    EXPECT_EQ(GetProject(1).Arguments(), "day.txt  -v");
    EXPECT_EQ(GetProject(2).Program(), "");

    ASSERT_TRUE(GetProject(1).SetProgram("/opt/run", ""));
    // Writing uses a fixed order, name before program, whatever order the file had when read, and
    // leaves out the arguments line when there are none.
    EXPECT_EQ(ReadFile(GetProject(1).FullName()),
              "# Velmora project\nvelmora project 1\nname Crossing\nprogram /opt/run\n");
    EXPECT_FALSE(GetProject(1).SetProgram("a\nfile b.c", "")); // would add a line of its own
    EXPECT_EQ(GetProject(1).Program(), "/opt/run");
    // Without a program the arguments have nothing to belong to, so neither line is written.
    ASSERT_TRUE(GetProject(1).SetProgram("", "ignored"));
    EXPECT_EQ(ReadFile(GetProject(1).FullName()), "# Velmora project\nvelmora project 1\nname Crossing\n");
}

TEST_F(ProjectTest, BadAdditionsAreRefused) {
    OpenDemo();
    VcProject &crossing = *GetProject(1).Object();
    const QByteArray before = ReadFile(GetProject(1).FullName());
    EXPECT_EQ(crossing.AddFile(""), nullptr);
    EXPECT_EQ(crossing.AddFile("src"), nullptr);        // a folder
    // Lamp.h is listed in Headers, inside Source Files, so the check for duplicates covers the
    // whole project and not just its top level.
    EXPECT_EQ(crossing.AddFile("src/Lamp.h"), nullptr); // in a folder of the project already
    EXPECT_EQ(crossing.AddFilter(""), nullptr);
    EXPECT_EQ(ReadFile(GetProject(1).FullName()), before);
}

// A line break in a name would add lines of its own to the file; blanks at either end would be
// lost on reading.
TEST_F(ProjectTest, NamesThatWouldChangeTheFilesLinesAreRefused) {
    OpenDemo();
    Project &crossing = GetProject(1);
    const QByteArray projectBefore = ReadFile(crossing.FullName());
    const QByteArray solutionBefore = ReadFile(Path("demo.vmsln"));
    // Written after "name ", the first of these would read back as a project called A that also
    // lists evil.c.
    for (const char *bad : {"A\nfile evil.c", "B\r", " C", "D\t", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(crossing.SetName(bad));
        EXPECT_EQ(crossing.Object()->AddFilter(bad), nullptr);
        EXPECT_EQ(crossing.Object()->AddFile(bad), nullptr);
        std::string error;
        EXPECT_EQ(ide_.GetSolution().AddSolutionFolder(bad, &error), nullptr);
        EXPECT_EQ(error, "a solution folder needs a name without line breaks or blanks at either end");
        // AddNewProject reports failure by throwing, where the calls above return false or null.
        // The name is checked before anything is created, so the folder "new" must not exist
        // afterwards.
        EXPECT_THROW(ide_.GetSolution().AddNewProject(bad, Path("new/new.vmproj")), FileError);
    }
    EXPECT_EQ(crossing.Name(), "Crossing");
    EXPECT_EQ(ReadFile(crossing.FullName()), projectBefore);
    EXPECT_EQ(ReadFile(Path("demo.vmsln")), solutionBefore);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("new"))));
}

TEST_F(ProjectTest, AChangeThatCannotBeWrittenIsNotMade) {
    OpenDemo();
    Project &crossing = GetProject(1);
    // This stops the project file from being written while the solution file can still be; the
    // second half of the test takes that away too.
    ASSERT_TRUE(QDir(QString::fromStdString(Path("crossing"))).removeRecursively()); // nowhere to write
    EXPECT_EQ(crossing.Object()->AddFile("new.c"), nullptr);
    EXPECT_EQ(crossing.FindFile(Path("crossing/new.c")), nullptr);
    EXPECT_FALSE(crossing.GetProjectItems().Item(1)->Remove());
    // A change is undone in memory when its write fails, so the item whose removal was refused is
    // still counted.
    EXPECT_EQ(crossing.GetProjectItems().Count(), 3);
    EXPECT_FALSE(crossing.SetName("Other"));
    EXPECT_EQ(crossing.Name(), "Crossing");

    ASSERT_TRUE(QDir(folder_.path()).removeRecursively()); // the solution file too
    EXPECT_FALSE(ide_.GetSolution().Remove(crossing));
    EXPECT_EQ(ide_.GetSolution().GetProjects().Count(), 3);
    std::string error;
    EXPECT_EQ(ide_.GetSolution().AddSolutionFolder("X", &error), nullptr);
    EXPECT_EQ(error.rfind(Path("demo.vmsln") + ": cannot be written: ", 0), 0u) << error;
    // Null asks for no startup project. That has to be written to the solution file as well, so it
    // fails and the old entry stays.
    EXPECT_FALSE(ide_.GetSolution().GetSolutionBuild().SetStartupProject(nullptr));
    EXPECT_EQ(ide_.GetSolution().GetSolutionBuild().StartupProjects().size(), 1u);
    // Closing works although the files are gone, and from then on the refusal has another reason
    // than a failed write.
    ide_.GetSolution().Close();
    EXPECT_EQ(ide_.GetSolution().AddSolutionFolder("X", &error), nullptr);
    EXPECT_EQ(error, "no solution is open");
}

TEST_F(ProjectTest, RemovingAnItemLeavesTheFileOnDisk) {
    OpenDemo();
    // Puts a real file behind the item, so the test can show that it outlives the removal.
    WriteFile("crossing/main.c", "int main;\n");
    ProjectItem &main = *GetProject(1).GetProjectItems().Item(1);
    ASSERT_EQ(main.Name(), "main.c");
    ASSERT_TRUE(main.Remove());
    EXPECT_EQ(GetProject(1).GetProjectItems().Count(), 2);
    EXPECT_EQ(ReadFile(Path("crossing/main.c")), "int main;\n");
    EXPECT_FALSE(ReadFile(GetProject(1).FullName()).contains("main.c"));
}

TEST_F(ProjectTest, TheStartupProjectFollowsChanges) {
    OpenDemo();
    SolutionBuild &build = ide_.GetSolution().GetSolutionBuild();
    ASSERT_TRUE(build.SetStartupProject(&GetProject(3)));
    EXPECT_EQ(build.StartupProjects(), std::vector<std::string>{"tools/tools.vmproj"});
    // The startup project is written relative to the solution file, on a line of its own that ends
    // in CR LF.
    EXPECT_TRUE(ReadFile(Path("demo.vmsln")).contains("startup tools/tools.vmproj\r\n"));
    EXPECT_FALSE(build.SetStartupProject(&GetProject(2))); // a solution folder
    // Removing the startup project also takes its startup line away, or the solution file would
    // name a project it no longer lists.
    ASSERT_TRUE(ide_.GetSolution().Remove(GetProject(3)));
    EXPECT_TRUE(build.StartupProjects().empty());
    EXPECT_FALSE(ReadFile(Path("demo.vmsln")).contains("startup"));
}

TEST_F(ProjectTest, AddingProjectsRefusesWhatCannotBeAdded) {
    EXPECT_THROW(ide_.GetSolution().AddNewProject("A", Path("a.vmproj")), FileError); // no solution open
    OpenDemo();
    Solution &solution = ide_.GetSolution();
    EXPECT_THROW(solution.AddFromFile(Path("crossing/crossing.vmproj")), FileError); // listed already
    EXPECT_THROW(solution.AddNewProject("", Path("b.vmproj")), FileError);
    // The file is in the way of a new project, which must not overwrite it, and it is no project
    // file either, so adding it as an existing one fails too.
    WriteFile("taken.vmproj", "mine\n");
    EXPECT_THROW(solution.AddNewProject("T", Path("taken.vmproj")), FileError);
    EXPECT_EQ(ReadFile(Path("taken.vmproj")), "mine\n");
    EXPECT_THROW(solution.AddFromFile(Path("taken.vmproj")), FileError); // broken
    EXPECT_EQ(solution.GetProjects().Count(), 3);
}

TEST_F(ProjectTest, TheActiveProjectIsTheSelectedOneOrThatOfTheActiveDocument) {
    OpenDemo();
    EXPECT_TRUE(ide_.ActiveSolutionProjects().empty());
    WriteFile("crossing/main.c", "x\n");
    ASSERT_NE(ide_.GetItemOperations().OpenFile(Path("crossing/main.c")), nullptr);
    EXPECT_EQ(ide_.ActiveSolutionProjects(), std::vector<Project *>{&GetProject(1)});
    // A selection outranks the project of the active document, which still belongs to Crossing.
    ide_.SelectProjects({&GetProject(3)});
    EXPECT_EQ(ide_.ActiveSolutionProjects(), std::vector<Project *>{&GetProject(3)});
    Project *tools = &GetProject(3);
    // Once the selected project is removed the answer falls back to the active document's project,
    // so callers do not get a pointer to a project that has left the solution.
    ASSERT_TRUE(ide_.GetSolution().Remove(*tools)); // a selection of a removed project counts no more
    EXPECT_EQ(ide_.ActiveSolutionProjects(), std::vector<Project *>{&GetProject(1)});
}

} // namespace
} // namespace velmora::ide::testing
