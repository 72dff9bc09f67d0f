// The golden files compiled as the user's project compiles them (the created files as C and as
// C++, the series' files as C++) and run on the engine.
#include <gtest/gtest.h>

#include "Events.h"
#include "Radio.h"
#include "sme.h"

extern "C" {
SME_APP_DEC(Player);
SME_APP_DEC(Door);
SME_APP_DEC(Radio);
}

namespace {

class GoldenFilesRun : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(SmeInitEngine(&context_), 0); }
    SME_ENGINE_CONTEXT_T context_{};
};

TEST_F(GoldenFilesRun, CreatedApplicationsStartInTheirRootState) {
    for (SME_APP_T *app : {SME_APP(Player), SME_APP(Door)}) {
        ASSERT_EQ(SmeActivateApp(app, nullptr), 1) << app->appName;
        EXPECT_EQ(app->currentState, 0) << app->appName;
        EXPECT_EQ(SmeDeactivateApp(app), 1);
    }
}

TEST_F(GoldenFilesRun, SeriesApplicationReachesItsDefaultAndTakesItsHandlers) {
    SME_APP_T *radio = SME_APP(Radio);
    ASSERT_EQ(SmeActivateApp(radio, nullptr), 1);
    EXPECT_EQ(radio->currentState, On);
    EXPECT_EQ(radio->stateTable[Manual].parent, Playing);
    EXPECT_EQ(radio->stateTable[Playing].defaultChild, Manual);

    SME_EVENT_T *power = SmeCreateIntEvent(EV_POWER, 0, 0, 0, nullptr);
    EXPECT_EQ(SmeDispatchEvent(power, radio), 0); // On lost its EV_POWER handler
    SmeDeleteEvent(power);
    EXPECT_EQ(radio->currentState, On);
    EXPECT_EQ(SmeDeactivateApp(radio), 1);
}

} // namespace
