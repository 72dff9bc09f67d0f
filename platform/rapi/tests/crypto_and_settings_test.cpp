// The login's digest, the secret file and the server address setting.
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "sha256.h"
#include "vrapi/secret.h"
#include "vrapi/settings.h"

namespace velmora::rapi {
namespace {

// Two lower-case characters a byte, high half first: 0xba gives "ba".
std::string Hex(const Digest &digest) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest)
        text += {kHex[byte >> 4], kHex[byte & 15]};
    return text;
}

// The empty message is padding alone. The 1000-byte one fills 15 blocks of 64 bytes and leaves 40
// over, so it covers both whole blocks and a partly filled last one.
TEST(Sha256, KnownDigests) {
    struct Case {
        std::string message;
        const char *digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const Case &c : cases) {
        Sha256 hash;
        hash.Update(c.message.data(), c.message.size());
        EXPECT_EQ(Hex(hash.Finish()), c.digest) << c.message.size() << " bytes";
    }
}

// HMAC first hashes a key longer than the 64-byte block, and pads a shorter one with zeros; the
// 131-byte and 4-byte keys take one path each.
TEST(Sha256, HmacOfShortAndLongKeys) {
    const std::string message = "what do ya want for nothing?";
    EXPECT_EQ(Hex(HmacSha256("Jefe", message.data(), message.size())),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    const std::string longMessage = "Test Using Larger Than Block-Size Key - Hash Key First";
    EXPECT_EQ(Hex(HmacSha256(std::string(131, '\xaa'), longMessage.data(), longMessage.size())),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

// Gives each test a folder named by process id and test name, so that test processes running at
// once don't share files. SetUp also removes the folder first, because a run that died may have
// left one under the same name.
class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("vrapi-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string Path(const char *name) const { return (folder_ / name).string(); }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the test goes on to load it.
    void Write(const char *name, const std::string &text) const { std::ofstream(Path(name)) << text; }

    std::filesystem::path folder_;
};

using SecretFile = TempFolder;

TEST_F(SecretFile, IsCreatedPrivateAndReadBack) {
    std::string secret, again, error;
    ASSERT_TRUE(LoadOrCreateSecret(Path("secret"), secret, error)) << error;
    EXPECT_EQ(secret.size(), 64u);
    struct stat info {};
    ASSERT_EQ(::stat(Path("secret").c_str(), &info), 0);
    // st_mode also holds the file type; the mask leaves the permission bits, which must be read
    // and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The second call must read the file: a newly made secret would differ from the first.
    ASSERT_TRUE(LoadOrCreateSecret(Path("secret"), again, error)) << error;
    EXPECT_EQ(again, secret);
}

// The mode cases use a secret of accepted length and the length cases use mode 0600, so each
// refusal has one cause. notSaid catches a message that blames a permission or a class of users
// not at fault.
TEST_F(SecretFile, RefusalsSayWhatIsWrong) {
    const std::string goodSecret = "0123456789abcdef";
    struct Case {
        const char *name;
        std::string content;
        mode_t mode;
        std::vector<std::string> said;    // every one of these is in the message
        std::vector<std::string> notSaid; // none of these is
    } cases[] = {
        {"others-write",
         goodSecret,
         0602,
         {"is writable by others", "0602", "chmod 600"},
         {"readable", "group"}},
        {"others-read-write", goodSecret, 0606, {"readable and writable by others"}, {"group"}},
        {"group-read", goodSecret, 0640, {"readable by its group", "0640"}, {"others", "writable"}},
        {"group-write-others-read", goodSecret, 0624, {"writable by its group; readable by others"}, {}},
        {"others-run", goodSecret, 0601, {"executable by others"}, {"readable"}},
        {"empty", "\n", 0600, {"is empty"}, {}},
        {"one-character", "x\n", 0600, {"too short (1 bytes; at least 16", "delete the file"}, {}},
        {"fifteen-characters", goodSecret.substr(1) + "\n", 0600, {"too short (15 bytes"}, {}},
    };
    for (const Case &c : cases) {
        Write(c.name, c.content);
        // Set after the write, because the umask has a say in the mode a new file gets.
        ASSERT_EQ(::chmod(Path(c.name).c_str(), c.mode), 0);
        std::string secret, error;
        EXPECT_FALSE(LoadOrCreateSecret(Path(c.name), secret, error)) << c.name;
        for (const std::string &part : c.said)
            EXPECT_NE(error.find(part), std::string::npos) << c.name << ": " << error;
        for (const std::string &part : c.notSaid)
            EXPECT_EQ(error.find(part), std::string::npos) << c.name << ": " << error;
    }
    // Together with the 15-character case this pins the limit at 16. The trailing newline is
    // neither counted nor kept.
    Write("sixteen", goodSecret + "\n");
    ASSERT_EQ(::chmod(Path("sixteen").c_str(), 0600), 0);
    std::string secret, error;
    EXPECT_TRUE(LoadOrCreateSecret(Path("sixteen"), secret, error)) << error;
    EXPECT_EQ(secret, goodSecret);
}

using AddressSetting = TempFolder;

TEST_F(AddressSetting, DefaultsAndLines) {
    ServerAddress address;
    std::string error;
    // A missing file is no error; the address then holds the defaults.
    ASSERT_TRUE(LoadServerAddress(Path("missing"), address, error));
    EXPECT_EQ(address.host, "127.0.0.1");
    EXPECT_EQ(address.port, kDefaultPort);

    // Covers a comment line, a CRLF ending, "=" with and without spaces, and blanks at both ends
    // of a line.
    Write("rapi.conf", "# the board on the bench\nhost = board.local\r\n  port=5000  \n");
    ASSERT_TRUE(LoadServerAddress(Path("rapi.conf"), address, error)) << error;
    EXPECT_EQ(address.host, "board.local");
    EXPECT_EQ(address.port, 5000);
}

TEST_F(AddressSetting, BadLinesNameTheLine) {
    for (const char *text : {"host = a\nport = 70000\n", "host = a\nspeed = 3\n", "host = a\nport = 12x\n"}) {
        ServerAddress address;
        std::string error;
        Write("rapi.conf", text);
        EXPECT_FALSE(LoadServerAddress(Path("rapi.conf"), address, error)) << text;
        EXPECT_NE(error.find("rapi.conf:2:"), std::string::npos) << error;
    }
}

TEST_F(AddressSetting, ASavedAddressReadsBackAndABadOneLeavesTheFileAsItWas) {
    ServerAddress saved{"board.local", 5001};
    std::string error;
    ASSERT_TRUE(SaveServerAddress(Path("rapi.conf"), saved, error)) << error;
    ServerAddress read;
    ASSERT_TRUE(LoadServerAddress(Path("rapi.conf"), read, error)) << error;
    EXPECT_EQ(read.host, saved.host);
    EXPECT_EQ(read.port, saved.port);

    // Written out as it stands, the host "a\nport = 9" would add a port line of its own. The file
    // is loaded again after each refusal, so the case that damaged it is the one reported.
    for (const ServerAddress &bad :
         {ServerAddress{"", 5}, ServerAddress{"a b", 5}, ServerAddress{"a\nport = 9", 5},
          ServerAddress{"a#b", 5}, ServerAddress{"board", 0}}) {
        error.clear();
        EXPECT_FALSE(SaveServerAddress(Path("rapi.conf"), bad, error)) << bad.host;
        EXPECT_FALSE(error.empty());
        ASSERT_TRUE(LoadServerAddress(Path("rapi.conf"), read, error));
        EXPECT_EQ(read.host, "board.local") << bad.host;
    }
}

} // namespace
} // namespace velmora::rapi
