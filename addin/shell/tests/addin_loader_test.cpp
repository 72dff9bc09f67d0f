// Installing the add-in and loading it into an IDE as a host does: by registration and ProgID.
#include <cstdlib>
#include <dlfcn.h>

#include <QDir>

#include "ide/addin_loader.h"
#include "ide/addin_registration.h"
#include "lumbrix/settings/lumbrix_addin.h"
#include "shell_fixture.h"

namespace velmora::lumbrix {
namespace {

// Puts both halves of an installation in place: the class library goes into the class registry,
// and the add-in's own registration goes into addins.reg. A loader needs the two together, since
// the second gives it a ProgID that it can only create through the first.
class Installed : public testing::ShellFixture {
  protected:
    Installed() {
        registry.Register(VELMORA_LUMBRIX_LIBRARY);
        ide::RegisterAddIn(LumbrixAddInRegistration(Path("help")), addIns);
    }
    // Initialised before the constructor body runs, although it is declared below it, so the body
    // can already pass the path on.
    std::string addIns = Path("addins.reg");
};

TEST_F(Installed, TheLoaderConnectsTheRegisteredAddInAndDisconnectsItAgain) {
    ide::AddInLoader loader(ide, registry, addIns);
    EXPECT_TRUE(loader.LoadStartupAddIns().empty());
    EXPECT_EQ(loader.LoadedCount(), 1u);
    ASSERT_NE(ide.GetWindows().Item("Velmora"), nullptr);
    EXPECT_TRUE(ide.GetWindows().Item("Velmora")->Visible());
    EXPECT_EQ(PaneText(), "Velmora connected!\n\n");
    EXPECT_TRUE(loader.LoadStartupAddIns().empty()); // nothing loaded twice
    EXPECT_EQ(loader.LoadedCount(), 1u);

    loader.UnloadAll();
    EXPECT_EQ(PaneText(), "Velmora connected!\n\nVelmora disconnected!\n\n");
    // Unloading hides the toolbar but leaves it in the IDE, so the lookup still finds a bar.
    EXPECT_FALSE(ide.GetCommandBars().Item("Velmora")->Visible());
}

TEST_F(Installed, TheHostGivesTheLoadedAddInItsWindows) {
    ide::AddInLoader loader(ide, registry, addIns);
    ASSERT_TRUE(loader.LoadStartupAddIns().empty());
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so this reaches
    // the copy the loader brought in and never loads a second one. The handle counts as a
    // reference, which the dlclose below gives back.
    void *library = dlopen(VELMORA_LUMBRIX_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    using SetShellUi = void (*)(ShellUi *);
    auto setUi = reinterpret_cast<SetShellUi>(dlsym(library, "LumbrixSetShellUi"));
    ASSERT_NE(setUi, nullptr);
    setUi(&ui);
    EXPECT_TRUE(ide.ExecuteCommand("Lumbrix.Connect.About"));
    // The library was given a plain pointer to a member of this fixture, so it is cleared before
    // the fixture goes away.
    setUi(nullptr);
    dlclose(library);
    EXPECT_EQ(ui.shown, (std::vector<std::string>{"about"}));
}

TEST_F(Installed, AnAddInThatCannotBeCreatedIsReportedAndSkipped) {
    ide::AddInRegistration other;
    other.progId = "Missing.Connect";
    ide::RegisterAddIn(other, addIns);
    ide::AddInRegistration manual;
    manual.progId = "Manual.Connect";
    // A load behaviour of 0 keeps this entry out of the startup load. Of the three registered
    // add-ins, Lumbrix loads, Missing.Connect gives the one problem, and Manual.Connect adds to
    // neither count.
    manual.loadBehavior = 0;
    ide::RegisterAddIn(manual, addIns);

    ide::AddInLoader loader(ide, registry, addIns);
    const std::vector<std::string> problems = loader.LoadStartupAddIns();
    ASSERT_EQ(problems.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(problems[0].rfind("Missing.Connect: ", 0), 0u) << problems[0];
    EXPECT_EQ(loader.LoadedCount(), 1u);
}

TEST(RegisterTool, RegistersTheClassAndTheAddInInThePerUserFolder) {
    QTemporaryDir home;
    const std::string folder = home.path().toStdString();
    ASSERT_TRUE(QDir(home.path()).mkdir("help"));
    // VELMORA_HOME is set for the child process alone, so this test's own environment stays as it
    // was.
    const std::string command = "VELMORA_HOME='" + folder + "' '" VELMORA_REGISTER_TOOL "' '" +
                                std::string(VELMORA_LUMBRIX_LIBRARY) + "' '" + folder + "/help' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(SatelliteDllPath(folder + "/addins.reg"), folder + "/help");
    com::ClassRegistry classes(folder + "/classes.reg");
    EXPECT_TRUE(classes.ClsidFromProgId("Lumbrix.Connect").has_value());
    EXPECT_TRUE(classes.ClsidFromProgId("Ramulo.RamuloCtrl").has_value()) << "the control beside the add-in";

    const std::string undo = "VELMORA_HOME='" + folder + "' '" VELMORA_REGISTER_TOOL "' --unregister '" +
                             std::string(VELMORA_LUMBRIX_LIBRARY) + "'";
    ASSERT_EQ(std::system(undo.c_str()), 0);
    EXPECT_EQ(SatelliteDllPath(folder + "/addins.reg"), std::nullopt);
    // The same registry object that found the class earlier must now miss it, although another
    // process made the change, so a lookup may not rest on entries read before.
    EXPECT_FALSE(classes.ClsidFromProgId("Lumbrix.Connect").has_value());
    EXPECT_FALSE(classes.ClsidFromProgId("Ramulo.RamuloCtrl").has_value());
}

} // namespace
} // namespace velmora::lumbrix
