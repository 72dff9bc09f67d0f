// Tool windows host controls created by ProgID through the class registry.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ide/ide.h"

namespace velmora::ide::testing {
namespace {

// Runs tool window creation against a class registry of its own, so the ProgIDs resolve to the
// classes of the test control server. SetUp registers that server and hands the registry to the
// window collection before each test creates a window. The tests then compare the returned status,
// window and control pointers with what the collection holds.
class ToolWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        com::ClassRegistry registry(folder_.filePath("classes.reg").toStdString());
        const com::Status registered = registry.Register(VELMORA_TEST_CONTROL_SERVER);
        // A fatal failure here leaves SetUp, and GoogleTest then skips the test body.
        ASSERT_TRUE(registered.IsOk()) << registered.message;
        ide_.GetWindows().SetClassRegistry(registry);
    }

    QTemporaryDir folder_;
    Ide ide_;
    // Refers into ide_, so it must stay declared after it: members are initialized in declaration
    // order.
    AddIn &addIn_ = ide_.GetAddIns().Add("Lumbrix.Connect");
};

TEST_F(ToolWindowTest, TheControlComesWithItsDispatchInterfaceInAHiddenWindow) {
    Window *window = nullptr;
    com::IDispatch *control = nullptr;
    const com::Status created =
        ide_.GetWindows().CreateToolWindow(addIn_, "Velmora.TestControl", "Velmora",
                                           "{00000000-0000-0000-0000-000000000001}", &window, &control);
    ASSERT_TRUE(created.IsOk()) << created.message;
    ASSERT_NE(window, nullptr);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(window->Object(), control);
    EXPECT_EQ(window->Caption(), "Velmora");
    EXPECT_EQ(window->GetKind(), WindowKind::Tool);
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(ide_.GetWindows().Item("Velmora"), window);
    window->SetVisible(true);
    window->Close(); // the user closes it: hidden, still there
    EXPECT_FALSE(window->Visible());
    // The Output window plus this one: closing hid the window without removing it from the
    // collection.
    EXPECT_EQ(ide_.GetWindows().Count(), 2);
    // Gives back the reference that the test received through the out parameter.
    control->Release();
}

TEST_F(ToolWindowTest, AnObjectWithoutDispatchGivesAWindowWithoutControl) {
    Window *window = nullptr;
    com::IDispatch *control = reinterpret_cast<com::IDispatch *>(&window); // must be cleared
    const com::Status created = ide_.GetWindows().CreateToolWindow(addIn_, "Velmora.TestPlainObject",
                                                                   "Velmora", "", &window, &control);
    // A missing dispatch interface is no error: creation succeeds and only the control stays null.
    ASSERT_TRUE(created.IsOk()) << created.message;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(control, nullptr);
    EXPECT_EQ(window->Object(), nullptr);
}

TEST_F(ToolWindowTest, AnUnknownProgIdGivesItsErrorAndNoWindow) {
    // Starts non-null and is never dereferenced, so the null check below proves that the failed
    // call cleared it.
    Window *window = reinterpret_cast<Window *>(this);
    com::IDispatch *control = nullptr;
    const com::Status created =
        ide_.GetWindows().CreateToolWindow(addIn_, "Nobody.Here", "Velmora", "", &window, &control);
    EXPECT_FALSE(created.IsOk());
    EXPECT_EQ(created.hr, com::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(ide_.GetWindows().Count(), 1); // the Output window alone
}

} // namespace
} // namespace velmora::ide::testing
