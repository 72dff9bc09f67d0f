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
int runKilledSession(int argc, char **argv) {
    using namespace velmora::studio;
    if (argc != 5) return 2;
    StudioOptions options;
    options.open = argv[2];
    options.backupIntervalMs = 20;
    StudioWindow window(options);
    window.show();
    window.start();
    // The tree's first load (which saves what is modified then) comes before the user types.
    if (!QTest::qWaitFor(
            [&] {
                QTreeView *tree = velmora::studio::testing::stateTree(window);
                return tree && tree->model() && tree->model()->rowCount() > 0;
            },
            20000))
        return 5;
    CodeEditor *editor = window.openFile(argv[3]);
    if (!editor) return 3;
    QTest::keyClicks(editor, argv[4]);
    const QString session = QString::fromStdString(window.backups().sessionFolder());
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
void killedStudioTyped(const std::string &solution, const std::string &file, const std::string &text) {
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
    killedStudioTyped(example.solutionFile, path("Crossing.h"), "/* kept */");
    const std::string onDisk = readFile("Crossing.h");
    ASSERT_EQ(onDisk.find("/* kept */"), std::string::npos) << "nothing was saved";

    auto takeBack = answerNextMessageBox(QMessageBox::Yes);
    StudioWindow &window = startStudio();
    ASSERT_TRUE(takeBack->answered);
    EXPECT_TRUE(takeBack->text.contains(QString::fromStdString(path("Crossing.h"))))
        << takeBack->text.toStdString();
    ide::Document *document = window.ide().documents().find(path("Crossing.h"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->text(), "/* kept */" + onDisk);
    EXPECT_FALSE(document->saved());
    EXPECT_EQ(window.editors().tabText(window.editors().currentIndex()), "Crossing.h*");
    EXPECT_TRUE(window.backups().abandoned().empty()) << "offered once";
    auto drop = answerNextMessageBox(QMessageBox::No);
    EXPECT_TRUE(closeStudio());
    EXPECT_TRUE(drop->answered) << "the taken back changes are unsaved work like any other";
}

TEST_F(BackupTest, DeclinedBackupsAreNotOfferedAgainAndACleanExitLeavesNone) {
    killedStudioTyped(example.solutionFile, path("main.c"), "lost");
    auto decline = answerNextMessageBox(QMessageBox::No);
    StudioWindow &window = startStudio();
    ASSERT_TRUE(decline->answered);
    EXPECT_EQ(window.ide().documents().find(path("main.c")), nullptr);
    EXPECT_TRUE(window.backups().abandoned().empty());

    CodeEditor *editor = window.openFile(path("main.c"));
    QTest::keyClicks(editor, "y");
    ASSERT_TRUE(window.backups().backUpNow());
    const QString session = QString::fromStdString(window.backups().sessionFolder());
    EXPECT_FALSE(QDir(session).isEmpty());
    auto drop = answerNextMessageBox(QMessageBox::No);
    ASSERT_TRUE(closeStudio());
    EXPECT_FALSE(QDir(session).exists()) << "a clean exit keeps no backup";
}

} // namespace
} // namespace velmora::studio::testing
