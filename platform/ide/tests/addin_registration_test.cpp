// The IDE's list of add-ins: what an installation writes, what the IDE reads back, and the
// per-user file it lives in.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "ide/addin_registration.h"

namespace velmora::ide {
namespace {

// Leaves loadBehavior and commandPreload unset, so the tests see the defaults for them.
AddInRegistration Entry(const std::string &progId, const std::string &helpFolder = "") {
    AddInRegistration r;
    r.progId = progId;
    r.friendlyName = "Velmora";
    r.description = "Edits state machines";
    r.satelliteDllPath = helpFolder;
    return r;
}

class Registration : public ::testing::Test {
  protected:
    QTemporaryDir folder;
    // Must stay declared after folder, whose path its initializer uses. Each test gets its own
    // fixture and so starts without a registration file.
    std::string file = folder.filePath("addins.reg").toStdString();
};

TEST_F(Registration, RegisteredAddInIsListedWithItsValues) {
    ASSERT_TRUE(RegisterAddIn(Entry("Lumbrix.Connect", "/opt/velmora/help"), file).IsOk());
    const auto addIns = RegisteredAddIns(file);
    ASSERT_EQ(addIns.size(), 1u);
    EXPECT_EQ(addIns[0].progId, "Lumbrix.Connect");
    EXPECT_EQ(addIns[0].friendlyName, "Velmora");
    EXPECT_EQ(addIns[0].description, "Edits state machines");
    EXPECT_EQ(addIns[0].satelliteDllPath, "/opt/velmora/help");
    // Entry set neither this value nor the next, so 1 and true are what a plain registration
    // gives.
    EXPECT_EQ(addIns[0].loadBehavior, 1);
    EXPECT_TRUE(addIns[0].commandPreload);
    EXPECT_EQ(SatelliteDllPath("Lumbrix.Connect", file), "/opt/velmora/help");
}

TEST_F(Registration, RegisteringAgainReplacesAndUnregisteringKeepsOtherAddIns) {
    ASSERT_TRUE(RegisterAddIn(Entry("Other.Connect"), file).IsOk());
    ASSERT_TRUE(RegisterAddIn(Entry("Lumbrix.Connect", "/old"), file).IsOk());
    ASSERT_TRUE(RegisterAddIn(Entry("Lumbrix.Connect", "/new"), file).IsOk());
    EXPECT_EQ(SatelliteDllPath("Lumbrix.Connect", file), "/new");
    // Three registrations under two ProgIDs leave two entries: the second "Lumbrix.Connect" took
    // the place of the first.
    EXPECT_EQ(RegisteredAddIns(file).size(), 2u);

    ASSERT_TRUE(UnregisterAddIn("Lumbrix.Connect", file).IsOk());
    const auto left = RegisteredAddIns(file);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].progId, "Other.Connect");
    EXPECT_EQ(SatelliteDllPath("Lumbrix.Connect", file), std::nullopt);
}

// The file was never written here, which reads as an empty list rather than a failure.
TEST_F(Registration, NoRegistrationGivesNothing) {
    EXPECT_EQ(SatelliteDllPath("Lumbrix.Connect", file), std::nullopt);
    EXPECT_TRUE(RegisteredAddIns(file).empty());
}

TEST_F(Registration, SatelliteDllPathIsReadUpTo255Bytes) {
    // 300 bytes go in and 255 come back; the cut shows in what SatelliteDllPath returns.
    ASSERT_TRUE(RegisterAddIn(Entry("Lumbrix.Connect", std::string(300, 'h')), file).IsOk());
    EXPECT_EQ(SatelliteDllPath("Lumbrix.Connect", file)->size(), 255u);
}

TEST(RegistrationFile, LivesInThePerUserFolder) {
    QTemporaryDir home;
    const char *before = std::getenv("VELMORA_HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    setenv("VELMORA_HOME", home.path().toStdString().c_str(), 1);
    // EXPECT rather than ASSERT, so that a mismatch still reaches the code below that restores the
    // variable.
    EXPECT_EQ(AddInRegistrationFile(), home.filePath("addins.reg").toStdString());
    // Tests the pointer, not the saved text, to tell a variable set to nothing from one that was
    // not set.
    if (before) {
        setenv("VELMORA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("VELMORA_HOME");
    }
}

} // namespace
} // namespace velmora::ide
