// Lumbrix's entry in the IDE's list of add-ins and the help path it gives.
#include <gtest/gtest.h>

#include "lumbrix/settings/lumbrix_addin.h"
#include "vtesting/temp_folder.h"

namespace velmora::lumbrix {
namespace {

using vtesting::TempFolder;

// Writes the add-in's registration to a file in a temporary folder, then reads back the entry and
// the help paths derived from it. The file's path is built from the folder, so the folder has to
// be declared first.
class LumbrixEntry : public ::testing::Test {
  protected:
    TempFolder folder;
    std::string file = folder.File("addins.reg");
};

TEST_F(LumbrixEntry, IsRegisteredUnderItsProgIdWithItsHelpFolder) {
    ASSERT_TRUE(ide::RegisterAddIn(LumbrixAddInRegistration("/opt/velmora/help"), file).IsOk());
    const auto addIns = ide::RegisteredAddIns(file);
    // Stops the test on a wrong count, because indexing an empty list below would be undefined.
    ASSERT_EQ(addIns.size(), 1u);
    EXPECT_EQ(addIns[0].progId, "Lumbrix.Connect");
    EXPECT_EQ(addIns[0].friendlyName, "Velmora");
    EXPECT_EQ(addIns[0].loadBehavior, 1);
    EXPECT_TRUE(addIns[0].commandPreload);
    EXPECT_EQ(SatelliteDllPath(file), "/opt/velmora/help");
    EXPECT_EQ(HelpFilePath(file), "/opt/velmora/help/Lumbrix.chm");
}

TEST_F(LumbrixEntry, NoRegistrationGivesNoHelpPath) {
    EXPECT_EQ(SatelliteDllPath(file), std::nullopt);
    EXPECT_EQ(HelpFilePath(file), "");
}

TEST(HelpTopic, IsThePageInTheHelpFolderOrTheTopicAlone) {
    // The leading "::" is dropped when the page is joined to a help file; without a help file the
    // topic comes back unchanged.
    EXPECT_EQ(HelpTopicPath("/h/Lumbrix.chm", "::/introduction.htm"), "/h/Lumbrix.chm/introduction.htm");
    EXPECT_EQ(HelpTopicPath("", "::/introduction.htm"), "::/introduction.htm");
}

} // namespace
} // namespace velmora::lumbrix
