// Per-user shared sections: one address per name in a process, the same bytes across processes.
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "peer_process.h"
#include "vtesting/temp_folder.h"
#include "vwin/shared_section.h"

namespace {

// Maps and opens named sections in the test process and, where a second process matters, has a
// peer program store one value into a slot. The peer prints "ok" once the value is stored and then
// ends, so the test reads that line and waits before it looks at the slot. Sections are files in
// the shared folder under ProcessTestHome(). The tests unmap nothing, so each uses section names
// of its own.
TEST(SharedSection, IsZeroFilledPrivateAndMappedOncePerProcess) {
    void *first = vwin::MapSharedSection("zeroes", 64);
    ASSERT_NE(first, nullptr);
    // A later request may ask for less than was mapped, and it gets the same address.
    EXPECT_EQ(vwin::MapSharedSection("zeroes", 32), first);
    EXPECT_EQ(vwin::MapSharedSection("zeroes", 128), nullptr) << "larger than the mapping";
    const auto *bytes = static_cast<const unsigned char *>(first);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(bytes[i], 0) << i;

    struct stat info {};
    ASSERT_EQ(stat((vtesting::ProcessTestHome() + "/shared").c_str(), &info), 0);
    // st_mode also holds the file type, so the mask leaves just the permission bits.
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
    // Stored before the peer starts: finding 5 again at the end shows that a second process
    // mapping the section does not zero it.
    slots[1].store(5);
    peer::Process writer({"section", "across", "3", "123456"});
    ASSERT_TRUE(writer.Started());
    EXPECT_EQ(writer.ReadLine(), "ok");
    writer.Wait();
    EXPECT_EQ(slots[3].load(), 123456u);
    EXPECT_EQ(slots[1].load(), 5u);
}

// Opening only looks at what exists: it creates no file and no folder, and finds what this or
// another process made.
TEST(SharedSection, OpeningCreatesNothingAndFindsWhatOthersMade) {
    const std::string home = vtesting::ProcessTestHome();
    EXPECT_EQ(vwin::OpenSharedSection("never-made", 8), nullptr);
    EXPECT_FALSE(std::filesystem::exists(home + "/shared/never-made.section"));

    peer::Process maker({"section", "made-elsewhere", "2", "77"});
    ASSERT_TRUE(maker.Started());
    EXPECT_EQ(maker.ReadLine(), "ok");
    maker.Wait();
    // This process has not mapped the name yet and the peer has ended, so the 77 must come from
    // the section that the peer left behind.
    auto *slots = static_cast<std::atomic<uint32_t> *>(vwin::OpenSharedSection("made-elsewhere", 64));
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots[2].load(), 77u);
    EXPECT_EQ(vwin::MapSharedSection("made-elsewhere", 64), slots) << "one address per name";
    EXPECT_EQ(vwin::OpenSharedSection("made-elsewhere", 128), nullptr) << "larger than the section";

    void *made = vwin::MapSharedSection("made-here", 16);
    EXPECT_EQ(vwin::OpenSharedSection("made-here", 16), made);

    // Without the per-user folder, nothing is made on the way either.
    const std::string missing = home + "/missing";
    ASSERT_EQ(setenv("VELMORA_HOME", missing.c_str(), 1), 0);
    EXPECT_EQ(vwin::OpenSharedSection("elsewhere", 8), nullptr);
    EXPECT_FALSE(std::filesystem::exists(missing));
    // The variable holds for the whole process, so it must name the real test home again before
    // another test runs.
    ASSERT_EQ(setenv("VELMORA_HOME", home.c_str(), 1), 0);
}

} // namespace
