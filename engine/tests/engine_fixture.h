// A thread with a freshly initialised engine context and an empty call trace.
#pragma once

#include <gtest/gtest.h>

#include "call_trace.h"
#include "sme.h"

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(SmeInitEngine(&context_), 0);
        TheTrace().Clear();
    }
    // Activates an application and forgets the calls that activation made.
    void ActivateQuietly(SME_APP_T *pApp, SME_APP_T *pParent = nullptr) {
        ASSERT_EQ(SmeActivateApp(pApp, pParent), 1);
        TheTrace().Clear();
    }
    void TearDown() override {
        // Application records are static: leave them inactive for the next test.
        for (SME_APP_T *pApp = context_.activeApps; pApp;) {
            SME_APP_T *next = pApp->nextActive;
            pApp->currentState = SME_INVALID_STATE;
            pApp->nextActive = pApp->parentApp = nullptr;
            pApp = next;
        }
    }
    const std::vector<std::string> &Calls() { return TheTrace().lines; }

    SME_ENGINE_CONTEXT_T context_{};
};
