/*
 * Exercises the dialog model without a window: the tests play both the program, which adds fields
 * and sets handlers, and the user, through the User calls. What a view would hear is collected
 * through the callbacks fieldChanged, dialogChanged and ended. An action that a field does not
 * permit throws DialogUseError, whereas OK, when disabled, and Cancel, when not allowed, are
 * ignored.
 */
#include "vui/dialog_model.h"

#include <gtest/gtest.h>

namespace velmora::ui {
namespace {

// Fields 1 and 2 share group 1 and field 3 is alone in group 2, so checking 2 has to clear 1 and
// nothing else.
TEST(DialogModel, RadiosOfAGroupExcludeEachOtherAndViewsHearEveryChange) {
    DialogModel dialog("Add Event Handler");
    dialog.Add({1, FieldKind::Radio, "Transition", {}, true, true, 1});
    dialog.Add({2, FieldKind::Radio, "Internal", {}, true, false, 1});
    dialog.Add({3, FieldKind::Radio, "Other group", {}, true, true, 2});
    std::vector<int> changes;
    dialog.fieldChanged = [&](int id) { changes.push_back(id); };
    dialog.UserCheck(2, true);
    EXPECT_FALSE(dialog.GetField(1).checked);
    EXPECT_TRUE(dialog.GetField(2).checked);
    EXPECT_TRUE(dialog.GetField(3).checked) << "another group is left alone";
    // The field the user checked is reported first, then the one cleared because of it.
    EXPECT_EQ(changes, (std::vector<int>{2, 1}));
    EXPECT_THROW(dialog.UserCheck(2, false), DialogUseError) << "a radio is cleared only by checking another";
}

TEST(DialogModel, UserActionsTheFieldsDoNotAllowAreRefused) {
    DialogModel dialog("Set Default State");
    dialog.Add({1, FieldKind::Choice, "State", {}, true, false, 0, {"Idle", "Busy"}, 0});
    // The trailing false makes this field refuse the text below; a text field added without it
    // accepts typing.
    dialog.Add({2, FieldKind::Text, "Name", {}, false});
    dialog.Add({3, FieldKind::Label, "Hint"});
    EXPECT_THROW(dialog.UserSetText(2, "x"), DialogUseError);
    EXPECT_THROW(dialog.UserPress(3), DialogUseError);
    // The list has two entries, so 1 is the last valid index and 2 is just past the end. The next
    // two lines use an id that was not added and one that is already taken.
    EXPECT_THROW(dialog.UserChoose(1, 2), DialogUseError);
    EXPECT_THROW(dialog.UserSetText(9, "x"), DialogUseError);
    EXPECT_THROW(dialog.Add({1, FieldKind::Label}), DialogUseError);
    dialog.UserChoose(1, 1);
    EXPECT_EQ(dialog.GetField(1).current, 1);
    EXPECT_EQ(dialog.GetField(2).text, "") << "a refused action changes nothing";
}

TEST(DialogModel, HandlersDecideHowItEnds) {
    DialogModel dialog("New Application");
    dialog.Add({1, FieldKind::Button, "Close"});
    int cancelled = 0;
    dialog.onCommand = [](DialogModel &m, int) { m.end(DialogResult::Ok); };
    dialog.onCancel = [&](DialogModel &) { ++cancelled; };
    std::vector<DialogResult> ends;
    dialog.ended = [&](DialogResult result) { ends.push_back(result); };
    dialog.Start();
    dialog.UserPress(1);
    dialog.UserCancel(); // already ended: nothing more happens
    EXPECT_EQ(ends, std::vector<DialogResult>{DialogResult::Ok});
    // The cancel came after the command handler had ended the dialog, so it does not reach
    // onCancel.
    EXPECT_EQ(cancelled, 0);
    dialog.Start();
    // Start() clears the result of the previous run, so one model can be shown several times.
    EXPECT_FALSE(dialog.Result()) << "shown again, it runs afresh";
}

TEST(DialogModel, ADisabledOkAndAMissingCancelCannotEndIt) {
    DialogModel dialog("Set Default State");
    std::vector<DialogResult> ends;
    int dialogChanges = 0;
    dialog.ended = [&](DialogResult result) { ends.push_back(result); };
    dialog.dialogChanged = [&] { ++dialogChanges; };
    dialog.Start();
    dialog.SetOkEnabled(false);
    dialog.SetCancelAllowed(false);
    // Neither call throws or ends the dialog. Once OK is enabled again, UserOk() ends it without a
    // handler being set.
    dialog.UserOk();
    dialog.UserCancel(); // Escape
    EXPECT_TRUE(ends.empty());
    dialog.SetOkEnabled(true);
    dialog.UserOk();
    EXPECT_EQ(ends, std::vector<DialogResult>{DialogResult::Ok});
    dialog.SetTitle("Another");
    dialog.SetFocus(4);
    // The five are two OK changes, one Cancel change, the title and the focus; starting and ending
    // do not count here.
    EXPECT_EQ(dialogChanges, 5) << "a view hears title, OK, Cancel and focus";
}

TEST(DialogModel, AnEditableListTakesTypedText) {
    DialogModel dialog("Add Event Handler");
    dialog.Add({.id = 1, .kind = FieldKind::Choice, .items = {"EvA"}, .editable = true});
    dialog.Add({.id = 2, .kind = FieldKind::Choice, .items = {"Idle"}});
    dialog.Add({.id = 3, .kind = FieldKind::Text});
    dialog.UserSetText(1, "EvTyped");
    EXPECT_EQ(dialog.GetField(1).text, "EvTyped");
    EXPECT_THROW(dialog.UserSetText(2, "x"), DialogUseError) << "a plain list has no edit field";
    dialog.SetCaret(3, 2);
    // A caret set by the program is kept until text is typed, after which -1 means that no
    // position is requested.
    EXPECT_EQ(dialog.GetField(3).caret, 2);
    dialog.UserSetText(3, "abc");
    EXPECT_EQ(dialog.GetField(3).caret, -1) << "typing leaves the caret to the view";
}

} // namespace
} // namespace velmora::ui
