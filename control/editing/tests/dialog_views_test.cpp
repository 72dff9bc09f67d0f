// The dialogs on real widgets (offscreen), used as a user uses them: the real tree control on a
// real solution, a right button press on a node, the entry picked in the real context menu,
// the dialog filled by key presses and accepted with Return, and the tree updated from the
// files the add-in edited.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "com/bstr.h"
#include "ide/ide.h"
#include "lumbrix/shell/ide_event_forwarder.h"
#include "lumbrix/services/ide_services.h"
#include "lumbrix/protocol/control_connection.h"
#include "lumbrix/protocol/ramulo_events_sink.h"
#include "lumbrix/services/lumbrix_request_worker.h"
#include "ramulo/model/node_labels.h"
#include "ramulo/model/tree_dump.h"
#include "ramulo/shell/ramulo_control.h"
#include "vui/dialog_view.h"
#include "vui/qt_tree_view.h"
#include "vui/qt_ui.h"
#include "vui/queue_pump.h"

namespace velmora::ramulo::editing::testing {
namespace {

class NoAddInBoxes final : public velmora::lumbrix::UserMessages {
  public:
    void ShowError(std::string_view caption, std::string_view text) override {
        ADD_FAILURE() << "the add-in reported " << caption << ": " << text;
    }
};

// What the user does in each modal window as it comes up, in order: a popup menu or a dialog.
class UserActions {
  public:
    UserActions() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(5);
    }
    void OnMenu(std::string entry) { steps_.push_back({true, std::move(entry), {}, {}}); }
    // The dialog with this title, once it is the active modal window.
    void OnDialog(std::string title, std::function<void(velmora::ui::DialogView &)> act) {
        steps_.push_back({false, std::move(title), std::move(act), {}});
    }
    // A message box: the button with this text is clicked.
    void OnMessageBox(std::string button) { steps_.push_back({false, std::move(button), {}, {}, true}); }
    bool Done() const { return steps_.empty(); }
    std::vector<std::string> menus; // every menu's entries, "|" separated

  private:
    struct Step {
        bool menu;
        std::string entry;
        std::function<void(velmora::ui::DialogView &)> act;
        std::string unused;
        bool messageBox = false;
    };
    void Poll() {
        // A window the steps do not expect would block the test in its modal loop: it is
        // reported and closed.
        if (++polls_ > 600) {
            polls_ = 0;
            QWidget *stuck = QApplication::activePopupWidget();
            if (!stuck) stuck = QApplication::activeModalWidget();
            if (stuck) {
                ADD_FAILURE() << "unexpected window \"" << stuck->windowTitle().toStdString()
                              << "\" while waiting for "
                              << (steps_.empty() ? std::string("nothing") : steps_.front().entry);
                stuck->close();
                if (auto *dialog = qobject_cast<QDialog *>(stuck)) dialog->reject();
            }
        }
        if (steps_.empty()) return;
        if (steps_.front().menu) {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu) return;
            std::string entries;
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                entries += (action->isSeparator() ? "-" : action->text().toStdString()) + "|";
                if (action->text().toStdString() == steps_.front().entry) chosen = action;
            }
            menus.push_back(entries);
            steps_.pop_front();
            polls_ = 0;
            if (chosen) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            return;
        }
        if (steps_.front().messageBox) {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box == lastBox_) return;
            lastBox_ = box;
            const std::string button = steps_.front().entry;
            steps_.pop_front();
            for (QAbstractButton *each : box->buttons())
                if (each->text().remove('&').toStdString() == button) QTest::mouseClick(each, Qt::LeftButton);
            return;
        }
        auto *dialog = dynamic_cast<velmora::ui::DialogView *>(QApplication::activeModalWidget());
        if (!dialog || dialog == last_ || dialog->windowTitle().toStdString() != steps_.front().entry) return;
        last_ = dialog;
        polls_ = 0;
        auto act = std::move(steps_.front().act);
        steps_.pop_front();
        act(*dialog);
    }
    QTimer timer_;
    int polls_ = 0;
    std::deque<Step> steps_;
    QPointer<velmora::ui::DialogView> last_; // null once that dialog is gone
    QPointer<QMessageBox> lastBox_;
};

class DialogViews : public ::testing::Test {
  protected:
    void SetUp() override {
        ide.GetSolution().Create(Path("demo.vmsln"));
        QDir().mkpath(QString::fromStdString(Path("App")));
        velmora::ide::Project &project = ide.GetSolution().AddNewProject("App", Path("App/App.vmproj"));
        ide.SelectProjects({&project});
        ASSERT_TRUE(
            connection.Connect(static_cast<velmora::ramulo::IRamuloCtrl *>(control), *sink.Get()).IsOk());
        forwarder.Subscribe(ide.GetEvents());
        forwarder.SetControl(control);
        host.resize(500, 700);
        host.show();
        ASSERT_EQ(control->InPlaceActivate({&host, &qtUi}), velmora::com::S_OK);
        control->SetExtent(500, 700);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Tree().Root() != kNoNode; }, 5000))
            << "the posted build ran";
    }
    void TearDown() override {
        forwarder.SetControl(nullptr);
        forwarder.Unsubscribe();
        connection.Disconnect();
        control->Release();
    }

    std::string Path(const std::string &name) const {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }
    StateTree &Tree() { return *control->Tree(); }
    velmora::ui::QtTreeView &View() { return dynamic_cast<velmora::ui::QtTreeView &>(Tree().View()); }
    Node Find(std::string_view label) {
        std::vector<Node> stack{Tree().Root()};
        while (!stack.empty()) {
            Node at = stack.back();
            stack.pop_back();
            if (at == kNoNode) continue;
            if (Tree().Label(at) == label) return at;
            stack.push_back(Tree().NextSibling(at));
            stack.push_back(Tree().FirstChild(at));
        }
        return kNoNode;
    }
    // A right button press on a node's label in the tree widget.
    void RightPress(std::string_view label) {
        const Node node = Find(label);
        ASSERT_NE(node, kNoNode) << label << " in\n" << DumpTree(Tree());
        for (Node up = Tree().Parent(node); up != kNoNode; up = Tree().Parent(up))
            Tree().Expand(up);
        QApplication::processEvents();
        QRect rect = View().ItemRect(node);
        QTest::mousePress(View().Widget()->viewport(), Qt::RightButton, {}, rect.center() + QPoint(10, 0));
    }
    // Types into a field of the dialog, then presses Return.
    static void TypeAndAccept(velmora::ui::DialogView &dialog, int field, const QString &text) {
        QWidget *target = dialog.FieldWidget(field);
        if (auto *combo = qobject_cast<QComboBox *>(target)) target = combo->lineEdit();
        QTest::keyClicks(target, text);
        QTest::keyClick(target, Qt::Key_Return);
    }

    QTemporaryDir folder;
    velmora::ide::Ide ide;
    NoAddInBoxes addInBoxes;
    velmora::lumbrix::IdeServices services{ide, addInBoxes};
    velmora::lumbrix::LumbrixRequestWorker worker{services};
    shell::RamuloControl *control = shell::RamuloControl::Create();
    velmora::com::ComPtr<velmora::lumbrix::RamuloEventsSink> sink =
        velmora::lumbrix::RamuloEventsSink::Create(worker);
    velmora::lumbrix::ControlConnection connection;
    velmora::lumbrix::IdeEventForwarder forwarder;
    QWidget host;
    velmora::ui::QtUi qtUi{&host, [](const std::string &) { return false; }};
    velmora::ui::QueuePump pump;
    UserActions user;
};

TEST_F(DialogViews, NewApplicationStateAndHandlerByMenuAndKeys) {
    // New Application on the project: the name typed, the proposed function names followed it.
    user.OnMenu("New Application");
    user.OnDialog("Add a New Application", [](velmora::ui::DialogView &dialog) {
        EXPECT_FALSE(dialog.OkButton()->isEnabled()) << "no name yet";
        QTest::keyClicks(dialog.FieldWidget(417), "Lamp");
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        EXPECT_EQ(qobject_cast<QLineEdit *>(dialog.FieldWidget(1004))->text(), "LampEntry");
        QTest::keyClick(dialog.FieldWidget(417), Qt::Key_Return);
    });
    RightPress("App application(s)");
    ASSERT_TRUE(user.Done());
    ASSERT_NE(Find("Lamp"), kNoNode) << DumpTree(Tree());

    // New State on the application: the first state is its default.
    user.OnMenu("New State");
    user.OnDialog("Add a New State",
                  [](velmora::ui::DialogView &dialog) { TypeAndAccept(dialog, 417, "Idle"); });
    RightPress("Lamp");
    ASSERT_TRUE(user.Done());
    EXPECT_NE(Find("Idle  (default)"), kNoNode) << DumpTree(Tree());

    // Add Event Handler with no list file: the Create Event ID List File dialog comes up over
    // the handler dialog; once it is closed the event is typed into the handler dialog's list.
    user.OnMenu("Add Event Handler");
    user.OnDialog("Create Event ID List File", [](velmora::ui::DialogView &create) {
        auto *name = qobject_cast<QLineEdit *>(create.FieldWidget(1003));
        EXPECT_EQ(name->text(), "EventId.h");
        EXPECT_TRUE(create.OkButton()->isEnabled());
        // Emptied, the box holds ".h" and OK is disabled; a typed name goes before ".h".
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        EXPECT_EQ(name->text(), ".h");
        EXPECT_FALSE(create.OkButton()->isEnabled());
        QTest::keyClicks(name, "Events");
        EXPECT_EQ(name->text(), "Events.h");
        EXPECT_EQ(name->cursorPosition(), 6);
        QTest::keyClick(name, Qt::Key_Return);
    });
    user.OnDialog("Add Event Handler", [](velmora::ui::DialogView &handler) {
        EXPECT_FALSE(handler.OkButton()->isEnabled());
        TypeAndAccept(handler, 461, "EvGo");
    });
    RightPress("Idle  (default)");
    ASSERT_TRUE(user.Done());
    const Node handler = Find("EvGo");
    ASSERT_NE(handler, kNoNode) << DumpTree(Tree());
    EXPECT_EQ(Tree().Label(Tree().NextSibling(Tree().FirstChild(handler))),
              "Action:  OnIdleEvGo(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("App/Events.h"))));

    // Edit Event Handler on the handler: the event renamed by keys.
    user.OnMenu("Edit Event Handler");
    user.OnDialog("Edit Event Handler", [](velmora::ui::DialogView &dialog) {
        auto *edit = qobject_cast<QComboBox *>(dialog.FieldWidget(461))->lineEdit();
        edit->selectAll();
        TypeAndAccept(dialog, 461, "EvStop");
    });
    RightPress("EvGo");
    ASSERT_TRUE(user.Done());
    EXPECT_NE(Find("EvStop"), kNoNode) << DumpTree(Tree());
}

TEST_F(DialogViews, DeletingADefaultForcesTheSetDefaultStateDialog) {
    for (const char *name : {"Lamp"}) {
        user.OnMenu("New Application");
        user.OnDialog("Add a New Application",
                      [name](velmora::ui::DialogView &dialog) { TypeAndAccept(dialog, 417, name); });
        RightPress("App application(s)");
    }
    for (const char *name : {"Idle", "Busy"}) {
        user.OnMenu("New State");
        user.OnDialog("Add a New State",
                      [name](velmora::ui::DialogView &dialog) { TypeAndAccept(dialog, 417, name); });
        RightPress("Lamp");
    }
    ASSERT_TRUE(user.Done());
    user.OnMenu("Delete State");
    user.OnMessageBox("OK");
    user.OnDialog("Set Default State", [](velmora::ui::DialogView &dialog) {
        EXPECT_FALSE(dialog.CancelButton()->isVisible()) << "no Cancel";
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible()) << "Escape does not close it";
        auto *states = qobject_cast<QComboBox *>(dialog.FieldWidget(420));
        ASSERT_EQ(states->count(), 1);
        states->setFocus();
        QTest::keyClick(states, Qt::Key_Down);
        QTest::keyClick(states, Qt::Key_Return);
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    RightPress("Idle  (default)");
    ASSERT_TRUE(user.Done());
    EXPECT_EQ(Find("Idle"), kNoNode);
    EXPECT_NE(Find("Busy  (default)"), kNoNode) << DumpTree(Tree());
}

} // namespace
} // namespace velmora::ramulo::editing::testing
