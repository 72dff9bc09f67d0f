// Project items: adding and removing files and folders, the project file written at once,
// changes that cannot be written, finding projects.

#include <gtest/gtest.h>

#include "ide/file_error.h"
#include "solution_fixture.h"

namespace velmora::ide::testing {
namespace {

using ProjectTest = SolutionFixture;

TEST_F(ProjectTest, AddedFilesAreTakenFromTheProjectFolderAndWrittenAtOnce) {
    openDemo();
    VcProject &crossing = *project(1).object();
    VcFile *added = crossing.addFile("./gen/App.c");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->fullPath(), path("crossing/gen/App.c"));
    EXPECT_EQ(added->name(), "App.c");
    VcFilter *filter = crossing.addFilter("Generated");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(crossing.addFilter("Generated"), nullptr);
    ASSERT_NE(filter->addFile(path("outside.h")), nullptr); // an absolute path outside the folder
    ASSERT_NE(filter->addFilter("Inner"), nullptr);

    const QByteArray written = readFile(project(1).fullName());
    EXPECT_TRUE(written.contains(
        "file gen/App.c\nfolder Generated\n    file ../outside.h\n    folder Inner\n    end\nend\n"))
        << written.toStdString();
    EXPECT_EQ(project(1).findFile(path("outside.h"))->fileNames(1), path("outside.h"));
    EXPECT_EQ(ide_.solution().projectContaining(path("crossing/gen/./App.c")), &project(1));
    EXPECT_EQ(ide_.solution().projectContaining(path("nowhere.c")), nullptr);
}

TEST_F(ProjectTest, TheProgramAProjectRunsIsReadAndWrittenWithItsFile) {
    writeDemo();
    writeFile("crossing/crossing.vmproj",
              "velmora project 1\nprogram ../bin/crossing\nname Crossing\narguments day.txt  -v\n");
    ide_.solution().open(path("demo.vmsln"));
    EXPECT_EQ(project(1).program(), "../bin/crossing");
    EXPECT_EQ(project(1).programPath(), path("bin/crossing"));
    EXPECT_EQ(project(1).arguments(), "day.txt  -v");
    EXPECT_EQ(project(2).program(), "");

    ASSERT_TRUE(project(1).setProgram("/opt/run", ""));
    EXPECT_EQ(readFile(project(1).fullName()),
              "# Velmora project\nvelmora project 1\nname Crossing\nprogram /opt/run\n");
    EXPECT_FALSE(project(1).setProgram("a\nfile b.c", "")); // would add a line of its own
    EXPECT_EQ(project(1).program(), "/opt/run");
    ASSERT_TRUE(project(1).setProgram("", "ignored"));
    EXPECT_EQ(readFile(project(1).fullName()), "# Velmora project\nvelmora project 1\nname Crossing\n");
}

TEST_F(ProjectTest, BadAdditionsAreRefused) {
    openDemo();
    VcProject &crossing = *project(1).object();
    const QByteArray before = readFile(project(1).fullName());
    EXPECT_EQ(crossing.addFile(""), nullptr);
    EXPECT_EQ(crossing.addFile("src"), nullptr);        // a folder
    EXPECT_EQ(crossing.addFile("src/Lamp.h"), nullptr); // in a folder of the project already
    EXPECT_EQ(crossing.addFilter(""), nullptr);
    EXPECT_EQ(readFile(project(1).fullName()), before);
}

// A line break in a name would add lines of its own to the file; blanks at either end would be
// lost on reading.
TEST_F(ProjectTest, NamesThatWouldChangeTheFilesLinesAreRefused) {
    openDemo();
    Project &crossing = project(1);
    const QByteArray projectBefore = readFile(crossing.fullName());
    const QByteArray solutionBefore = readFile(path("demo.vmsln"));
    for (const char *bad : {"A\nfile evil.c", "B\r", " C", "D\t", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(crossing.setName(bad));
        EXPECT_EQ(crossing.object()->addFilter(bad), nullptr);
        EXPECT_EQ(crossing.object()->addFile(bad), nullptr);
        std::string error;
        EXPECT_EQ(ide_.solution().addSolutionFolder(bad, &error), nullptr);
        EXPECT_EQ(error, "a solution folder needs a name without line breaks or blanks at either end");
        EXPECT_THROW(ide_.solution().addNewProject(bad, path("new/new.vmproj")), FileError);
    }
    EXPECT_EQ(crossing.name(), "Crossing");
    EXPECT_EQ(readFile(crossing.fullName()), projectBefore);
    EXPECT_EQ(readFile(path("demo.vmsln")), solutionBefore);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("new"))));
}

TEST_F(ProjectTest, AChangeThatCannotBeWrittenIsNotMade) {
    openDemo();
    Project &crossing = project(1);
    ASSERT_TRUE(QDir(QString::fromStdString(path("crossing"))).removeRecursively()); // nowhere to write
    EXPECT_EQ(crossing.object()->addFile("new.c"), nullptr);
    EXPECT_EQ(crossing.findFile(path("crossing/new.c")), nullptr);
    EXPECT_FALSE(crossing.projectItems().item(1)->remove());
    EXPECT_EQ(crossing.projectItems().count(), 3);
    EXPECT_FALSE(crossing.setName("Other"));
    EXPECT_EQ(crossing.name(), "Crossing");

    ASSERT_TRUE(QDir(folder_.path()).removeRecursively()); // the solution file too
    EXPECT_FALSE(ide_.solution().remove(crossing));
    EXPECT_EQ(ide_.solution().projects().count(), 3);
    std::string error;
    EXPECT_EQ(ide_.solution().addSolutionFolder("X", &error), nullptr);
    EXPECT_EQ(error.rfind(path("demo.vmsln") + ": cannot be written: ", 0), 0u) << error;
    EXPECT_FALSE(ide_.solution().solutionBuild().setStartupProject(nullptr));
    EXPECT_EQ(ide_.solution().solutionBuild().startupProjects().size(), 1u);
    ide_.solution().close();
    EXPECT_EQ(ide_.solution().addSolutionFolder("X", &error), nullptr);
    EXPECT_EQ(error, "no solution is open");
}

TEST_F(ProjectTest, RemovingAnItemLeavesTheFileOnDisk) {
    openDemo();
    writeFile("crossing/main.c", "int main;\n");
    ProjectItem &main = *project(1).projectItems().item(1);
    ASSERT_EQ(main.name(), "main.c");
    ASSERT_TRUE(main.remove());
    EXPECT_EQ(project(1).projectItems().count(), 2);
    EXPECT_EQ(readFile(path("crossing/main.c")), "int main;\n");
    EXPECT_FALSE(readFile(project(1).fullName()).contains("main.c"));
}

TEST_F(ProjectTest, TheStartupProjectFollowsChanges) {
    openDemo();
    SolutionBuild &build = ide_.solution().solutionBuild();
    ASSERT_TRUE(build.setStartupProject(&project(3)));
    EXPECT_EQ(build.startupProjects(), std::vector<std::string>{"tools/tools.vmproj"});
    EXPECT_TRUE(readFile(path("demo.vmsln")).contains("startup tools/tools.vmproj\r\n"));
    EXPECT_FALSE(build.setStartupProject(&project(2))); // a solution folder
    ASSERT_TRUE(ide_.solution().remove(project(3)));
    EXPECT_TRUE(build.startupProjects().empty());
    EXPECT_FALSE(readFile(path("demo.vmsln")).contains("startup"));
}

TEST_F(ProjectTest, AddingProjectsRefusesWhatCannotBeAdded) {
    EXPECT_THROW(ide_.solution().addNewProject("A", path("a.vmproj")), FileError); // no solution open
    openDemo();
    Solution &solution = ide_.solution();
    EXPECT_THROW(solution.addFromFile(path("crossing/crossing.vmproj")), FileError); // listed already
    EXPECT_THROW(solution.addNewProject("", path("b.vmproj")), FileError);
    writeFile("taken.vmproj", "mine\n");
    EXPECT_THROW(solution.addNewProject("T", path("taken.vmproj")), FileError);
    EXPECT_EQ(readFile(path("taken.vmproj")), "mine\n");
    EXPECT_THROW(solution.addFromFile(path("taken.vmproj")), FileError); // broken
    EXPECT_EQ(solution.projects().count(), 3);
}

TEST_F(ProjectTest, TheActiveProjectIsTheSelectedOneOrThatOfTheActiveDocument) {
    openDemo();
    EXPECT_TRUE(ide_.activeSolutionProjects().empty());
    writeFile("crossing/main.c", "x\n");
    ASSERT_NE(ide_.itemOperations().openFile(path("crossing/main.c")), nullptr);
    EXPECT_EQ(ide_.activeSolutionProjects(), std::vector<Project *>{&project(1)});
    ide_.selectProjects({&project(3)});
    EXPECT_EQ(ide_.activeSolutionProjects(), std::vector<Project *>{&project(3)});
    Project *tools = &project(3);
    ASSERT_TRUE(ide_.solution().remove(*tools)); // a selection of a removed project counts no more
    EXPECT_EQ(ide_.activeSolutionProjects(), std::vector<Project *>{&project(1)});
}

} // namespace
} // namespace velmora::ide::testing
