// Solution and project files: reading, writing back, broken files, a solution made from a
// folder of sources.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ide/file_error.h"
#include "solution_fixture.h"
#include "velmora/testing/file_size_limit.h"

namespace velmora::ide::testing {
namespace {

// Every file of a project as "folder/.../name" paths with their FileNames(1).
void listItems(ProjectItems &items, const std::string &prefix, std::vector<std::string> &out) {
    for (int i = 1; i <= items.count(); ++i) {
        ProjectItem &item = *items.item(i);
        if (item.kind() == ProjectItem::Kind::Folder) {
            out.push_back(prefix + "[" + item.fileNames(1) + "]");
            listItems(item.projectItems(), prefix + item.name() + "/", out);
        } else {
            out.push_back(prefix + item.fileNames(1));
        }
    }
}

std::vector<std::string> itemsOf(Project &project) {
    std::vector<std::string> out;
    listItems(project.projectItems(), "", out);
    return out;
}

using SolutionFileTest = SolutionFixture;

TEST_F(SolutionFileTest, OpeningReadsProjectsFoldersAndTheStartupProject) {
    openDemo();
    Solution &solution = ide_.solution();
    EXPECT_EQ(solution.fullName(), path("demo.vmsln"));
    ASSERT_EQ(solution.projects().count(), 3);
    EXPECT_EQ(project(1).name(), "Crossing");
    EXPECT_EQ(project(1).fullName(), path("crossing/crossing.vmproj"));
    EXPECT_EQ(project(1).uniqueName(), "crossing/crossing.vmproj");
    EXPECT_EQ(project(2).name(), "Docs");
    EXPECT_TRUE(project(2).isSolutionFolder());
    EXPECT_EQ(project(2).fullName(), "");
    EXPECT_EQ(project(2).object(), nullptr);
    EXPECT_EQ(project(3).name(), "Tools");
    EXPECT_EQ(project(3).projectItems().count(), 0);
    EXPECT_EQ(solution.solutionBuild().startupProjects(),
              std::vector<std::string>{"crossing/crossing.vmproj"});

    const std::string dir = path("crossing");
    EXPECT_EQ(itemsOf(project(1)),
              (std::vector<std::string>{dir + "/main.c", "[Source Files]",
                                        "Source Files/" + dir + "/src/Lamp.c", "Source Files/[Headers]",
                                        "Source Files/Headers/" + dir + "/src/Lamp.h", dir + "/notes.txt"}));
    EXPECT_EQ(project(1).object()->projectDirectory(), dir);
}

TEST_F(SolutionFileTest, WritingBackKeepsEverythingAndTheFilesLineEnds) {
    openDemo();
    Solution &solution = ide_.solution();
    ASSERT_TRUE(solution.saveAs(path("copy.vmsln")));
    EXPECT_EQ(
        readFile(path("copy.vmsln")),
        "# Velmora solution\r\nvelmora solution 1\r\nproject crossing/crossing.vmproj\r\nfolder Docs\r\n"
        "project tools/tools.vmproj\r\nstartup crossing/crossing.vmproj\r\n");
    ASSERT_TRUE(project(1).save());
    EXPECT_EQ(
        readFile(project(1).fullName()),
        "# Velmora project\nvelmora project 1\nname Crossing\nfile main.c\nfolder Source Files\n"
        "    file src/Lamp.c\n    folder Headers\n        file src/Lamp.h\n    end\nend\nfile notes.txt\n");

    // The copy reads back to the same solution.
    const std::vector<std::string> before = itemsOf(project(1));
    Ide other;
    other.solution().open(path("copy.vmsln"));
    ASSERT_EQ(other.solution().projects().count(), 3);
    EXPECT_EQ(itemsOf(*other.solution().projects().item(1)), before);
    EXPECT_EQ(other.solution().projects().item(2)->name(), "Docs");
    EXPECT_EQ(other.solution().solutionBuild().startupProjects(),
              std::vector<std::string>{"crossing/crossing.vmproj"});
}

TEST_F(SolutionFileTest, TheProgramAProjectNamesIsReadAndKeptWhenTheFileIsWrittenAgain) {
    std::filesystem::create_directories(path("lamp"));
    writeFile("lamp/lamp.vmproj", "velmora project 1\nname Lamp\nprogram ../build/lamp\nfile main.c\n");
    writeFile("lamp.vmsln", "velmora solution 1\nproject lamp/lamp.vmproj\n");
    ide_.solution().open(path("lamp.vmsln"));
    Project &lamp = project(1);
    EXPECT_EQ(lamp.program(), "../build/lamp");
    EXPECT_EQ(lamp.programPath(), path("build/lamp"));
    ASSERT_NE(lamp.object()->addFile(path("lamp/Lamp.c")), nullptr);
    EXPECT_EQ(
        readFile(path("lamp/lamp.vmproj")),
        "# Velmora project\nvelmora project 1\nname Lamp\nprogram ../build/lamp\nfile main.c\nfile Lamp.c\n");
}

TEST_F(SolutionFileTest, NamesStartingWithAZeroWidthNoBreakSpaceAreWrittenBack) {
    // U+FEFF at the start of a value is a character of the name, not a byte order mark.
    const std::string odd = "\xEF\xBB\xBF"
                            "odd.c";
    writeFile("odd.vmproj",
              QByteArray::fromStdString("velmora project 1\nname \xEF\xBB\xBFOdd\nfile " + odd + "\n"));
    writeFile("odd.vmsln", "velmora solution 1\nproject odd.vmproj\nfolder \xEF\xBB\xBF"
                           "Docs\n");
    ide_.solution().open(path("odd.vmsln"));
    ASSERT_EQ(ide_.solution().projects().count(), 2);
    ASSERT_TRUE(project(1).save());
    ASSERT_TRUE(ide_.solution().saveAs(path("copy.vmsln")));

    Ide other;
    other.solution().open(path("copy.vmsln"));
    ASSERT_EQ(other.solution().projects().count(), 2);
    Project &reread = *other.solution().projects().item(1);
    EXPECT_EQ(reread.name(), "\xEF\xBB\xBFOdd");
    const std::string folder = path("odd.vmproj").substr(0, path("odd.vmproj").rfind('/') + 1);
    EXPECT_EQ(itemsOf(reread), std::vector<std::string>{folder + odd});
    EXPECT_EQ(other.solution().projects().item(2)->name(), "\xEF\xBB\xBF"
                                                           "Docs");
}

TEST_F(SolutionFileTest, BrokenFilesNameTheFileAndLineAndChangeNothing) {
    struct Case {
        const char *what;
        const char *solution;
        const char *project; // crossing/crossing.vmproj
        const char *faultyFile;
        int line;
        const char *message;
    } cases[] = {
        {"not a solution", "velmora project 1\n", "velmora project 1\nname A\n", "bad.vmsln", 1,
         "not a solution file"},
        {"empty solution file", "", "velmora project 1\nname A\n", "bad.vmsln", 1, "not a solution file"},
        {"unknown keyword", "velmora solution 1\n\nprojct x.vmproj\n", "", "bad.vmsln", 3,
         "unknown keyword \"projct\""},
        {"keyword without value", "velmora solution 1\nproject\n", "", "bad.vmsln", 2, "needs a value"},
        {"missing project file", "velmora solution 1\nproject gone/gone.vmproj\n", "", "bad.vmsln", 2,
         "does not exist"},
        {"project twice",
         "velmora solution 1\nproject crossing/crossing.vmproj\nproject "
         "./crossing/../crossing/crossing.vmproj\n",
         "velmora project 1\nname A\n", "bad.vmsln", 3, "listed twice (first on line 2)"},
        {"two start-up projects",
         "velmora solution 1\nproject crossing/crossing.vmproj\nstartup crossing/crossing.vmproj\nstartup "
         "crossing/crossing.vmproj\n",
         "velmora project 1\nname A\n", "bad.vmsln", 4, "a second start-up project"},
        {"start-up project not listed", "velmora solution 1\nstartup other.vmproj\n", "", "bad.vmsln", 2,
         "not a project of the solution"},
        {"project header", "velmora solution 1\nproject crossing/crossing.vmproj\n", "name A\n",
         "crossing/crossing.vmproj", 1, "not a project file"},
        {"project without name", "velmora solution 1\nproject crossing/crossing.vmproj\n",
         "velmora project 1\nfile a.c\n", "crossing/crossing.vmproj", 0, "no \"name\""},
        {"folder without end", "velmora solution 1\nproject crossing/crossing.vmproj\n",
         "velmora project 1\nname A\nfolder Src\n  file a.c\n", "crossing/crossing.vmproj", 3,
         "folder \"Src\" has no \"end\""},
        {"end without folder", "velmora solution 1\nproject crossing/crossing.vmproj\n",
         "velmora project 1\nname A\nfile a.c\nend\n", "crossing/crossing.vmproj", 4,
         "\"end\" without a folder"},
        {"file twice", "velmora solution 1\nproject crossing/crossing.vmproj\n",
         "velmora project 1\nname A\r\nfile a.c\r\nfolder F\r\nfile ./a.c\r\nend\r\n",
         "crossing/crossing.vmproj", 5, "listed twice (first on line 3)"},
        {"second name", "velmora solution 1\nproject crossing/crossing.vmproj\n",
         "velmora project 1\nname A\nname B\n", "crossing/crossing.vmproj", 3, "a second project name"},
        {"second program", "velmora solution 1\nproject crossing/crossing.vmproj\n",
         "velmora project 1\nname A\nprogram a\nprogram b\n", "crossing/crossing.vmproj", 4,
         "a second \"program\" line (the first is on line 3)"},
        {"arguments without program", "velmora solution 1\nproject crossing/crossing.vmproj\n",
         "velmora project 1\nname A\narguments -v\n", "crossing/crossing.vmproj", 3, "without a \"program\""},
        {"program without value", "velmora solution 1\nproject crossing/crossing.vmproj\n",
         "velmora project 1\nname A\nprogram\n", "crossing/crossing.vmproj", 3, "needs a value"},
    };
    openDemo();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray crossing = readFile(path("crossing/crossing.vmproj"));
        writeFile("bad.vmsln", c.solution);
        if (*c.project) writeFile("crossing/crossing.vmproj", c.project);
        const QByteArray solutionBefore = readFile(path("bad.vmsln"));
        const QByteArray projectBefore = readFile(path("crossing/crossing.vmproj"));
        try {
            ide_.solution().open(path("bad.vmsln"));
            ADD_FAILURE() << "opened";
        } catch (const FileError &error) {
            EXPECT_EQ(error.file(), path(c.faultyFile));
            EXPECT_EQ(error.line(), c.line);
            EXPECT_NE(error.message().find(c.message), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(path(c.faultyFile)), std::string::npos);
        }
        // Nothing was overwritten, and the open solution stays open as it was.
        EXPECT_EQ(readFile(path("bad.vmsln")), solutionBefore);
        EXPECT_EQ(readFile(path("crossing/crossing.vmproj")), projectBefore);
        EXPECT_EQ(ide_.solution().fullName(), path("demo.vmsln"));
        EXPECT_EQ(ide_.solution().projects().count(), 3);
        writeFile("crossing/crossing.vmproj", crossing);
    }
}

TEST_F(SolutionFileTest, AnUnreadableSolutionNamesTheFile) {
    try {
        ide_.solution().open(path("none.vmsln"));
        FAIL() << "opened";
    } catch (const FileError &error) {
        EXPECT_EQ(error.file(), path("none.vmsln"));
        EXPECT_EQ(error.line(), 0);
    }
    EXPECT_FALSE(ide_.solution().isOpen());
}

// A solution may come from anywhere: one that names a device, a pipe or a huge file as its
// project, or is one itself, is refused unread instead of reading until memory runs out or
// waiting for ever.
TEST_F(SolutionFileTest, DevicesPipesAndHugeFilesAreRefusedUnread) {
    ASSERT_EQ(::mkfifo(path("pipe.vmproj").c_str(), 0600), 0);
    QFile huge(QString::fromStdString(path("huge.vmproj")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64{65} << 20)); // sparse: no disk used
    huge.close();
    const struct {
        std::string named; // by the solution; opened itself when the solution is empty
        std::string solution;
        std::string reason;
    } cases[] = {
        {"/dev/zero", "", "is not a regular file"},
        {"/dev/urandom", "", "is not a regular file"},
        {path("pipe.vmproj"), "", "is not a regular file"},
        {"/dev/zero", "velmora solution 1\nproject /dev/zero\n", "is not a regular file"},
        {path("pipe.vmproj"), "velmora solution 1\nproject pipe.vmproj\n", "is not a regular file"},
        {path("huge.vmproj"), "velmora solution 1\nproject huge.vmproj\n", "is larger than 64 MiB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.named + " " + c.solution);
        const std::string opened =
            c.solution.empty() ? c.named : writeFile("named.vmsln", c.solution.c_str());
        try {
            ide_.solution().open(opened);
            ADD_FAILURE() << "opened";
        } catch (const FileError &error) {
            EXPECT_EQ(error.file(), c.named);
            EXPECT_EQ(error.message(), "cannot be read: " + c.reason);
        }
        EXPECT_FALSE(ide_.solution().isOpen());
        EXPECT_EQ(ide_.itemOperations().openFile(c.named), nullptr); // nor as a document
    }
}

// The solution file is written again when a project is added: a disk that fails the write keeps
// the file as it was, and the project out.
TEST_F(SolutionFileTest, AddingAProjectOnAFullDiskKeepsTheSolutionFile) {
    openDemo();
    QDir(folder_.path()).mkpath("extra");
    writeFile("extra/extra.vmproj", "velmora project 1\nname Extra\n");
    const QByteArray before = readFile(path("demo.vmsln"));
    try {
        const velmora::testing::FileSizeLimit limit(16);
        ide_.solution().addFromFile(path("extra/extra.vmproj"));
        ADD_FAILURE() << "added";
    } catch (const FileError &error) {
        EXPECT_EQ(error.file(), path("demo.vmsln"));
        EXPECT_EQ(error.message(), "cannot be written: File too large");
    }
    EXPECT_EQ(readFile(path("demo.vmsln")), before);
    EXPECT_EQ(ide_.solution().projects().count(), 3);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"demo.vmsln"});
}

TEST_F(SolutionFileTest, ASolutionIsMadeFromAFolderOfSources) {
    QDir top(folder_.path());
    for (const char *dir : {"src/deep", "empty", ".git", "build", "docs"})
        top.mkpath(dir);
    for (const char *file :
         {"main.c", "Player.H", "readme.txt", "src/b.cpp", "src/a.hpp", "src/deep/x.cc", ".git/hook.c",
          "build/CMakeCache.txt", "build/CompilerId.c", "docs/guide.md", "src/evil\nfile x.c"}) {
        writeFile(file, "x\n");
    }
    ide_.solution().createFromSourceFolder(folder_.path().toStdString(), "demo");
    Solution &solution = ide_.solution();
    EXPECT_EQ(solution.fullName(), path("demo.vmsln"));
    ASSERT_EQ(solution.projects().count(), 1);
    Project &made = project(1);
    EXPECT_EQ(made.name(), "demo");
    EXPECT_EQ(made.fullName(), path("demo.vmproj"));
    EXPECT_EQ(solution.solutionBuild().startupProjects(), std::vector<std::string>{"demo.vmproj"});
    EXPECT_EQ(itemsOf(made), (std::vector<std::string>{path("Player.H"), path("main.c"), "[src]",
                                                       "src/" + path("src/a.hpp"), "src/" + path("src/b.cpp"),
                                                       "src/[deep]", "src/deep/" + path("src/deep/x.cc")}));
    EXPECT_EQ(readFile(path("demo.vmproj")),
              "# Velmora project\nvelmora project 1\nname demo\nfile Player.H\nfile main.c\nfolder src\n"
              "    file src/a.hpp\n    file src/b.cpp\n    folder deep\n        file src/deep/x.cc\n    "
              "end\nend\n");

    // A second time, both files exist: nothing is overwritten.
    ide_.solution().close();
    writeFile("other.vmsln", "keep\n");
    const QByteArray project = readFile(path("demo.vmproj"));
    EXPECT_THROW(ide_.solution().createFromSourceFolder(folder_.path().toStdString(), "demo"), FileError);
    EXPECT_THROW(ide_.solution().createFromSourceFolder(folder_.path().toStdString(), "other"), FileError);
    EXPECT_THROW(ide_.solution().createFromSourceFolder(path("main.c"), "x"), FileError);
    EXPECT_EQ(readFile(path("demo.vmproj")), project);
    EXPECT_EQ(readFile(path("other.vmsln")), "keep\n");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("other.vmproj"))));
    EXPECT_FALSE(ide_.solution().isOpen());
}

TEST_F(SolutionFileTest, CreatingASolutionRefusesAnExistingFile) {
    writeFile("taken.vmsln", "mine\n");
    EXPECT_THROW(ide_.solution().create(path("taken.vmsln")), FileError);
    EXPECT_EQ(readFile(path("taken.vmsln")), "mine\n");
    ide_.solution().create(path("new.vmsln"));
    EXPECT_EQ(ide_.solution().projects().count(), 0);
    EXPECT_EQ(readFile(path("new.vmsln")), "# Velmora solution\nvelmora solution 1\n");
}

} // namespace
} // namespace velmora::ide::testing
