/*
 * Exercises ScriptedUi, which answers prompts from a queue of scripted steps instead of a user.
 * The tests fill Script() with answers, raise prompts, and compare the results with Shown(), the
 * record of prompts in the order they opened. A prompt raised inside a dialog's handler draws on
 * the same queue as the dialog, so the steps must follow the order in which prompts really appear.
 * A prompt that the next step does not fit throws UnansweredPrompt and is recorded as
 * "unanswered". The tests that need real files work in a temporary folder named after the process
 * identifier.
 */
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
        model.Add({kName, FieldKind::Text, "Name"});
        model.Add({kCheck, FieldKind::Check, "Default"});
        model.Add({kApply, FieldKind::Button, "Apply"});
        model.onInit = [](DialogModel &m) { m.SetEnabled(kApply, false); };
        // Apply starts disabled and follows the check box, so a script must tick kCheck before it
        // can press kApply.
        model.onChange = [](DialogModel &m, int id) {
            if (id == kCheck) m.SetEnabled(kApply, m.GetField(kCheck).checked);
        };
        // The handler holds this, so a NameDialog has to stay where it was built: a copy's handler
        // would still write to the original's list.
        model.onCommand = [this](DialogModel &, int id) { pressed.push_back(id); };
        model.onOk = [&ui](DialogModel &m) {
            if (!m.GetField(kName).text.empty()) return true;
            // Raised while RunDialog is still on the stack, so its answer must stand in the script
            // right after the Ok() step that triggers it.
            ui.MessageBox({"Please enter a name.", "New State", MessageIcon::Warning});
            return false;
        };
    }
    DialogModel model;
    std::vector<int> pressed;
};

TEST(ScriptedUi, AnswersEveryPromptFromTheScriptAndRecordsItInOrder) {
    ScriptedUi ui;
    ui.Script()
        .GetAnswer(Answer::No, "Delete the state?")
        .Choose(32772)
        .ChooseText("Refresh")
        .DismissMenu()
        .Dialog("New State")
        .Ok() // refused: the name is empty, so a message box comes
        .GetAnswer(Answer::Ok)
        .CancelSave();

    EXPECT_EQ(ui.MessageBox({"Delete the state?", "Ramulo", MessageIcon::Question, MessageButtons::YesNo, 1}),
              Answer::No);
    Menu menu;
    menu.Add("New State", 32772).Add("Set As Default", 32777, true).Separator().Add("Refresh", 32774);
    EXPECT_EQ(ui.PopupMenu(menu, {10, 20}), 32772);
    EXPECT_EQ(ui.PopupMenu(menu, {10, 20}), 32774);
    // A dismissed menu returns 0, so 0 cannot serve as a command of its own.
    EXPECT_EQ(ui.PopupMenu(menu, {10, 20}), 0);

    NameDialog dialog(ui);
    // Ok() finds an empty name, the nested box takes Answer::Ok, and onOk returns false. The next
    // step, CancelSave, is not one for a dialog, so the dialog is left open and the call throws.
    EXPECT_THROW(ui.RunDialog(dialog.model), UnansweredPrompt)
        << "OK was refused and no step closes the dialog";
    // The first box and three menus take records 0 to 3, the dialog is 4 and its nested box 5.
    // Stopping here on a shorter list keeps the indexing below in range.
    ASSERT_GE(ui.Shown().size(), 6u);
    EXPECT_EQ(ui.Shown()[4].answer, "unanswered");
    EXPECT_EQ(ui.Shown()[5].text, "Please enter a name.") << "the nested box is recorded after its dialog";
    EXPECT_EQ(ui.Shown()[5].answer, "OK");

    EXPECT_EQ(ui.SaveFile({"Export Chart", "", "chart", "txt", {{"Text files", {"*.txt"}}}}), std::nullopt);
    // The failed dialog left CancelSave in the queue for the save prompt; now every step has been
    // used.
    EXPECT_TRUE(ui.Script().empty());

    std::vector<std::pair<PromptKind, std::string>> seen;
    for (const ShownPrompt &prompt : ui.Shown())
        seen.emplace_back(prompt.kind, prompt.answer);
    EXPECT_EQ(seen, (std::vector<std::pair<PromptKind, std::string>>{{PromptKind::MessageBox, "No"},
                                                                     {PromptKind::Menu, "32772"},
                                                                     {PromptKind::Menu, "32774"},
                                                                     {PromptKind::Menu, "dismissed"},
                                                                     {PromptKind::Dialog, "unanswered"},
                                                                     {PromptKind::MessageBox, "OK"},
                                                                     {PromptKind::SaveFile, "cancel"}}));
    // A menu is recorded as its labels joined by bars, with a dash for a separator and a mark on
    // greyed entries.
    EXPECT_EQ(ui.Shown()[1].text, "New State|Set As Default (greyed)|-|Refresh");
}

TEST(ScriptedUi, PlaysADialogsStepsThroughItsHandlers) {
    auto folder = std::filesystem::temp_directory_path() / ("velmora-ui-help-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The page has to exist, since help for a missing one is recorded as "no such page".
    std::ofstream(folder / "new_state.htm") << "<html><body>New State</body></html>";
    ScriptedUi ui;
    NameDialog dialog(ui, HelpPage(folder.string(), "::/new_state.htm"));
    // The order matters: ticking kCheck enables Apply before it is pressed, and the name is set
    // before Ok() so that onOk accepts it. Help leaves the dialog open.
    ui.Script().Dialog("New State").Help().Check(kCheck).Press(kApply).SetText(kName, "Idle").Ok();
    EXPECT_EQ(ui.RunDialog(dialog.model), DialogResult::Ok);
    EXPECT_EQ(dialog.model.GetField(kName).text, "Idle");
    EXPECT_EQ(dialog.pressed, std::vector<int>{kApply});
    // The dialog comes first although its help was shown before it closed, because a record is
    // placed when its prompt opens and its answer is filled in later.
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].kind, PromptKind::Dialog);
    EXPECT_EQ(ui.Shown()[0].answer, "OK");
    EXPECT_EQ(ui.Shown()[1].kind, PromptKind::Help);
    EXPECT_EQ(ui.Shown()[1].text, (folder / "new_state.htm").string());
    EXPECT_EQ(ui.Shown()[1].answer, "shown");
    std::filesystem::remove_all(folder);
}

// Every way a prompt can go unanswered: the error names the prompt, the record says so, and
// nothing waits.
TEST(ScriptedUi, APromptTheScriptDoesNotAnswerIsAnErrorNamingIt) {
    // One failing pairing: script queues the steps, prompt raises the user interface call, and
    // what labels the case in a failure report.
    struct Case {
        const char *what;
        std::function<void(PromptScript &)> script;
        std::function<void(ScriptedUi &)> prompt;
        const char *named; // part of the error's text
    };
    auto warning = [](ScriptedUi &ui) {
        ui.MessageBox({"Fail to open file!", "warning:", MessageIcon::Error, MessageButtons::Ok});
    };
    auto stateMenu = [](ScriptedUi &ui) {
        Menu menu;
        menu.Add("New State", 32772).Add("Set As Default", 32777, true);
        ui.PopupMenu(menu, {});
    };
    std::vector<Case> cases = {
        {"empty script", [](PromptScript &) {}, warning, "message box \"warning:\": \"Fail to open file!\""},
        {"next answer is a menu's", [](PromptScript &s) { s.Choose(1); }, warning,
         "next answer is for a menu"},
        {"expected another text", [](PromptScript &s) { s.GetAnswer(Answer::Ok, "Saved."); }, warning,
         "expects \"Saved.\""},
        {"answer is no button", [](PromptScript &s) { s.GetAnswer(Answer::Yes); }, warning,
         "Yes is not one of its buttons"},
        {"greyed entry", [](PromptScript &s) { s.Choose(32777); }, stateMenu, "\"Set As Default\" is greyed"},
        {"no such command", [](PromptScript &s) { s.Choose(4); }, stateMenu,
         "no entry with the scripted command 4"},
        {"no such entry text", [](PromptScript &s) { s.ChooseText("Refresh"); }, stateMenu,
         "no entry \"Refresh\""},
        {"dialog left open", [](PromptScript &s) { s.Dialog().SetText(kName, "x").Done(); },
         [](ScriptedUi &ui) {
             // Done() ends the steps without Ok or Cancel, so nothing has closed the dialog.
             NameDialog dialog(ui);
             ui.RunDialog(dialog.model);
         },
         "dialog \"New State\": the dialog is still open"},
        {"disabled button", [](PromptScript &s) { s.Dialog().Press(kApply).Cancel(); },
         [](ScriptedUi &ui) {
             // kCheck is never ticked, so Apply is still disabled from onInit and the script fails
             // at Press, before Cancel.
             NameDialog dialog(ui);
             ui.RunDialog(dialog.model);
         },
         "\"Apply\" is disabled"},
        {"save dialog", [](PromptScript &) {},
         [](ScriptedUi &ui) {
             ui.SaveFile({"Export Chart", "", "chart"});
         },
         "save-file dialog \"Export Chart\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so that steps left over from a failed script cannot answer
        // the next prompt.
        ScriptedUi ui;
        c.script(ui.Script());
        try {
            c.prompt(ui);
            ADD_FAILURE() << "no error";
        } catch (const UnansweredPrompt &error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
        ASSERT_FALSE(ui.Shown().empty());
        // The first record is the outermost prompt, the one the error is about.
        EXPECT_EQ(ui.Shown().front().answer, "unanswered");
    }
}

TEST(ScriptedUi, SaveAddsTheDefaultExtensionAndAsksBeforeReplacing) {
    auto folder = std::filesystem::temp_directory_path() / ("velmora-ui-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "taken.txt") << "x";
    SaveFileRequest request{"Export Chart", folder.string(), "chart", "txt", {{"Text files", {"*.txt"}}}};

    ScriptedUi ui;
    ui.Script().SaveAs((folder / "fresh").string());
    // No fresh.txt exists, so no question follows and a single step is enough.
    EXPECT_EQ(ui.SaveFile(request), (folder / "fresh.txt").string());

    // No: back to the dialog, which is then answered again; Yes: replaced.
    ui.Script()
        .SaveAs((folder / "taken").string())
        .GetAnswer(Answer::No)
        .SaveAs((folder / "taken.txt").string())
        .GetAnswer(Answer::Yes);
    // "taken" becomes taken.txt, which exists; No reopens the dialog, the full name gets no second
    // extension, and Yes returns it.
    EXPECT_EQ(ui.SaveFile(request), (folder / "taken.txt").string());
    EXPECT_TRUE(ui.Script().empty());
    // Record 0 is the save of fresh.txt, 1 the second save dialog and 2 its first question, which
    // names the file without its folder.
    EXPECT_EQ(ui.Shown()[2].text, "taken.txt already exists.\nDo you want to replace it?");

    // With the question turned off, one SaveAs step suffices even for an existing file; a question
    // would find the script empty and throw.
    request.confirmOverwrite = false;
    ui.Script().SaveAs((folder / "taken.txt").string());
    EXPECT_EQ(ui.SaveFile(request), (folder / "taken.txt").string());
    std::filesystem::remove_all(folder);
}

TEST(ScriptedUi, HelpAndShellOpenAreRecordedAndFailForMissingFiles) {
    ScriptedUi ui;
    EXPECT_FALSE(ui.ShowHelp(HelpPage("", "::/new_state.htm")))
        << "no help path: the topic alone names no page";
    EXPECT_FALSE(ui.ShellOpen("/no/such/file.c"));
    EXPECT_TRUE(ui.ShellOpen("https://example.org/"));
    ASSERT_EQ(ui.Shown().size(), 3u);
    EXPECT_EQ(ui.Shown()[0].text, "::/new_state.htm");
    EXPECT_EQ(ui.Shown()[0].answer, "no such page");
    EXPECT_EQ(ui.Shown()[2].answer, "opened");
    // The topic's leading colons are dropped and the rest is appended to the help path, as if the
    // help file were a folder.
    EXPECT_EQ(HelpPage("/opt/velmora/Lumbrix.chm", "::/new_state.htm"),
              "/opt/velmora/Lumbrix.chm/new_state.htm");
}

} // namespace
} // namespace velmora::ui
