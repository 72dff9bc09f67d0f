// Solution and project files: reading, writing back, broken files, a solution made from a
// folder of sources.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ide/file_error.h"
#include "solution_fixture.h"
#include "vtesting/file_size_limit.h"

namespace velmora::ide::testing {
namespace {

// Every file of a project as "folder/.../name" paths with their FileNames(1).
void ListItems(ProjectItems &items, const std::string &prefix, std::vector<std::string> &out) {
    // Items are numbered from 1, so the loop runs up to and including Count(). Entries keep the
    // order of the project, which the tests compare as it stands.
    for (int i = 1; i <= items.Count(); ++i) {
        ProjectItem &item = *items.Item(i);
        if (item.GetKind() == ProjectItem::Kind::Folder) {
            // A folder gets its own bracketed entry before its children, so an empty folder still
            // shows up. The prefix for the children takes Name() without brackets: "Headers"
            // inside "Source Files" is listed as "Source Files/[Headers]" and its files start with
            // "Source Files/Headers/".
            out.push_back(prefix + "[" + item.FileNames(1) + "]");
            ListItems(item.GetProjectItems(), prefix + item.Name() + "/", out);
        } else {
            // FileNames(1) of a file carries its directory too, so the folder prefix stands in
            // front of a whole path. This shows both where the file sits in the project tree and
            // where it lies on disk.
            out.push_back(prefix + item.FileNames(1));
        }
    }
}

std::vector<std::string> ItemsOf(Project &project) {
    std::vector<std::string> out;
    ListItems(project.GetProjectItems(), "", out);
    return out;
}

using SolutionFileTest = SolutionFixture;

TEST_F(SolutionFileTest, OpeningReadsProjectsFoldersAndTheStartupProject) {
    OpenDemo();
    Solution &solution = ide_.GetSolution();
    EXPECT_EQ(solution.FullName(), Path("demo.vmsln"));
    ASSERT_EQ(solution.GetProjects().Count(), 3);
    EXPECT_EQ(GetProject(1).Name(), "Crossing");
    EXPECT_EQ(GetProject(1).FullName(), Path("crossing/crossing.vmproj"));
    // The unique name is the path relative to the solution file. The start-up project is reported
    // in the same form further down.
    EXPECT_EQ(GetProject(1).UniqueName(), "crossing/crossing.vmproj");
    // A solution folder takes a place among the projects in file order. Docs stands between the
    // two project lines of demo.vmsln, so it is number 2 and Tools moves to 3. It has no file of
    // its own, hence the empty FullName() and the null Object().
    EXPECT_EQ(GetProject(2).Name(), "Docs");
    EXPECT_TRUE(GetProject(2).IsSolutionFolder());
    EXPECT_EQ(GetProject(2).FullName(), "");
    EXPECT_EQ(GetProject(2).Object(), nullptr);
    EXPECT_EQ(GetProject(3).Name(), "Tools");
    EXPECT_EQ(GetProject(3).GetProjectItems().Count(), 0);
    EXPECT_EQ(solution.GetSolutionBuild().StartupProjects(),
              std::vector<std::string>{"crossing/crossing.vmproj"});

    const std::string dir = Path("crossing");
    // The order is that of the project file, not sorted and not folders first: notes.txt comes
    // after the folder because its line follows the folder's "end".
    EXPECT_EQ(ItemsOf(GetProject(1)),
              (std::vector<std::string>{dir + "/main.c", "[Source Files]",
                                        "Source Files/" + dir + "/src/Lamp.c", "Source Files/[Headers]",
                                        "Source Files/Headers/" + dir + "/src/Lamp.h", dir + "/notes.txt"}));
    EXPECT_EQ(GetProject(1).Object()->ProjectDirectory(), dir);
}

TEST_F(SolutionFileTest, WritingBackKeepsEverythingAndTheFilesLineEnds) {
    OpenDemo();
    Solution &solution = ide_.GetSolution();
    // The copy goes beside demo.vmsln, so its relative project paths still lead to the same
    // project files when it is opened below.
    ASSERT_TRUE(solution.SaveAs(Path("copy.vmsln")));
    // What is kept is the entries, their order and the "\r\n" line ends. The demo's own "# the
    // demo" comment, its blank line and the blanks before "folder" give way to the writer's fixed
    // heading and layout.
    EXPECT_EQ(
        ReadFile(Path("copy.vmsln")),
        "# Velmora solution\r\nvelmora solution 1\r\nproject crossing/crossing.vmproj\r\nfolder Docs\r\n"
        "project tools/tools.vmproj\r\nstartup crossing/crossing.vmproj\r\n");
    ASSERT_TRUE(GetProject(1).Save());
    // The project file came with plain "\n" and keeps it, although the solution beside it uses
    // "\r\n". Each folder level indents its content by four blanks.
    EXPECT_EQ(
        ReadFile(GetProject(1).FullName()),
        "# Velmora project\nvelmora project 1\nname Crossing\nfile main.c\nfolder Source Files\n"
        "    file src/Lamp.c\n    folder Headers\n        file src/Lamp.h\n    end\nend\nfile notes.txt\n");

    // The copy reads back to the same solution.
    const std::vector<std::string> before = ItemsOf(GetProject(1));
    // A second Ide has nothing in memory from the first, so all it reports must come from the
    // written files.
    Ide other;
    other.GetSolution().Open(Path("copy.vmsln"));
    ASSERT_EQ(other.GetSolution().GetProjects().Count(), 3);
    EXPECT_EQ(ItemsOf(*other.GetSolution().GetProjects().Item(1)), before);
    EXPECT_EQ(other.GetSolution().GetProjects().Item(2)->Name(), "Docs");
    EXPECT_EQ(other.GetSolution().GetSolutionBuild().StartupProjects(),
              std::vector<std::string>{"crossing/crossing.vmproj"});
}

TEST_F(SolutionFileTest, TheProgramAProjectNamesIsReadAndKeptWhenTheFileIsWrittenAgain) {
    std::filesystem::create_directories(Path("lamp"));
    WriteFile("lamp/lamp.vmproj", "velmora project 1\nname Lamp\nprogram ../build/lamp\nfile main.c\n");
    WriteFile("lamp.vmsln", "velmora solution 1\nproject lamp/lamp.vmproj\n");
    ide_.GetSolution().Open(Path("lamp.vmsln"));
    Project &lamp = GetProject(1);
    EXPECT_EQ(lamp.Program(), "../build/lamp");
    // The program path is resolved against the project's own directory: "lamp" and "../build/lamp"
    // give "build/lamp". No such program exists here, so neither opening the project nor asking
    // for the path may require one.
    EXPECT_EQ(lamp.ProgramPath(), Path("build/lamp"));
    // AddFile writes the project file itself, since the text is compared with no Save() in
    // between. The "program" line read earlier has to survive that rewrite, and the new file goes
    // to the end.
    ASSERT_NE(lamp.Object()->AddFile(Path("lamp/Lamp.c")), nullptr);
    EXPECT_EQ(
        ReadFile(Path("lamp/lamp.vmproj")),
        "# Velmora project\nvelmora project 1\nname Lamp\nprogram ../build/lamp\nfile main.c\nfile Lamp.c\n");
}

TEST_F(SolutionFileTest, NamesStartingWithAZeroWidthNoBreakSpaceAreWrittenBack) {
    // U+FEFF at the start of a value is a character of the name, not a byte order mark.
    const std::string odd = "\xEF\xBB\xBF"
                            "odd.c";
    WriteFile("odd.vmproj",
              QByteArray::fromStdString("velmora project 1\nname \xEF\xBB\xBFOdd\nfile " + odd + "\n"));
    // The literal is split because a hex escape swallows every hex digit after it, and the "D" of
    // "Docs" is one. "Odd" and "odd.c" start with a letter that is no hex digit.
    WriteFile("odd.vmsln", "velmora solution 1\nproject odd.vmproj\nfolder \xEF\xBB\xBF"
                           "Docs\n");
    ide_.GetSolution().Open(Path("odd.vmsln"));
    ASSERT_EQ(ide_.GetSolution().GetProjects().Count(), 2);
    // Both files have to be written before reading back: the project under its old name, the
    // solution as a copy that refers to that same project file.
    ASSERT_TRUE(GetProject(1).Save());
    ASSERT_TRUE(ide_.GetSolution().SaveAs(Path("copy.vmsln")));

    Ide other;
    other.GetSolution().Open(Path("copy.vmsln"));
    ASSERT_EQ(other.GetSolution().GetProjects().Count(), 2);
    Project &reread = *other.GetSolution().GetProjects().Item(1);
    EXPECT_EQ(reread.Name(), "\xEF\xBB\xBFOdd");
    // Cuts the path after its last slash, leaving the test directory with the slash, so the odd
    // file name can be appended byte for byte.
    const std::string folder = Path("odd.vmproj").substr(0, Path("odd.vmproj").rfind('/') + 1);
    EXPECT_EQ(ItemsOf(reread), std::vector<std::string>{folder + odd});
    EXPECT_EQ(other.GetSolution().GetProjects().Item(2)->Name(), "\xEF\xBB\xBF"
                                                                 "Docs");
}

TEST_F(SolutionFileTest, BrokenFilesNameTheFileAndLineAndChangeNothing) {
    struct Case {
        const char *what;
        const char *solution;
        const char *project; // crossing/crossing.vmproj
        // Relative to the test directory. A fault inside a project file is blamed on that file,
        // while a project that is missing or listed twice is blamed on the line of the solution
        // that names it.
        const char *faultyFile;
        // Counted from 1. 0 means that no single line is at fault, as when a project has no "name"
        // at all.
        int line;
        // Only a part of the message, searched for as a substring.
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
    // The demo is opened first so that each failed opening has a good solution to leave alone. The
    // checks at the end of the loop compare with it.
    OpenDemo();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Kept to be put back at the end of the round. Cases with an empty project text rely on
        // finding the demo's valid project here.
        const QByteArray crossing = ReadFile(Path("crossing/crossing.vmproj"));
        WriteFile("bad.vmsln", c.solution);
        if (*c.project) WriteFile("crossing/crossing.vmproj", c.project);
        // Read after the broken texts are written, so the later comparison shows whether opening
        // itself touched the files.
        const QByteArray solutionBefore = ReadFile(Path("bad.vmsln"));
        const QByteArray projectBefore = ReadFile(Path("crossing/crossing.vmproj"));
        try {
            ide_.GetSolution().Open(Path("bad.vmsln"));
            // Records the failure without leaving the test, so the project file is still restored
            // and the remaining cases run.
            ADD_FAILURE() << "opened";
        } catch (const FileError &error) {
            EXPECT_EQ(error.File(), Path(c.faultyFile));
            EXPECT_EQ(error.Line(), c.line);
            EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(Path(c.faultyFile)), std::string::npos);
        }
        // Nothing was overwritten, and the open solution stays open as it was.
        EXPECT_EQ(ReadFile(Path("bad.vmsln")), solutionBefore);
        EXPECT_EQ(ReadFile(Path("crossing/crossing.vmproj")), projectBefore);
        // Projects are read while the demo is still open, so a fault found as late as in a project
        // file must not have replaced anything yet.
        EXPECT_EQ(ide_.GetSolution().FullName(), Path("demo.vmsln"));
        EXPECT_EQ(ide_.GetSolution().GetProjects().Count(), 3);
        WriteFile("crossing/crossing.vmproj", crossing);
    }
}

TEST_F(SolutionFileTest, AnUnreadableSolutionNamesTheFile) {
    try {
        ide_.GetSolution().Open(Path("none.vmsln"));
        FAIL() << "opened";
    } catch (const FileError &error) {
        EXPECT_EQ(error.File(), Path("none.vmsln"));
        // The file could not be read, so there is no line to name.
        EXPECT_EQ(error.Line(), 0);
    }
    EXPECT_FALSE(ide_.GetSolution().IsOpen());
}

// A solution may come from anywhere: one that names a device, a pipe or a huge file as its
// project, or is one itself, is refused unread instead of reading until memory runs out or
// waiting for ever.
TEST_F(SolutionFileTest, DevicesPipesAndHugeFilesAreRefusedUnread) {
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test instead
    // of failing it. The kind of file has to be checked first.
    ASSERT_EQ(::mkfifo(Path("pipe.vmproj").c_str(), 0600), 0);
    QFile huge(QString::fromStdString(Path("huge.vmproj")));
    // 65 MiB is just one step above the limit of 64 MiB named in the expected message.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64{65} << 20)); // sparse: no disk used
    huge.close();
    const struct {
        std::string named; // by the solution; opened itself when the solution is empty
        std::string solution;
        std::string reason;
    } cases[] = {
        {"/dev/zero", "", "is not a regular file"},
        {"/dev/urandom", "", "is not a regular file"},
        {Path("pipe.vmproj"), "", "is not a regular file"},
        {"/dev/zero", "velmora solution 1\nproject /dev/zero\n", "is not a regular file"},
        {Path("pipe.vmproj"), "velmora solution 1\nproject pipe.vmproj\n", "is not a regular file"},
        {Path("huge.vmproj"), "velmora solution 1\nproject huge.vmproj\n", "is larger than 64 MiB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.named + " " + c.solution);
        // With a solution text, the case opens a solution that names the file. Without one, the
        // device or pipe is opened as if it were the solution.
        const std::string opened =
            c.solution.empty() ? c.named : WriteFile("named.vmsln", c.solution.c_str());
        try {
            ide_.GetSolution().Open(opened);
            ADD_FAILURE() << "opened";
        } catch (const FileError &error) {
            // The error names the device, pipe or huge file, also when it was reached through
            // named.vmsln. This differs from a missing project, which is reported against the
            // solution's line.
            EXPECT_EQ(error.File(), c.named);
            EXPECT_EQ(error.Message(), "cannot be read: " + c.reason);
        }
        EXPECT_FALSE(ide_.GetSolution().IsOpen());
        EXPECT_EQ(ide_.GetItemOperations().OpenFile(c.named), nullptr); // nor as a document
    }
}

// The solution file is written again when a project is added: a disk that fails the write keeps
// the file as it was, and the project out.
TEST_F(SolutionFileTest, AddingAProjectOnAFullDiskKeepsTheSolutionFile) {
    OpenDemo();
    QDir(folder_.path()).mkpath("extra");
    WriteFile("extra/extra.vmproj", "velmora project 1\nname Extra\n");
    const QByteArray before = ReadFile(Path("demo.vmsln"));
    try {
        // Files may not grow past 16 bytes, less than the 19 of the heading "# Velmora solution"
        // with its line end, so the write must fail. The limit is local to the try block and ends
        // before the checks.
        const velmora::testing::FileSizeLimit limit(16);
        ide_.GetSolution().AddFromFile(Path("extra/extra.vmproj"));
        ADD_FAILURE() << "added";
    } catch (const FileError &error) {
        EXPECT_EQ(error.File(), Path("demo.vmsln"));
        EXPECT_EQ(error.Message(), "cannot be written: File too large");
    }
    EXPECT_EQ(ReadFile(Path("demo.vmsln")), before);
    // The project must not stay in memory either, or the open solution would differ from its file.
    EXPECT_EQ(ide_.GetSolution().GetProjects().Count(), 3);
    // Only plain files at the top are listed, and the projects lie in subdirectories. A
    // half-written file left beside the solution under a visible name would appear here.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"demo.vmsln"});
}

TEST_F(SolutionFileTest, ASolutionIsMadeFromAFolderOfSources) {
    QDir top(folder_.path());
    for (const char *dir : {"src/deep", "empty", ".git", "build", "docs"})
        top.mkpath(dir);
    // Sources count by extension in either case, so Player.H is taken and readme.txt is not.
    // Nothing from ".git" or "build" is taken, though both hold a ".c" file. The name with a line
    // break is left out too: written as it is, it would put a second "file" line into the project.
    for (const char *file :
         {"main.c", "Player.H", "readme.txt", "src/b.cpp", "src/a.hpp", "src/deep/x.cc", ".git/hook.c",
          "build/CMakeCache.txt", "build/CompilerId.c", "docs/guide.md", "src/evil\nfile x.c"}) {
        WriteFile(file, "x\n");
    }
    ide_.GetSolution().CreateFromSourceFolder(folder_.path().toStdString(), "demo");
    Solution &solution = ide_.GetSolution();
    EXPECT_EQ(solution.FullName(), Path("demo.vmsln"));
    ASSERT_EQ(solution.GetProjects().Count(), 1);
    Project &made = GetProject(1);
    EXPECT_EQ(made.Name(), "demo");
    EXPECT_EQ(made.FullName(), Path("demo.vmproj"));
    EXPECT_EQ(solution.GetSolutionBuild().StartupProjects(), std::vector<std::string>{"demo.vmproj"});
    // Files come before subfolders and are sorted with capitals first. "empty" and "docs" hold no
    // sources and get no folder.
    EXPECT_EQ(ItemsOf(made), (std::vector<std::string>{Path("Player.H"), Path("main.c"), "[src]",
                                                       "src/" + Path("src/a.hpp"), "src/" + Path("src/b.cpp"),
                                                       "src/[deep]", "src/deep/" + Path("src/deep/x.cc")}));
    // Paths are relative to the project file, not to the enclosing folder, so x.cc keeps
    // "src/deep/" even inside the nested folders.
    EXPECT_EQ(ReadFile(Path("demo.vmproj")),
              "# Velmora project\nvelmora project 1\nname demo\nfile Player.H\nfile main.c\nfolder src\n"
              "    file src/a.hpp\n    file src/b.cpp\n    folder deep\n        file src/deep/x.cc\n    "
              "end\nend\n");

    // A second time, both files exist: nothing is overwritten.
    ide_.GetSolution().Close();
    // For "other" only the solution file exists, so the refusal must come before other.vmproj is
    // written; its absence is checked below.
    WriteFile("other.vmsln", "keep\n");
    const QByteArray project = ReadFile(Path("demo.vmproj"));
    EXPECT_THROW(ide_.GetSolution().CreateFromSourceFolder(folder_.path().toStdString(), "demo"), FileError);
    EXPECT_THROW(ide_.GetSolution().CreateFromSourceFolder(folder_.path().toStdString(), "other"), FileError);
    // A file is given where a folder is needed.
    EXPECT_THROW(ide_.GetSolution().CreateFromSourceFolder(Path("main.c"), "x"), FileError);
    EXPECT_EQ(ReadFile(Path("demo.vmproj")), project);
    EXPECT_EQ(ReadFile(Path("other.vmsln")), "keep\n");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("other.vmproj"))));
    EXPECT_FALSE(ide_.GetSolution().IsOpen());
}

TEST_F(SolutionFileTest, CreatingASolutionRefusesAnExistingFile) {
    WriteFile("taken.vmsln", "mine\n");
    EXPECT_THROW(ide_.GetSolution().Create(Path("taken.vmsln")), FileError);
    EXPECT_EQ(ReadFile(Path("taken.vmsln")), "mine\n");
    ide_.GetSolution().Create(Path("new.vmsln"));
    EXPECT_EQ(ide_.GetSolution().GetProjects().Count(), 0);
    // Create() writes the empty solution at once, with no save call needed.
    EXPECT_EQ(ReadFile(Path("new.vmsln")), "# Velmora solution\nvelmora solution 1\n");
}

} // namespace
} // namespace velmora::ide::testing
