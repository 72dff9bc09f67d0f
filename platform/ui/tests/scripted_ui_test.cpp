#include "vui/scripted_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "vui/help_topics.h"

namespace velmora::ui {
namespace {

constexpr int kName = 1, kCheck = 2, kApply = 3;

// A dialog with a name that must not be empty: OK with an empty name shows a message box and
// keeps the dialog open.
struct NameDialog {
    explicit NameDialog(UiServices &ui, std::string help = {}) : model("New State", std::move(help)) {
        model.add({kName, FieldKind::Text, "Name"});
        model.add({kCheck, FieldKind::Check, "Default"});
        model.add({kApply, FieldKind::Button, "Apply"});
        model.onInit = [](DialogModel &m) { m.setEnabled(kApply, false); };
        model.onChange = [](DialogModel &m, int id) {
            if (id == kCheck) m.setEnabled(kApply, m.field(kCheck).checked);
        };
        model.onCommand = [this](DialogModel &, int id) { pressed.push_back(id); };
        model.onOk = [&ui](DialogModel &m) {
            if (!m.field(kName).text.empty()) return true;
            ui.messageBox({"Please enter a name.", "New State", MessageIcon::Warning});
            return false;
        };
    }
    DialogModel model;
    std::vector<int> pressed;
};

TEST(ScriptedUi, AnswersEveryPromptFromTheScriptAndRecordsItInOrder) {
    ScriptedUi ui;
    ui.script()
        .answer(Answer::No, "Delete the state?")
        .choose(32772)
        .chooseText("Refresh")
        .dismissMenu()
        .dialog("New State")
        .ok() // refused: the name is empty, so a message box comes
        .answer(Answer::Ok)
        .cancelSave();

    EXPECT_EQ(ui.messageBox({"Delete the state?", "Ramulo", MessageIcon::Question, MessageButtons::YesNo, 1}),
              Answer::No);
    Menu menu;
    menu.add("New State", 32772).add("Set As Default", 32777, true).separator().add("Refresh", 32774);
    EXPECT_EQ(ui.popupMenu(menu, {10, 20}), 32772);
    EXPECT_EQ(ui.popupMenu(menu, {10, 20}), 32774);
    EXPECT_EQ(ui.popupMenu(menu, {10, 20}), 0);

    NameDialog dialog(ui);
    EXPECT_THROW(ui.runDialog(dialog.model), UnansweredPrompt)
        << "OK was refused and no step closes the dialog";
    ASSERT_GE(ui.shown().size(), 6u);
    EXPECT_EQ(ui.shown()[4].answer, "unanswered");
    EXPECT_EQ(ui.shown()[5].text, "Please enter a name.") << "the nested box is recorded after its dialog";
    EXPECT_EQ(ui.shown()[5].answer, "OK");

    EXPECT_EQ(ui.saveFile({"Export Chart", "", "chart", "txt", {{"Text files", {"*.txt"}}}}), std::nullopt);
    EXPECT_TRUE(ui.script().empty());

    std::vector<std::pair<PromptKind, std::string>> seen;
    for (const ShownPrompt &prompt : ui.shown())
        seen.emplace_back(prompt.kind, prompt.answer);
    EXPECT_EQ(seen, (std::vector<std::pair<PromptKind, std::string>>{{PromptKind::MessageBox, "No"},
                                                                     {PromptKind::Menu, "32772"},
                                                                     {PromptKind::Menu, "32774"},
                                                                     {PromptKind::Menu, "dismissed"},
                                                                     {PromptKind::Dialog, "unanswered"},
                                                                     {PromptKind::MessageBox, "OK"},
                                                                     {PromptKind::SaveFile, "cancel"}}));
    EXPECT_EQ(ui.shown()[1].text, "New State|Set As Default (greyed)|-|Refresh");
}

TEST(ScriptedUi, PlaysADialogsStepsThroughItsHandlers) {
    auto folder = std::filesystem::temp_directory_path() / ("velmora-ui-help-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "new_state.htm") << "<html><body>New State</body></html>";
    ScriptedUi ui;
    NameDialog dialog(ui, helpPage(folder.string(), "::/new_state.htm"));
    ui.script().dialog("New State").help().check(kCheck).press(kApply).setText(kName, "Idle").ok();
    EXPECT_EQ(ui.runDialog(dialog.model), DialogResult::Ok);
    EXPECT_EQ(dialog.model.field(kName).text, "Idle");
    EXPECT_EQ(dialog.pressed, std::vector<int>{kApply});
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[0].kind, PromptKind::Dialog);
    EXPECT_EQ(ui.shown()[0].answer, "OK");
    EXPECT_EQ(ui.shown()[1].kind, PromptKind::Help);
    EXPECT_EQ(ui.shown()[1].text, (folder / "new_state.htm").string());
    EXPECT_EQ(ui.shown()[1].answer, "shown");
    std::filesystem::remove_all(folder);
}

// Every way a prompt can go unanswered: the error names the prompt, the record says so, and
// nothing waits.
TEST(ScriptedUi, APromptTheScriptDoesNotAnswerIsAnErrorNamingIt) {
    struct Case {
        const char *what;
        std::function<void(PromptScript &)> script;
        std::function<void(ScriptedUi &)> prompt;
        const char *named; // part of the error's text
    };
    auto warning = [](ScriptedUi &ui) {
        ui.messageBox({"Fail to open file!", "warning:", MessageIcon::Error, MessageButtons::Ok});
    };
    auto stateMenu = [](ScriptedUi &ui) {
        Menu menu;
        menu.add("New State", 32772).add("Set As Default", 32777, true);
        ui.popupMenu(menu, {});
    };
    std::vector<Case> cases = {
        {"empty script", [](PromptScript &) {}, warning, "message box \"warning:\": \"Fail to open file!\""},
        {"next answer is a menu's", [](PromptScript &s) { s.choose(1); }, warning,
         "next answer is for a menu"},
        {"expected another text", [](PromptScript &s) { s.answer(Answer::Ok, "Saved."); }, warning,
         "expects \"Saved.\""},
        {"answer is no button", [](PromptScript &s) { s.answer(Answer::Yes); }, warning,
         "Yes is not one of its buttons"},
        {"greyed entry", [](PromptScript &s) { s.choose(32777); }, stateMenu, "\"Set As Default\" is greyed"},
        {"no such command", [](PromptScript &s) { s.choose(4); }, stateMenu,
         "no entry with the scripted command 4"},
        {"no such entry text", [](PromptScript &s) { s.chooseText("Refresh"); }, stateMenu,
         "no entry \"Refresh\""},
        {"dialog left open", [](PromptScript &s) { s.dialog().setText(kName, "x").done(); },
         [](ScriptedUi &ui) {
             NameDialog dialog(ui);
             ui.runDialog(dialog.model);
         },
         "dialog \"New State\": the dialog is still open"},
        {"disabled button", [](PromptScript &s) { s.dialog().press(kApply).cancel(); },
         [](ScriptedUi &ui) {
             NameDialog dialog(ui);
             ui.runDialog(dialog.model);
         },
         "\"Apply\" is disabled"},
        {"save dialog", [](PromptScript &) {},
         [](ScriptedUi &ui) {
             ui.saveFile({"Export Chart", "", "chart"});
         },
         "save-file dialog \"Export Chart\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedUi ui;
        c.script(ui.script());
        try {
            c.prompt(ui);
            ADD_FAILURE() << "no error";
        } catch (const UnansweredPrompt &error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
        ASSERT_FALSE(ui.shown().empty());
        EXPECT_EQ(ui.shown().front().answer, "unanswered");
    }
}

TEST(ScriptedUi, SaveAddsTheDefaultExtensionAndAsksBeforeReplacing) {
    auto folder = std::filesystem::temp_directory_path() / ("velmora-ui-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "taken.txt") << "x";
    SaveFileRequest request{"Export Chart", folder.string(), "chart", "txt", {{"Text files", {"*.txt"}}}};

    ScriptedUi ui;
    ui.script().saveAs((folder / "fresh").string());
    EXPECT_EQ(ui.saveFile(request), (folder / "fresh.txt").string());

    // No: back to the dialog, which is then answered again; Yes: replaced.
    ui.script()
        .saveAs((folder / "taken").string())
        .answer(Answer::No)
        .saveAs((folder / "taken.txt").string())
        .answer(Answer::Yes);
    EXPECT_EQ(ui.saveFile(request), (folder / "taken.txt").string());
    EXPECT_TRUE(ui.script().empty());
    EXPECT_EQ(ui.shown()[2].text, "taken.txt already exists.\nDo you want to replace it?");

    request.confirmOverwrite = false;
    ui.script().saveAs((folder / "taken.txt").string());
    EXPECT_EQ(ui.saveFile(request), (folder / "taken.txt").string());
    std::filesystem::remove_all(folder);
}

TEST(ScriptedUi, HelpAndShellOpenAreRecordedAndFailForMissingFiles) {
    ScriptedUi ui;
    EXPECT_FALSE(ui.showHelp(helpPage("", "::/new_state.htm")))
        << "no help path: the topic alone names no page";
    EXPECT_FALSE(ui.shellOpen("/no/such/file.c"));
    EXPECT_TRUE(ui.shellOpen("https://example.org/"));
    ASSERT_EQ(ui.shown().size(), 3u);
    EXPECT_EQ(ui.shown()[0].text, "::/new_state.htm");
    EXPECT_EQ(ui.shown()[0].answer, "no such page");
    EXPECT_EQ(ui.shown()[2].answer, "opened");
    EXPECT_EQ(helpPage("/opt/velmora/Lumbrix.chm", "::/new_state.htm"),
              "/opt/velmora/Lumbrix.chm/new_state.htm");
}

} // namespace
} // namespace velmora::ui
