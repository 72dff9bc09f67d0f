// Registering a real class server library, creating its object by ProgID, and unregistering.
#include "com/class_registry.h"
#include "com/dispatch_args.h"
#include "vtesting/file_size_limit.h"
#include "vtesting/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace velmora::com {
namespace {

using vtesting::TempHome;

constexpr CLSID kGreeterClsid{0x5E1A0000, 0x7C4B, 0x4D21, {0x9A, 0x30, 0x56, 0x45, 0x4C, 0x4D, 0x20, 0x01}};

// Reads the raw bytes so that files can be compared exactly. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Calls member 1 of the greeter with one string and returns the string it answers with. The text
// is copied out before VariantClear frees the result, and a result of another type gives "<no
// string>" so that the caller's comparison fails visibly.
std::string Greet(IDispatch &greeter, const std::string &name) {
    DispatchArgBuilder args;
    args.String(name);
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(greeter.Invoke(1, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, args.Params(), &result,
                             nullptr, nullptr),
              S_OK);
    std::string text = result.vt == VT_BSTR ? Utf8FromBstr(result.bstrVal) : "<no string>";
    VariantClear(&result);
    return text;
}

class ClassRegistryTest : public ::testing::Test {
  protected:
    // Declared before registry_ because members are constructed in order: the temporary home must
    // be in place when the registry works out its default path.
    TempHome home_;
    ClassRegistry registry_;
};

TEST_F(ClassRegistryTest, LivesInThePerUserFolder) {
    EXPECT_EQ(registry_.File(), home_.Folder() + "/classes.reg");
}

TEST_F(ClassRegistryTest, RegisterThenCreateByProgIdThenUnregister) {
    // Another class is registered already; unregistering ours must leave it alone.
    RegistrationScript other;
    other.Shared("CLSID").Replaced("CLSID\\{A}").Value("CLSID\\{A}", "@", "Other Class");
    ASSERT_TRUE(registry_.ApplyScript(other, "/lib/other.so").IsOk());
    // Snapshot with the other class alone in it; after the round trip the file must match it byte
    // for byte.
    const std::string before = ReadFile(registry_.File());

    const Status registered = registry_.Register(VELMORA_TEST_SERVER);
    ASSERT_TRUE(registered.IsOk()) << registered.message;
    const auto store = registry_.Read();
    ASSERT_TRUE(store.has_value());
    // The key is built from the constant above, so the test also pins the CLSID that the server
    // library registers.
    const std::string server = "CLSID\\" + FormatGuid(kGreeterClsid) + "\\InprocServer32";
    EXPECT_EQ(store->GetValue(server, "ThreadingModel"), "Apartment");
    EXPECT_EQ(store->GetValue(server, "@").value_or("").front(), '/'); // a full path

    // Both the versioned name and the plain one must lead to the same class.
    for (const char *progId : {"Velmora.TestGreeter.1", "Velmora.TestGreeter"}) {
        SCOPED_TRACE(progId);
        EXPECT_EQ(registry_.ClsidFromProgId(progId), kGreeterClsid);
        // Lives for one pass of the loop, so no greeter is held when the library is unregistered
        // below.
        ComPtr<IDispatch> greeter;
        const Status created = registry_.CreateInstance(progId, IDispatch::kIid, greeter.PutVoid());
        ASSERT_TRUE(created.IsOk()) << created.message;
        ASSERT_TRUE(greeter);
        EXPECT_EQ(Greet(*greeter.Get(), "Ramulo"), "Hello, Ramulo");
    }

    const Status unregistered = registry_.Unregister(VELMORA_TEST_SERVER);
    ASSERT_TRUE(unregistered.IsOk()) << unregistered.message;
    EXPECT_EQ(ReadFile(registry_.File()), before);
    ComPtr<IDispatch> gone;
    EXPECT_EQ(registry_.CreateInstance("Velmora.TestGreeter", IDispatch::kIid, gone.PutVoid()).hr,
              REGDB_E_CLASSNOTREG);
}

TEST_F(ClassRegistryTest, ServerRefusesInterfacesItLacks) {
    ASSERT_TRUE(registry_.Register(VELMORA_TEST_SERVER).IsOk());
    constexpr IID kOther{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // Starts non-null so that the last check proves a failed creation sets the pointer to null.
    void *object = reinterpret_cast<void *>(1);
    const Status created = registry_.CreateInstance("Velmora.TestGreeter", kOther, &object);
    EXPECT_EQ(created.hr, E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
}

TEST_F(ClassRegistryTest, CreationFailuresSayWhy) {
    // Classes whose registration points at unusable libraries, written straight into the file.
    auto clsid = [](std::uint32_t n) { return FormatGuid(GUID{n, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}); };
    RegistryStore store;
    // Class 1 names a file that does not exist, class 2 a library that loads but lacks the factory
    // function, and class 3 has a key but no library.
    store.SetValue("CLSID\\" + clsid(1) + "\\InprocServer32", "@", "/nowhere/lib.so");
    store.SetValue("CLSID\\" + clsid(2) + "\\InprocServer32", "@", VELMORA_COM_LIBRARY); // no entry points
    store.CreateKey("CLSID\\" + clsid(3));
    store.SetValue("Missing.Lib\\CLSID", "@", clsid(1));
    store.SetValue("No.Factory\\CLSID", "@", clsid(2));
    store.SetValue("No.Server\\CLSID", "@", clsid(3));
    store.SetValue("Bad.Clsid\\CLSID", "@", "not a guid");
    // These two name each other as current version, so a lookup that follows CurVer must give up
    // after some number of steps.
    store.SetValue("Loop.A\\CurVer", "@", "Loop.B");
    store.SetValue("Loop.B\\CurVer", "@", "Loop.A");
    store.CreateKey("Bare.ProgId");
    {
        // The block closes the stream, which flushes the text to the file before the registry
        // reads it.
        std::ofstream out(registry_.File(), std::ios::binary);
        out << store.Format();
    }

    const struct {
        const char *progId;
        HRESULT expected;
        const char *says;
    } cases[] = {
        {"Not.Registered", REGDB_E_CLASSNOTREG, "no class is registered as \"Not.Registered\""},
        {"", CO_E_CLASSSTRING, "is not a ProgID"},
        {"CLSID\\{1}", CO_E_CLASSSTRING, "is not a ProgID"},
        {"Missing.Lib", CO_E_DLLNOTFOUND, "cannot load \"/nowhere/lib.so\""},
        {"No.Factory", CO_E_ERRORINDLL, "does not export VelmoraCreateInstance"},
        {"No.Server", REGDB_E_CLASSNOTREG, "has no registered library"},
        {"Bad.Clsid", REGDB_E_CLASSNOTREG, "malformed CLSID \"not a guid\""},
        {"Loop.A", REGDB_E_CLASSNOTREG, "too many CurVer steps"},
        {"Bare.ProgId", REGDB_E_CLASSNOTREG, "names neither a CLSID nor a current version"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.progId);
        void *object = nullptr;
        const Status status = registry_.CreateInstance(c.progId, IDispatch::kIid, &object);
        EXPECT_EQ(status.hr, c.expected) << HResultName(status.hr);
        // REGDB_E_CLASSNOTREG covers several causes in this table, so the message is what tells
        // them apart.
        EXPECT_NE(status.message.find(c.says), std::string::npos) << status.message;
        EXPECT_EQ(object, nullptr);
    }
}

// Register and Unregister must fail alike: the first file is missing, and the second library
// exists but is no class server.
TEST_F(ClassRegistryTest, RegisteringAFileThatIsNoServerFails) {
    const struct {
        std::string library;
        HRESULT expected;
    } cases[] = {
        {home_.Folder() + "/missing.so", CO_E_DLLNOTFOUND},
        {VELMORA_COM_LIBRARY, CO_E_ERRORINDLL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.library);
        EXPECT_EQ(registry_.Register(c.library).hr, c.expected);
        EXPECT_EQ(registry_.Unregister(c.library).hr, c.expected);
    }
}

TEST_F(ClassRegistryTest, ADamagedRegistryIsNeitherUsedNorOverwritten) {
    const std::string damaged = "[CLSID\nnot a registry\n";
    {
        std::ofstream out(registry_.File(), std::ios::binary);
        out << damaged;
    }
    const Status registered = registry_.Register(VELMORA_TEST_SERVER);
    EXPECT_EQ(registered.hr, REGDB_E_READREGDB);
    EXPECT_NE(registered.message.find("line 1"), std::string::npos) << registered.message;
    EXPECT_EQ(ReadFile(registry_.File()), damaged);
    void *object = nullptr;
    EXPECT_EQ(registry_.CreateInstance("Velmora.TestGreeter", IDispatch::kIid, &object).hr,
              REGDB_E_READREGDB);
}

// A disk that fails the write keeps the registry byte for byte, and the error says why.
TEST_F(ClassRegistryTest, AFailedWriteKeepsTheRegistryAndSaysWhy) {
    RegistrationScript first;
    first.Shared("CLSID").Replaced("CLSID\\{A}").Value("CLSID\\{A}", "@", "First Class");
    ASSERT_TRUE(registry_.ApplyScript(first, "/lib/first.so").IsOk());
    const std::string before = ReadFile(registry_.File());

    RegistrationScript second;
    // The 4096-byte value makes the new text outgrow the limit set below, which leaves room for 16
    // bytes more than the present file.
    second.Shared("CLSID").Replaced("CLSID\\{B}").Value("CLSID\\{B}", "@", std::string(4096, 'b'));
    Status written = Status::Ok();
    {
        // Holds for this block alone, so the checks afterwards run without the limit.
        const velmora::testing::FileSizeLimit limit(before.size() + 16);
        written = registry_.ApplyScript(second, "/lib/second.so");
    }
    EXPECT_FALSE(written.IsOk());
    // This is the system's text for EFBIG, the error of a write past the file size limit.
    EXPECT_NE(written.message.find("File too large"), std::string::npos) << written.message;
    EXPECT_EQ(ReadFile(registry_.File()), before);
    EXPECT_FALSE(std::ifstream(registry_.File() + ".new").good()); // nothing left beside it
}

TEST_F(ClassRegistryTest, TheFolderIsCreatedPrivate) {
    // Two levels of folders are missing here, so registering has to create them before it can
    // write the file.
    ClassRegistry nested(home_.Folder() + "/deeper/velmora/classes.reg");
    ASSERT_TRUE(nested.Register(VELMORA_TEST_SERVER).IsOk());
    struct stat info {};
    ASSERT_EQ(::stat((home_.Folder() + "/deeper/velmora").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the permissions: the
    // owner's alone, with no access for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(nested.File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

} // namespace
} // namespace velmora::com
