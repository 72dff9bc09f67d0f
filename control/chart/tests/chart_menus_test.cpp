/*
 * Checks the context menus, the transition list and the effects of menu commands as plain data,
 * with no window. The menus are computed from a ChartModel, and the transition list also needs a
 * layout, whose transition numbers it is given. EffectOf needs neither, since it maps a command
 * and a state number to a message and follow-up flags.
 */
#include "ramulo/chart/chart_menus.h"

#include <gtest/gtest.h>

#include "chart_tree.h"

namespace velmora::ramulo::chart {
namespace {

using testing::ChartTree;

// Reduces a menu to its gray flags so that one comparison covers their order and the menu's
// length.
std::vector<bool> Grayed(const std::vector<MenuItem> &menu) {
    std::vector<bool> grayed;
    for (const MenuItem &item : menu)
        grayed.push_back(item.grayed);
    return grayed;
}

TEST(ChartMenus, StateMenusGrayWhatCannotBeDone) {
    ChartTree chart;
    const Node a = chart.State(chart.app, "A");
    chart.State(chart.app, "B");
    // A gets an entry but no exit and the application the reverse, so different items turn gray in
    // the two menus.
    chart.SetEntryExit(a, "AEntry", "");
    chart.SetEntryExit(chart.app, "", "AppExit");
    const ChartModel model = ChartModel::Build(chart.tree, chart.app);

    const std::vector<MenuItem> background = ContextMenu(model, -1);
    ASSERT_EQ(background.size(), 2u);
    EXPECT_EQ(background[0], (MenuItem{kCmdSaveBmp, "Save as BMP file", false}));
    EXPECT_EQ(background[1], (MenuItem{kCmdSaveTxt, "Save as TXT file", false}));

    const std::vector<MenuItem> application = ContextMenu(model, 0);
    EXPECT_EQ(application[1], (MenuItem{kCmdRemoveApplication, "Remove Application", false}));
    // Command 0 marks an entry that is not a command, yet it still takes a position in the gray
    // list below.
    EXPECT_EQ(application[3].command, 0u);
    EXPECT_EQ(Grayed(application), (std::vector<bool>{false, false, false, false, true, false}));

    const std::vector<MenuItem> defaultState = ContextMenu(model, 1);
    EXPECT_EQ(defaultState[1].text, "Set As Default");
    // A is its parent's first state and so already the default, which grays "Set As Default"; the
    // last item is gray because A has no exit function. B, as state 2, is not the default.
    EXPECT_EQ(Grayed(defaultState), (std::vector<bool>{false, true, false, false, false, false, true}));
    EXPECT_FALSE(ContextMenu(model, 2)[1].grayed);
}

TEST(ChartMenus, TransitionMenuNamesBothEndsAndTheAction) {
    ChartTree chart;
    const Node a = chart.State(chart.app, "A");
    const Node b = chart.State(chart.app, "B");
    chart.Handler(a, "EV_GO", "B", "OnGo");
    chart.Handler(b, "EV_BACK", "A", "");
    const ChartModel model = ChartModel::Build(chart.tree, chart.app);
    ChartLayout layout;
    layout.Update(model, MonospaceMetrics());
    // The list keeps the order it is given. Command numbers follow the position in the menu, not
    // the transition number: transition 1 comes first and gets 1524.
    const std::vector<TransitionMenuEntry> menu = TransitionMenu(model, layout, {1, 0});
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0], (TransitionMenuEntry{1524, "B -> A:  EV_BACK", " ", true}));
    EXPECT_EQ(menu[1], (TransitionMenuEntry{
                           1525, "A -> B:  EV_GO",
                           "Action:  OnGo(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)", false}));
}

TEST(ChartMenus, EachCommandSendsItsMessageAndClosesOrRereadsAsItMust) {
    struct Case {
        unsigned command;
        CommandEffect effect;
    };
    // Each case is sent for state 3, but removing the application carries 0 instead. Entry and
    // exit share message 1239 and differ in the value after the state, 0 or 1. Saving a bitmap
    // yields a default effect.
    const std::vector<Case> cases = {
        {kCmdNewState, {1234, 3, 0, false, false, false, true, true}},
        {kCmdAddEventHandler, {1236, 3, 0, false, false, false, true, true}},
        {kCmdDeleteState, {1238, 3, 0, false, false, false, true, true}},
        {kCmdSetAsDefault, {1237, 3, 0, false, false, false, false, true}},
        {kCmdRemoveApplication, {1235, 0, 0, false, false, true, false, false}},
        {kCmdGoToEntry, {1239, 3, 0, true, true, false, false, false}},
        {kCmdGoToExit, {1239, 3, 1, true, true, false, false, false}},
        {kCmdSaveBmp, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EffectOf(c.command, 3), c.effect) << c.command;
}

} // namespace
} // namespace velmora::ramulo::chart
