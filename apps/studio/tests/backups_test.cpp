// Unsaved work survives a killed Studio: a Studio (this program started with --killed-session)
// types into a document, backs it up and is killed; the next start offers the changes back.
#include <QDir>
#include <QProcess>
#include <QTest>
#include <cstdio>

#include "ide/ide.h"
#include "studio/code_editor.h"
#include "studio/document_backups.h"
#include "studio/editor_tabs.h"
#include "studio_test_support.h"

// The killed Studio: opens the solution, types the text into the file, waits until its backup is
// on disk, says so on standard output and waits to be killed.
int RunKilledSession(int argc, char **argv) {
    using namespace velmora::studio;
    if (argc != 5) return 2;
    StudioOptions options;
    options.open = argv[2];
    options.backupIntervalMs = 20;
    StudioWindow window(options);
    window.show();
    window.Start();
    // The tree's first load (which saves what is modified then) comes before the user types.
    if (!QTest::qWaitFor(
            [&] {
                QTreeView *tree = velmora::studio::testing::StateTree(window);
                return tree && tree->model() && tree->model()->rowCount() > 0;
            },
            20000))
        return 5;
    CodeEditor *editor = window.OpenFile(argv[3]);
    if (!editor) return 3;
    QTest::keyClicks(editor, argv[4]);
    const QString session = QString::fromStdString(window.Backups().SessionFolder());
    if (!QTest::qWaitFor([&] { return !QDir(session).isEmpty(); }, 20000)) return 4;
    std::printf("backed up\n");
    std::fflush(stdout);
    for (;;)
        QTest::qWait(1000);
}

namespace velmora::studio::testing {
namespace {

using BackupTest = StudioTest;

// Starts the Studio that gets killed once it has backed up the text typed into the file.
void KilledStudioTyped(const std::string &solution, const std::string &file, const std::string &text) {
    QProcess killed;
    killed.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    killed.start(QCoreApplication::applicationFilePath(),
                 {"--killed-session", QString::fromStdString(solution), QString::fromStdString(file),
                  QString::fromStdString(text)});
    ASSERT_TRUE(killed.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return killed.canReadLine() || killed.state() == QProcess::NotRunning; }, 60000));
    ASSERT_EQ(killed.readLine().trimmed(), "backed up") << "exit code " << killed.exitCode();
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished());
}

TEST_F(BackupTest, AKilledStudiosChangesAreOfferedBackOnTheNextStart) {
    KilledStudioTyped(example.solutionFile, Path("Crossing.h"), "/* kept */");
    const std::string onDisk = ReadFile("Crossing.h");
    ASSERT_EQ(onDisk.find("/* kept */"), std::string::npos) << "nothing was saved";

    auto takeBack = AnswerNextMessageBox(QMessageBox::Yes);
    StudioWindow &window = StartStudio();
    ASSERT_TRUE(takeBack->answered);
    EXPECT_TRUE(takeBack->text.contains(QString::fromStdString(Path("Crossing.h"))))
        << takeBack->text.toStdString();
    ide::Document *document = window.GetIde().GetDocuments().Find(Path("Crossing.h"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Text(), "/* kept */" + onDisk);
    EXPECT_FALSE(document->Saved());
    EXPECT_EQ(window.Editors().tabText(window.Editors().currentIndex()), "Crossing.h*");
    EXPECT_TRUE(window.Backups().Abandoned().empty()) << "offered once";
    auto drop = AnswerNextMessageBox(QMessageBox::No);
    EXPECT_TRUE(CloseStudio());
    EXPECT_TRUE(drop->answered) << "the taken back changes are unsaved work like any other";
}

TEST_F(BackupTest, DeclinedBackupsAreNotOfferedAgainAndACleanExitLeavesNone) {
    KilledStudioTyped(example.solutionFile, Path("main.c"), "lost");
    auto decline = AnswerNextMessageBox(QMessageBox::No);
    StudioWindow &window = StartStudio();
    ASSERT_TRUE(decline->answered);
    EXPECT_EQ(window.GetIde().GetDocuments().Find(Path("main.c")), nullptr);
    EXPECT_TRUE(window.Backups().Abandoned().empty());

    CodeEditor *editor = window.OpenFile(Path("main.c"));
    QTest::keyClicks(editor, "y");
    ASSERT_TRUE(window.Backups().BackUpNow());
    const QString session = QString::fromStdString(window.Backups().SessionFolder());
    EXPECT_FALSE(QDir(session).isEmpty());
    auto drop = AnswerNextMessageBox(QMessageBox::No);
    ASSERT_TRUE(CloseStudio());
    EXPECT_FALSE(QDir(session).exists()) << "a clean exit keeps no backup";
}

} // namespace
} // namespace velmora::studio::testing
