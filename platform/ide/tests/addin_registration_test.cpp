// The add-in's registration with the IDE and the help path it gives.
#include <gtest/gtest.h>

#include "addin_registration.h"
#include "temp_folder.h"

namespace velmora::lumbrix {
namespace {

class Registration : public ::testing::Test {
protected:
    TempFolder folder;
    std::string file = folder.file("addins.reg");
};

TEST_F(Registration, RegisteredAddInIsListedWithItsValues) {
    AddInRegistration r;
    r.satelliteDllPath = "/opt/velmora/help";
    ASSERT_TRUE(registerAddIn(r, file).ok());
    const auto addIns = registeredAddIns(file);
    ASSERT_EQ(addIns.size(), 1u);
    EXPECT_EQ(addIns[0].progId, "Lumbrix.Connect");
    EXPECT_EQ(addIns[0].friendlyName, "Velmora");
    EXPECT_EQ(addIns[0].satelliteDllPath, "/opt/velmora/help");
    EXPECT_EQ(addIns[0].loadBehavior, 1);
    EXPECT_TRUE(addIns[0].commandPreload);
    EXPECT_EQ(satelliteDllPath(file), "/opt/velmora/help");
    EXPECT_EQ(helpFilePath(file), "/opt/velmora/help/Lumbrix.chm");
}

TEST_F(Registration, RegisteringAgainReplacesAndUnregisteringKeepsOtherAddIns) {
    AddInRegistration other;
    other.progId = "Other.Connect";
    ASSERT_TRUE(registerAddIn(other, file).ok());
    AddInRegistration ours;
    ours.satelliteDllPath = "/old";
    ASSERT_TRUE(registerAddIn(ours, file).ok());
    ours.satelliteDllPath = "/new";
    ASSERT_TRUE(registerAddIn(ours, file).ok());
    EXPECT_EQ(satelliteDllPath(file), "/new");
    EXPECT_EQ(registeredAddIns(file).size(), 2u);

    ASSERT_TRUE(unregisterAddIn(kAddInProgId, file).ok());
    const auto left = registeredAddIns(file);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].progId, "Other.Connect");
    EXPECT_EQ(satelliteDllPath(file), std::nullopt);
}

TEST_F(Registration, NoRegistrationGivesNoHelpPath) {
    EXPECT_EQ(satelliteDllPath(file), std::nullopt);
    EXPECT_EQ(helpFilePath(file), "");
    EXPECT_TRUE(registeredAddIns(file).empty());
}

TEST_F(Registration, SatelliteDllPathIsReadUpTo255Bytes) {
    AddInRegistration r;
    r.satelliteDllPath = std::string(300, 'h');
    ASSERT_TRUE(registerAddIn(r, file).ok());
    EXPECT_EQ(satelliteDllPath(file)->size(), 255u);
}

TEST(HelpTopic, IsThePageInTheHelpFolderOrTheTopicAlone) {
    EXPECT_EQ(helpTopicPath("/h/Lumbrix.chm", "::/introduction.htm"), "/h/Lumbrix.chm/introduction.htm");
    EXPECT_EQ(helpTopicPath("", "::/introduction.htm"), "::/introduction.htm");
}

TEST(RegistrationFile, LivesInThePerUserFolder) {
    TempFolder home;
    setenv("VELMORA_HOME", home.path().c_str(), 1);
    EXPECT_EQ(addInRegistrationFile(), home.file("addins.reg"));
}

}  // namespace
}  // namespace velmora::lumbrix
