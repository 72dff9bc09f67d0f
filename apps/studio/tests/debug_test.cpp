// Debugging the example device program: Start runs the program the project names, the tree's
// marks follow its states through the device connection (velmora-rapid and the bridge), and
// Stop ends it and clears them.
#include <QFile>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>

#include "ide/ide.h"
#include "studio/debug_session.h"
#include "studio_test_support.h"

namespace velmora::studio::testing {
namespace {

constexpr int kPatience = 20000;

// The device's remote API server on a free port of this machine.
class RapidServer {
  public:
    RapidServer() {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(VELMORA_RAPID, {"--port", "0"});
        if (!process_.waitForStarted() ||
            !QTest::qWaitFor(
                [&] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; },
                kPatience))
            return;
        const QString line = QString::fromUtf8(process_.readLine()).trimmed(); // "... listening on A port N"
        port_ = line.section(' ', -1).toInt();
    }
    ~RapidServer() {
        process_.kill();
        process_.waitForFinished();
    }
    int Port() const { return port_; }

  private:
    QProcess process_;
    int port_ = 0;
};

// The icon of a tree item: a marked state shows the current-state image instead of its own.
qint64 IconOf(QTreeView &tree, const QString &prefix) {
    const QModelIndex index = FindIndex(*tree.model(), prefix);
    return index.isValid() ? index.data(Qt::DecorationRole).value<QIcon>().cacheKey() : -1;
}

using DebugTest = StudioTest;

TEST_F(DebugTest, NoProgramToRunIsReportedAndTheModeStaysDesign) {
    StudioWindow &window = StartStudio();
    auto answer = AnswerNextMessageBox(QMessageBox::Ok);
    EXPECT_FALSE(window.StartDebugging());
    EXPECT_TRUE(answer->text.contains("program")) << answer->text.toStdString();
    EXPECT_EQ(window.GetIde().GetDebugger().CurrentMode(), ide::DebugMode::Design);
}

TEST_F(DebugTest, TheTreeFollowsTheRunningProgramAndStopClearsItsMarks) {
    RapidServer rapid;
    ASSERT_GT(rapid.Port(), 0);
    const std::string events = Path("events.fifo");
    ASSERT_EQ(::mkfifo(events.c_str(), 0600), 0);
    example = velmora::testing::WriteExampleSolution(example.folder, STUDIO_EXAMPLE_SOURCES,
                                                     STUDIO_EXAMPLE_DEVICE, "events.fifo");
    StudioWindow &window = StartStudio();
    QTreeView *tree = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            tree = StateTree(window);
            if (tree) tree->expandAll();
            return tree && FindIndex(*tree->model(), "Yellow").isValid();
        },
        kPatience));
    const qint64 plain = IconOf(*tree, "Yellow");
    ASSERT_EQ(IconOf(*tree, "Green"), plain);

    ASSERT_TRUE(window.ConnectDevice("127.0.0.1", rapid.Port()));
    ASSERT_TRUE(window.StartDebugging());
    EXPECT_EQ(window.GetIde().GetDebugger().CurrentMode(), ide::DebugMode::Run);
    QFile script(QString::fromStdString(events));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Unbuffered)); // the program reads the other end

    script.write("EV_TICK\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return IconOf(*tree, "Green") != plain; }, kPatience))
        << "Green is current; the program said: "
        << window.GetIde().GetWindows().Output().GetOutputWindow()->GetOutputWindowPanes().Item(2)->Text()
        << "\nVelmora: "
        << window.GetIde().GetWindows().Output().GetOutputWindow()->GetOutputWindowPanes().Item(3)->Text();
    script.write("EV_TIMEOUT\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return IconOf(*tree, "Yellow") != plain; }, kPatience))
        << "Yellow follows";
    EXPECT_EQ(IconOf(*tree, "Green"), plain);
    EXPECT_TRUE(window.GetDebugSession().Running());

    window.MenuAction("debug.stop")->trigger();
    EXPECT_FALSE(window.GetDebugSession().Running());
    EXPECT_EQ(window.GetIde().GetDebugger().CurrentMode(), ide::DebugMode::Design);
    EXPECT_EQ(IconOf(*tree, "Yellow"), plain);
    EXPECT_EQ(IconOf(*tree, "Operating"), IconOf(*tree, "Pedestrians")) << "every mark is cleared";
}

} // namespace
} // namespace velmora::studio::testing
