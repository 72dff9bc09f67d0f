// The control's settings and help: MaxLevel from the add-in's settings file, the help folder
// from the add-in's registration, and every help topic a real page of the installed help.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ide/addin_registration.h"
#include "lumbrix/settings/lumbrix_addin.h"
#include "lumbrix/settings/settings.h"
#include "ramulo/shell/control_settings.h"
#include "vui/scripted_ui.h"

namespace velmora::ramulo::shell {
namespace {

// Each test starts without a settings file because the one before it removed its own. Removing a
// file that is already gone is no error, so a test may also end with none.
class SettingsFile : public ::testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove(velmora::lumbrix::SettingsFilePath()); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the caller reloads.
    void Write(const std::string &text) { std::ofstream(velmora::lumbrix::SettingsFilePath()) << text; }
};

TEST_F(SettingsFile, MaxLevelIsReadAgainOnReload) {
    struct Case {
        const char *file; // nullptr: no file
        int maxLevel;
    };
    const Case cases[] = {
        {"[StateChart]\nMaxLevel=6\nFileType=1\n", 6},
        {"[StateChart]\nMaxLevel=\n", 4},
        {"[StateChart]\nFileType=0\n", 4},
        {nullptr, 4},
    };
    // One object serves all the cases, so each Reload must replace the value before it: after 6,
    // the empty MaxLevel has to give 4, not a leftover 6.
    ControlSettings settings;
    for (const Case &c : cases) {
        std::filesystem::remove(velmora::lumbrix::SettingsFilePath());
        if (c.file) Write(c.file);
        settings.Reload();
        EXPECT_EQ(settings.MaxLevel(), c.maxLevel) << (c.file ? c.file : "no file");
    }
}

TEST(HelpTopics, EveryTopicIsAPageOfTheInstalledHelp) {
    const std::string registry = velmora::ide::AddInRegistrationFile();
    ASSERT_TRUE(
        velmora::ide::RegisterAddIn(velmora::lumbrix::LumbrixAddInRegistration(RAMULO_HELP_FOLDER)).IsOk());
    // Made after the registration because the help path is checked without a Reload in between;
    // the removal further down does need one.
    ControlSettings settings;
    EXPECT_EQ(settings.HelpPath(), std::string(RAMULO_HELP_FOLDER) + "/Lumbrix.chm");
    velmora::ui::ScriptedUi ui;
    for (std::string_view topic :
         {kTopicNewApplication, kTopicNewState, kTopicAddEventHandler, kTopicSetAsDefaultState,
          std::string_view("::/introduction.htm"), std::string_view("::/code_line_calculator.htm")}) {
        const std::string page = settings.HelpPage(topic);
        EXPECT_TRUE(ui.ShowHelp(page)) << page;
        std::ifstream in(page);
        // The extra parentheses keep this from being parsed as a function declaration. A page that
        // cannot be opened gives an empty text, and both searches below then fail.
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find("<h1>"), std::string::npos) << page;
        EXPECT_NE(text.find("How to use it"), std::string::npos) << page;
    }
    ASSERT_TRUE(velmora::ide::UnregisterAddIn(velmora::lumbrix::kAddInProgId).IsOk());
    settings.Reload();
    EXPECT_EQ(settings.HelpPage(kTopicNewState), "::/new_state.htm") << "no registration: the topic alone";
    EXPECT_FALSE(ui.ShowHelp(settings.HelpPage(kTopicNewState)));
}

} // namespace
} // namespace velmora::ramulo::shell
