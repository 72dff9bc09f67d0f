// The add-in with the real tree control in its tool window: registered as the installation
// registers it, created by its ProgID, activated in place by the IDE on a host without windows,
// and driven end to end: the initial build through the add-in's requests, a double click that
// opens a file in the IDE, tracking while the debugger runs and the marks cleared when it stops.
#include <QFile>

#include <cstring>

#include "com/class_registry.h"
#include "ide/ide.h"
#include "ramulo/model/tree_dump.h"
#include "ramulo/shell/tree_access.h"
#include "ramulo/tracking/window_layer.h"
#include "shell_fixture.h"
#include "vui/scripted_ui.h"

namespace velmora::lumbrix {
namespace {

class RealControl : public testing::IdeSolutionFixture {
  protected:
    void SetUp() override {
        // The registry, the control site and the shell windows are all set before OnConnection,
        // because that call creates the control by its ProgID and activates it.
        ASSERT_TRUE(registry.Register(VELMORA_RAMULO_LIBRARY).IsOk());
        ide.GetWindows().SetClassRegistry(registry);
        ide.GetWindows().SetControlSite({nullptr, &prompts});
        SetShellUi(&ui);
        // The project is filled before the add-in connects, so its files can reach the tree only
        // through the initial build and not through item notifications.
        demo = &AddProject("Demo");
        for (const char *name : {"Light.h", "Light.cpp", "util.c"}) {
            // The fixtures are copied into the temporary solution folder, so nothing a test does
            // to the files can alter the originals.
            QFile fixture(QString(VELMORA_SCAN_FIXTURES "/demo/") + name);
            ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
            ASSERT_NE(demo->Object()->AddFile(
                          WriteFile(std::string("Demo/") + name, fixture.readAll().toStdString())),
                      nullptr);
        }
        addIn = &ide.GetAddIns().Add("Lumbrix.Connect");
        ASSERT_EQ(connect->OnConnection(&ide, ConnectMode::Startup, addIn, nullptr), com::S_OK);
        ASSERT_TRUE(connect->ToolWindow() && connect->ToolWindow()->InPlaceControl());
        // Asks the live control for its tree interface, which lets the tests read the tree and
        // send it a double click directly.
        connect->ToolWindow()->Object()->QueryInterface(::velmora::ramulo::shell::IRamuloTreeAccess::kIid,
                                                        treeAccess.PutVoid());
        ASSERT_TRUE(treeAccess);
    }
    void TearDown() override {
        // Disconnects first and clears the window pointer second, so the add-in still has its
        // windows while it shuts down and no pointer to the fixture's ui remains afterwards.
        connect->OnDisconnection(DisconnectMode::HostShutdown, nullptr);
        SetShellUi(nullptr);
    }

    ::velmora::ramulo::StateTree &Tree() { return *treeAccess->Tree(); }
    ::velmora::ramulo::Node Find(std::string_view label) {
        // Walks the tree in display order without recursion, a parent before its children, and
        // returns the first node with that label. When labels repeat, the later ones are never
        // reached.
        for (::velmora::ramulo::Node at = Tree().Root(); at != ::velmora::ramulo::kNoNode;) {
            if (Tree().Label(at) == label) return at;
            ::velmora::ramulo::Node next = Tree().FirstChild(at);
            // Runs when a node has no child: it takes the next sibling, or climbs until some
            // ancestor has one. With A holding only A1 and followed by B, the step from A1 finds
            // no sibling, climbs to A and goes on to B. Climbing past the root makes both values
            // kNoNode, which ends the two loops and leads to the failure below.
            while (next == ::velmora::ramulo::kNoNode && at != ::velmora::ramulo::kNoNode) {
                next = Tree().NextSibling(at);
                if (next == ::velmora::ramulo::kNoNode) at = Tree().Parent(at);
            }
            at = next;
        }
        ADD_FAILURE() << "no node " << label;
        return ::velmora::ramulo::kNoNode;
    }
    void SendRecord(std::int32_t state, const char *application) {
        // The state fills bytes 0 to 3 and the name starts at byte 4. At most 67 characters are
        // copied, up to byte 70, so byte 71 keeps its zero and even an overlong name stays
        // terminated.
        char record[72] = {};
        std::memcpy(record, &state, sizeof state);
        std::strncpy(record + 4, application, 67);
        COPYDATASTRUCT copy{1100, sizeof record, record};
        EXPECT_EQ(
            vwin::SendMessage(treeAccess->TreeWindow(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 1);
    }

    com::ClassRegistry registry{folder.filePath("classes.reg").toStdString()};
    ui::ScriptedUi prompts;
    testing::RecordedUi ui;
    com::ComPtr<Connect> connect = Connect::Create();
    ide::AddIn *addIn = nullptr;
    ide::Project *demo = nullptr;
    // Declared last and so destroyed first: the reference to the control is given back before
    // connect and the fixture's IDE go away.
    com::ComPtr<::velmora::ramulo::shell::IRamuloTreeAccess> treeAccess;
};

TEST_F(RealControl, TheToolWindowsControlBuildsItsTreeThroughTheAddIn) {
    EXPECT_EQ(Tree().Root(), ::velmora::ramulo::kNoNode) << "the build is posted";
    // Runs the posted build. Before this the tree has no root, so the tracking test has to pump as
    // well before it can look up a node.
    vwin::PumpMessages();
    const std::string dump = ::velmora::ramulo::DumpTree(Tree());
    EXPECT_NE(dump.find("Solution 'demo': 1 project(s)  [solution]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("    Light  [application has-default]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("      util.c  [file]"), std::string::npos) << dump;

    treeAccess->DoubleClick(Find("Light.h"));
    ASSERT_NE(ide.GetDocuments().Find(Path("Demo/Light.h")), nullptr) << "the add-in opened the header";
    EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(RealControl, TrackingFollowsTheDebuggerMode) {
    vwin::PumpMessages();
    ide.SelectProjects({demo});
    // The same record is sent twice, and only the debugger's mode differs. In design mode the
    // message is still answered with 1, but the image of On does not change; after Go it becomes
    // the current state.
    SendRecord(2, "Light");
    EXPECT_EQ(Tree().Image(Find("On")), ::velmora::ramulo::IMG_STATE) << "design mode: ignored";
    ide.GetDebugger().Go();
    SendRecord(2, "Light");
    EXPECT_EQ(Tree().Image(Find("On")), ::velmora::ramulo::IMG_CURRENT_STATE);
    ide.GetDebugger().Stop();
    // No messages are pumped after Stop, so the marks must already be cleared when it returns.
    EXPECT_EQ(Tree().Image(Find("On")), ::velmora::ramulo::IMG_STATE)
        << "stopping the debugger cleared the marks";
    EXPECT_EQ(Tree().Image(Find("Light")), ::velmora::ramulo::IMG_APPLICATION);
}

} // namespace
} // namespace velmora::lumbrix
