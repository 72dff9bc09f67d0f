// Per-user shared sections: one address per name in a process, the same bytes across processes.
#include <sys/stat.h>

#include <atomic>

#include <gtest/gtest.h>

#include "peer_process.h"
#include "vtesting/temp_folder.h"
#include "vwin/shared_section.h"

namespace {

TEST(SharedSection, IsZeroFilledPrivateAndMappedOncePerProcess) {
    void *first = vwin::MapSharedSection("zeroes", 64);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(vwin::MapSharedSection("zeroes", 32), first);
    EXPECT_EQ(vwin::MapSharedSection("zeroes", 128), nullptr) << "larger than the mapping";
    const auto *bytes = static_cast<const unsigned char *>(first);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(bytes[i], 0) << i;

    struct stat info {};
    ASSERT_EQ(stat((vtesting::ProcessTestHome() + "/shared").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((vtesting::ProcessTestHome() + "/shared/zeroes.section").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(SharedSection, RefusesNamesThatCouldLeaveItsFolder) {
    for (const char *name : {"", "../escape", "a/b", ".hidden", "white space",
                             "a-name-that-is-far-too-long-to-be-a-section-name-anyone-would-choose"}) {
        EXPECT_EQ(vwin::MapSharedSection(name, 8), nullptr) << name;
    }
    EXPECT_EQ(vwin::MapSharedSection(nullptr, 8), nullptr);
    EXPECT_EQ(vwin::MapSharedSection("ok", 0), nullptr);
}

TEST(SharedSection, AnotherProcessSeesTheSameBytes) {
    auto *slots = static_cast<std::atomic<uint32_t> *>(vwin::MapSharedSection("across", 64));
    ASSERT_NE(slots, nullptr);
    slots[1].store(5);
    peer::Process writer({"section", "across", "3", "123456"});
    ASSERT_TRUE(writer.Started());
    EXPECT_EQ(writer.ReadLine(), "ok");
    writer.Wait();
    EXPECT_EQ(slots[3].load(), 123456u);
    EXPECT_EQ(slots[1].load(), 5u);
}

} // namespace
