// Working in the tree as a user does: New State from a state's context menu, the dialog typed
// and accepted; the add-in's edit shows in the source's tab, marked unsaved; Save All writes it
// and the saved file's rescan keeps the new state in the tree.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "studio/editor_tabs.h"
#include "studio_test_support.h"

namespace velmora::studio::testing {
namespace {

constexpr int kPatience = 20000;

// Chooses the entry of the next popup menu that comes up, as the keyboard would.
std::shared_ptr<QTimer> ChooseFromNextMenu(const QString &entry) {
    auto look = std::make_shared<QTimer>();
    QObject::connect(look.get(), &QTimer::timeout, [timer = look.get(), entry] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction *action : menu->actions()) {
            if (action->text() != entry) continue;
            timer->stop();
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
    });
    look->start(5);
    return look;
}

// Types the name into the next dialog's first text field and presses its OK.
std::shared_ptr<QTimer> TypeIntoNextDialog(const QString &name) {
    auto look = std::make_shared<QTimer>();
    QObject::connect(look.get(), &QTimer::timeout, [timer = look.get(), name] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QLineEdit *field = dialog ? dialog->findChild<QLineEdit *>() : nullptr;
        QDialogButtonBox *buttons = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
        if (!field || !buttons) return;
        timer->stop();
        field->setFocus();
        QTest::keyClicks(field, name);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    look->start(5);
    return look;
}

using TreeEditingTest = StudioTest;

TEST_F(TreeEditingTest, ANewStateFromTheTreeIsEditedIntoTheSourceAndKeptWhenSaved) {
    StudioWindow &window = StartStudio();
    QTreeView *tree = StateTree(window);
    ASSERT_NE(tree, nullptr);
    tree->expandAll();
    const QModelIndex green = FindIndex(*tree->model(), "Green");
    ASSERT_TRUE(green.isValid());
    tree->scrollTo(green);

    auto menu = ChooseFromNextMenu("New State");
    auto dialog = TypeIntoNextDialog("Blinking");
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualRect(green).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isActive() && !dialog->isActive(); }, kPatience));

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            tree->expandAll();
            return FindIndex(*tree->model(), "Blinking").isValid();
        },
        kPatience))
        << "the new state is in the tree";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            window.SyncWithIde();
            for (int i = 0; i < window.Editors().count(); ++i)
                if (window.Editors().tabText(i) == "Crossing.c*") return true;
            return false;
        },
        kPatience))
        << "the edited source is open in a tab, unsaved";
    EXPECT_EQ(ReadFile("Crossing.c").find("Blinking"), std::string::npos) << "nothing saved yet";

    window.MenuAction("file.saveAll")->trigger();
    EXPECT_NE(ReadFile("Crossing.c").find("SME_BEGIN_STATE_DEF(Crossing,Blinking)"), std::string::npos);
    EXPECT_NE(ReadFile("Crossing.h").find("SME_STATE_DECLARE(Blinking)"), std::string::npos);
    for (int i = 0; i < window.Editors().count(); ++i)
        EXPECT_FALSE(window.Editors().tabText(i).endsWith("*")) << window.Editors().tabText(i).toStdString();
    // The saved file is scanned again from the event loop; the state stays, under Green.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            tree->expandAll();
            const QModelIndex blinking = FindIndex(*tree->model(), "Blinking");
            return blinking.isValid() && blinking.parent().data().toString().startsWith("Green");
        },
        kPatience));
}

} // namespace
} // namespace velmora::studio::testing
