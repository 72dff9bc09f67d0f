// The engine library can be opened at run time, as the remote API server opens it, and its
// thread binding still holds one context per thread. (The context slot uses the initial-exec TLS
// model, which needs room in the static TLS block that the loader keeps for such libraries.)
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <thread>

#include "sme.h"

namespace {

class OpenedEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        library_ = dlopen(KELVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        initEngine_ = reinterpret_cast<decltype(&SmeInitEngine)>(dlsym(library_, "SmeInitEngine"));
        createEvent_ = reinterpret_cast<decltype(&SmeCreateIntEvent)>(dlsym(library_, "SmeCreateIntEvent"));
        ASSERT_NE(initEngine_, nullptr);
        ASSERT_NE(createEvent_, nullptr);
    }
    void TearDown() override {
        if (library_) dlclose(library_);
    }

    void *library_ = nullptr;
    decltype(&SmeInitEngine) initEngine_ = nullptr;
    decltype(&SmeCreateIntEvent) createEvent_ = nullptr;
};

TEST_F(OpenedEngine, BindsAContextToTheCallingThreadOnly) {
    static SME_ENGINE_CONTEXT_T context;
    ASSERT_EQ(initEngine_(&context), 1);
    SME_EVENT_T *own = createEvent_(7, 0, 0, 0, nullptr);
    EXPECT_EQ(own, &context.eventPool[0]);

    SME_EVENT_T *other = own;
    std::thread([&] { other = createEvent_(7, 0, 0, 0, nullptr); }).join();
    EXPECT_EQ(other, nullptr) << "a thread that bound no context must not see another thread's";
}

// Only the debug builds check what tables hand them; the release builds carry none of it, not
// even the hook's setter.
TEST_F(OpenedEngine, OnlyTheDebugBuildHasTheCheckFailureHook) {
    EXPECT_EQ(dlsym(library_, "SmeSetCheckFailureHook") != nullptr, KELVANE_TEST_DEBUG != 0);
}

} // namespace
