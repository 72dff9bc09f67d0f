// What registering the control library writes, and that unregistering takes it all out.
#include "com/class_registry.h"
#include "ramulo/protocol/ramulo_ids.h"
#include "ramulo/protocol/ramulo_registration.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmora::ramulo {
namespace {

// Handed to ApplyScript as the module path; the first test expects it back unchanged under
// InprocServer32 and, followed by ", 103", under ToolboxBitmap32.
constexpr const char *kModule = "/opt/velmora/lib/libRamulo.so";

// GoogleTest builds a new fixture for each test, so each one works on a registry file in a folder
// of its own and sees no entries from another test.
class RamuloRegistrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-reg-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer;
        // afterwards pattern holds the real folder name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        registry_ = com::ClassRegistry(folder_ + "/classes.reg");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string folder_;
    // Built before SetUp has made the folder, so it starts with a placeholder path and SetUp
    // assigns the real registry.
    com::ClassRegistry registry_{""};
};

TEST_F(RamuloRegistrationTest, WritesTheControlsEntries) {
    ASSERT_TRUE(registry_.ApplyScript(RamuloRegistrationScript(), kModule).IsOk());
    const auto store = registry_.Read();
    // Must be fatal: the checks below dereference the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(store.has_value());
    const std::string clsid = com::FormatGuid(CLSID_RamuloCtrl);
    const std::string appId = com::FormatGuid(APPID_Ramulo);
    const std::string libId = com::FormatGuid(LIBID_RamuloLib);
    const std::string key = "CLSID\\" + clsid;
    const struct {
        std::string key, name, data;
    } entries[] = {
        {"AppID\\" + appId, "@", "Ramulo"},
        {"AppID\\Ramulo.DLL", "AppID", appId},
        {"Ramulo.RamuloCtrl.1", "@", "RamuloCtrl Class"},
        {"Ramulo.RamuloCtrl.1\\CLSID", "@", clsid},
        {"Ramulo.RamuloCtrl", "@", "RamuloCtrl Class"},
        {"Ramulo.RamuloCtrl\\CLSID", "@", clsid},
        {"Ramulo.RamuloCtrl\\CurVer", "@", "Ramulo.RamuloCtrl.1"},
        {key, "@", "RamuloCtrl Class"},
        {key, "AppID", appId},
        {key + "\\ProgID", "@", "Ramulo.RamuloCtrl.1"},
        {key + "\\VersionIndependentProgID", "@", "Ramulo.RamuloCtrl"},
        {key + "\\InprocServer32", "@", kModule},
        {key + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {key + "\\ToolboxBitmap32", "@", std::string(kModule) + ", 103"},
        {key + "\\MiscStatus", "@", "0"},
        {key + "\\MiscStatus\\1", "@", "131473"},
        {key + "\\TypeLib", "@", libId},
        {key + "\\Version", "@", "1.0"},
        {"TypeLib\\" + libId + "\\1.0", "@", "Ramulo 1.0 Type Library"},
        {"Interface\\" + com::FormatGuid(IID_IRamuloCtrl), "@", "IRamuloCtrl"},
        {"Interface\\" + com::FormatGuid(DIID__IRamuloCtrlEvents), "@", "_IRamuloCtrlEvents"},
        {"Interface\\" + com::FormatGuid(IID_IRamuloCtrl) + "\\TypeLib", "@", libId},
    };
    for (const auto &e : entries) {
        // The expectation sits in a loop and does not stop it, so the trace tells which key and
        // value name a failure belongs to.
        SCOPED_TRACE(e.key + " " + e.name);
        EXPECT_EQ(store->GetValue(e.key, e.name), e.data);
    }
    // These two keys carry no data to compare, so they cannot be rows of the table and are checked
    // for being present and empty.
    EXPECT_TRUE(store->IsEmptyKey(key + "\\Programmable"));
    EXPECT_TRUE(store->IsEmptyKey(key + "\\Control"));
    // The versioned and the version-independent name must both lead to the same class.
    for (const char *progId : {kRamuloProgId, kRamuloVersionIndependentProgId}) {
        EXPECT_EQ(registry_.ClsidFromProgId(progId), CLSID_RamuloCtrl) << progId;
    }
}

TEST_F(RamuloRegistrationTest, UnregisteringLeavesTheRegistryAsItWas) {
    com::RegistrationScript other;
    // A foreign class under the shared CLSID key shows that removal takes out the control's own
    // entries and spares its neighbours.
    other.Shared("CLSID").Replaced("CLSID\\{A}").Value("CLSID\\{A}", "@", "Other Class");
    ASSERT_TRUE(registry_.ApplyScript(other, "/lib/other.so").IsOk());
    const auto before = registry_.Read();
    ASSERT_TRUE(registry_.ApplyScript(RamuloRegistrationScript(), kModule).IsOk());
    ASSERT_TRUE(registry_.RemoveScript(RamuloRegistrationScript()).IsOk());
    EXPECT_EQ(registry_.Read(), before);
}

TEST_F(RamuloRegistrationTest, TheExportedTextIsTheSameScript) {
    std::string error;
    const auto parsed = com::RegistrationScript::Parse(RamuloRegistrationScriptText(), &error);
    ASSERT_TRUE(parsed.has_value()) << error;
    // Comparing the formatted text of both scripts makes a mismatch readable in the test output.
    EXPECT_EQ(parsed->Format(), RamuloRegistrationScript().Format());
}

} // namespace
} // namespace velmora::ramulo
