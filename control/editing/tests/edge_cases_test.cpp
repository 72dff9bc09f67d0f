// The edge cases of the editing operations that matter: deleting states others transit to,
// the defaults a delete or a move leaves behind, the depth limit, the event identifiers offered
// from an unsaved list file, and the jump to a function's definition in an edited, unsaved file
// or to one that exists nowhere.
#include "editing_fixture.h"
#include "ide/document.h"
#include "ide/documents.h"
#include "ide/text_selection.h"
#include "ramulo/model/node_labels.h"

namespace velmora::ramulo::editing::testing {
namespace {

using velmora::ui::Answer;
using velmora::ui::PromptKind;

class EdgeCases : public EditingFixture {
  protected:
    void SetUp() override { MakeBaseSolution(); }

    // After an operation: the tree equals a fresh load of the saved files and they build.
    void ExpectTreeFollowsTheFiles() {
        const std::string incremental = Dump(tree, false);
        SaveAll();
        FreshLoad fresh;
        LoadFresh(fresh);
        EXPECT_EQ(Dump(fresh.tree, false), incremental);
        EXPECT_EQ(Dump(fresh.tree), Dump());
        EXPECT_EQ(BuildAndRun(), "");
    }

    void AddState(const std::string &parent, const std::string &name) {
        ui.Script().Dialog().SetText(417, name).Ok();
        NewStateCommand(context, Find(parent));
        ASSERT_NE(Find(parent + "/" + name), kNoNode);
    }

    std::string SourceText() {
        const AppRecord *app = records.FindApp(0, "Lamp");
        velmora::ide::Document *document = ide.GetDocuments().Find(app->sourcePath);
        return document ? document->Text() : std::string();
    }

    std::vector<std::string> Shown(PromptKind kind) {
        std::vector<std::string> shown;
        for (const velmora::ui::ShownPrompt &prompt : ui.Shown())
            if (prompt.kind == kind) shown.push_back(prompt.title + ": " + prompt.text);
        return shown;
    }

    // The line of a function's tag in the records.
    std::uint32_t TagLine(const std::string &signaturePart) {
        for (const SourceFileRecord &file : records.projects[0].files)
            for (const FunctionTag &tag : file.tags)
                if (tag.signature.find(signaturePart) != std::string::npos) return tag.line;
        return 0;
    }
};

TEST_F(EdgeCases, ATransitionFromInsideTheDeletedSubtreeDoesNotBlock) {
    ui.Script().GetAnswer(Answer::Ok);
    DeleteHandler(context, Find("Lamp/Off/EvSwitch"));
    const Node dim = Find("Lamp/On/Dim");
    std::vector<std::string> targets = tree.CollectNames(tree.ApplicationOf(dim), NF_APPLICATION | NF_STATE);
    const int bright =
        static_cast<int>(std::find(targets.begin(), targets.end(), "Bright") - targets.begin());
    ui.Script().Dialog().SetText(461, "EvTimer").Check(1006).Choose(1010, bright).Ok();
    AddEventHandlerCommand(context, dim);
    ui.Script().GetAnswer(Answer::Ok);
    DeleteState(context, Find("Lamp/On"));
    EXPECT_EQ(Find("Lamp/On"), kNoNode);
    EXPECT_EQ(SourceText().find("SME_STATE(Lamp,Dim"), std::string::npos);
    ExpectTreeFollowsTheFiles();
}

TEST_F(EdgeCases, DeletingADefaultWithSiblingsForcesTheChoiceOfANewOne) {
    ui.Script().GetAnswer(Answer::Ok).Dialog().Choose(420, 0).Ok();
    DeleteState(context, Find("Lamp/On/Dim"));
    ASSERT_EQ(Shown(PromptKind::Dialog), std::vector<std::string>{"Set Default State: "});
    EXPECT_EQ(tree.Label(Find("Lamp/On/Bright")), "Bright  (default)");
    EXPECT_NE(SourceText().find("SME_STATE(Lamp,On,0,Bright)"), std::string::npos);
    ExpectTreeFollowsTheFiles();
}

TEST_F(EdgeCases, DeletingTheLastChildSendsMinusOne) {
    AddState("Lamp/Off", "Only");
    EXPECT_TRUE(tree.Is(Find("Lamp/Off"), NF_HAS_DEFAULT));
    ui.Script().GetAnswer(Answer::Ok);
    DeleteState(context, Find("Lamp/Off/Only"));
    EXPECT_FALSE(tree.Is(Find("Lamp/Off"), NF_HAS_DEFAULT));
    EXPECT_NE(SourceText().find("SME_STATE(Lamp,Off,0,-1)"), std::string::npos);
    ExpectTreeFollowsTheFiles();
}

TEST_F(EdgeCases, MovingAnOnlyDefaultChildMakesItTheNewParentsDefault) {
    AddState("Lamp/Off", "Only");
    MoveState(context, Find("Lamp/Off/Only"), Find("Lamp/On/Bright"));
    EXPECT_EQ(tree.Label(Find("Lamp/On/Bright/Only")), "Only  (default)");
    EXPECT_TRUE(tree.Is(Find("Lamp/On/Bright"), NF_HAS_DEFAULT));
    EXPECT_FALSE(tree.Is(Find("Lamp/Off"), NF_HAS_DEFAULT));
    EXPECT_NE(SourceText().find("SME_STATE(Lamp,Off,0,-1)"), std::string::npos);
    EXPECT_NE(SourceText().find("SME_STATE(Lamp,Bright,On,Only)"), std::string::npos);
    ExpectTreeFollowsTheFiles();
}

TEST_F(EdgeCases, MovingADefaultWithSiblingsForcesTheChoiceThere) {
    ui.Script().Dialog().Choose(420, 0).Ok();
    MoveState(context, Find("Lamp/On/Dim"), Find("Lamp/Off"));
    EXPECT_EQ(tree.Label(Find("Lamp/Off/Dim")), "Dim  (default)");
    EXPECT_EQ(tree.Label(Find("Lamp/On/Bright")), "Bright  (default)");
    ExpectTreeFollowsTheFiles();
}

TEST_F(EdgeCases, AStateMovedUnderALastChildGoesBeforeTheStatesThatFollowItsSubtree) {
    AddState("Lamp", "Last");
    // Bright is On's last child; the state after its subtree in the files is Last. Off was the
    // application's default: another one is chosen.
    ui.Script().Dialog().Choose(420, 0).Ok();
    MoveState(context, Find("Lamp/Off"), Find("Lamp/On/Bright"));
    const std::string source = SourceText();
    const std::size_t bright = source.find("SME_STATE(Lamp,Bright,"),
                      off = source.find("SME_STATE(Lamp,Off,"), last = source.find("SME_STATE(Lamp,Last,");
    EXPECT_LT(bright, off);
    EXPECT_LT(off, last) << "the rows keep the tree's order";
    ExpectTreeFollowsTheFiles();
    // A state added below the moved one lands where its row belongs.
    AddState("Lamp/On/Bright/Off", "Deep");
    ExpectTreeFollowsTheFiles();
}

TEST_F(EdgeCases, AStateTheAddInRefusesLeavesTheParentAsItWas) {
    // The user broke the tree definition's closing marker: the add-in refuses and says why.
    const AppRecord *app = records.FindApp(0, "Lamp");
    velmora::ide::Document *source = ide.GetItemOperations().OpenFile(app->sourcePath);
    ASSERT_TRUE(source->Selection().FindFromStart("/*}}SME_STATE_TREE_DEF*/"));
    ASSERT_TRUE(source->Selection().Replace("/* broken */"));
    const std::string before = Dump();
    const std::string text = source->Text();
    ui.Script().Dialog().SetText(417, "Child").Ok();
    NewStateCommand(context, Find("Lamp/Off"));
    EXPECT_EQ(Dump(), before) << "no state and no default mark on Off";
    EXPECT_FALSE(tree.Is(Find("Lamp/Off"), NF_HAS_DEFAULT));
    EXPECT_EQ(source->Text(), text);
    EXPECT_EQ(addInBoxes.boxes.size(), 1u) << "the add-in told the user";
}

TEST_F(EdgeCases, ARemovalNobodyAnswersIsReportedAndUndoesTheSuppression) {
    // A project the add-in does not know (renamed behind the tree's back) gets no answer.
    tree.SetLabel(Find(""), "Gone application(s)");
    ui.Script().GetAnswer(Answer::Ok).GetAnswer(Answer::Ok);
    RemoveApplication(context, tree.FirstChild(tree.FirstChild(tree.Root())));
    EXPECT_EQ(Shown(PromptKind::MessageBox).back(), "Warning:: Fail to remove application!");
    EXPECT_EQ(loader.Suppression(), 0);
    EXPECT_FALSE(loader.IgnoringNextSave()) << "the user's next save is heard";
    EXPECT_NE(tree.FirstChild(tree.FirstChild(tree.Root())), kNoNode) << "the application stays";
}

TEST_F(EdgeCases, NoStateBelowTheSixteenthLevel) {
    std::string path = "Lamp/Off";
    for (int level = 2; level <= 15; ++level) {
        AddState(path, "L" + std::to_string(level));
        path += "/L" + std::to_string(level);
    }
    ASSERT_EQ(tree.Depth(Find(path)), 15);
    ui.ClearShown();
    ui.Script().GetAnswer(Answer::Ok);
    NewStateCommand(context, Find(path));
    EXPECT_EQ(Shown(PromptKind::MessageBox),
              std::vector<std::string>{"Ramulo: The selected state depth already reaches the maximum(16)."});
    EXPECT_TRUE(Shown(PromptKind::Dialog).empty());
    // One level up the dialog opens.
    ui.Script().Dialog().Cancel();
    NewStateCommand(context, tree.Parent(Find(path)));
    EXPECT_EQ(Shown(PromptKind::Dialog).size(), 1u);
}

TEST_F(EdgeCases, UnsavedEventIdentifiersAreOffered) {
    velmora::ide::Document *list = ide.GetItemOperations().OpenFile(records.eventIdFilePath);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->Selection().FindFromStart("EvReset,"));
    ASSERT_TRUE(list->Selection().Replace("EvReset,\n\tEvExtra,"));
    ui.Script().Dialog().Cancel();
    AddEventHandlerCommand(context, Find("Lamp/Off"));
    EXPECT_EQ(records.eventIds,
              (std::vector<std::string>{"EvSwitch", "EvTimer", "EvPower", "EvReset", "EvExtra"}));
    EXPECT_FALSE(list->Saved()) << "offered without saving";
}

TEST_F(EdgeCases, WithoutAListFileTheHandlerCommandAsksForOneFirst) {
    records.eventIdFilePath.clear();
    int posted = 0;
    context.postCreateEventIdFile = [&posted] { ++posted; };
    ui.Script().Dialog().Cancel();
    AddEventHandlerCommand(context, Find("Lamp/Off"));
    EXPECT_EQ(posted, 1);
}

TEST_F(EdgeCases, GoToAnEntryOfAnEditedUnsavedFileUsesItsNewLine) {
    const std::uint32_t before = TagLine("OffEntry");
    ASSERT_GT(before, 0u);
    const AppRecord *app = records.FindApp(0, "Lamp");
    velmora::ide::Document *source = ide.GetItemOperations().OpenFile(app->sourcePath);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->Selection().MoveTo(1, 1));
    ASSERT_TRUE(source->Selection().Replace("// one\n// two\n// three\n"));
    const Node entry = tree.FirstChild(Find("Lamp/Off"));
    ASSERT_TRUE(tree.Label(entry).starts_with("Entry: OffEntry"));

    GoToNode(context, entry);
    EXPECT_TRUE(source->Saved()) << "saved before the jump";
    EXPECT_EQ(TagLine("OffEntry"), before + 3) << "rescanned";
    EXPECT_EQ(ide.GetDocuments().ActiveDocument(), source);
    EXPECT_EQ(source->Selection().CurrentLine(), static_cast<int>(before + 3));
    EXPECT_FALSE(loader.IgnoringNextSave()) << "its own save was not taken for the user's";
    EXPECT_EQ(Dump(), [this] {
        FreshLoad fresh;
        LoadFresh(fresh);
        return Dump(fresh.tree);
    }());
}

TEST_F(EdgeCases, GoToAFunctionThatExistsNowhere) {
    ui.Script().GetAnswer(Answer::Ok);
    GoToImplementation(context, "int Missing(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)", "App",
                       {records.FindApp(0, "Lamp")->sourcePath});
    EXPECT_EQ(Shown(PromptKind::MessageBox),
              std::vector<std::string>{"warning: The function implementation does not exist yet!"});
}

TEST_F(EdgeCases, AnEntryWithoutAFunctionGoesNowhere) {
    AddState("Lamp", "Plain");
    ui.ClearShown();
    const Node entry = tree.FirstChild(Find("Lamp/Plain"));
    tree.SetLabel(entry, "Entry: ");
    GoToNode(context, entry);
    EXPECT_TRUE(ui.Shown().empty());
}

} // namespace
} // namespace velmora::ramulo::editing::testing
