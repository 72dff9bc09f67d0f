// The in-memory registry and its text form.
#include "com/registry_store.h"

#include <gtest/gtest.h>

namespace velmora::com {
namespace {

TEST(RegistryStoreTest, KeysAndValuesIgnoreCaseAndKeepTheirSpelling) {
    RegistryStore store;
    store.SetValue("CLSID\\{A}\\InprocServer32", "ThreadingModel", "Apartment");
    EXPECT_TRUE(store.HasKey("clsid"));
    EXPECT_TRUE(store.HasKey("CLSID\\{a}")); // ancestors were created
    EXPECT_EQ(store.GetValue("clsid\\{a}\\inprocserver32", "threadingmodel"), "Apartment");
    // SubKeys gives full paths in their stored spelling, not just the last component.
    EXPECT_EQ(store.SubKeys("CLSID"), (std::vector<std::string>{"CLSID\\{A}"}));
    store.SetValue("clsid\\{A}\\InprocServer32", "THREADINGMODEL", "Both");
    EXPECT_EQ(store.GetValue("CLSID\\{A}\\InprocServer32", "ThreadingModel"), "Both");
    EXPECT_NE(store.Format().find("ThreadingModel=Both"), std::string::npos); // first spelling kept
}

TEST(RegistryStoreTest, DeleteTreeTakesTheSubtreeOnly) {
    RegistryStore store;
    store.SetValue("CLSID\\{A}\\InprocServer32", "@", "a.so");
    // Starts with the same characters as the deleted key but is not below it, so matching on the
    // bare prefix without the following backslash would take it as well.
    store.SetValue("CLSID\\{A}x", "@", "sibling with a longer name");
    // A space sorts before a backslash in byte order, so this key falls between CLSID\{A} and
    // CLSID\{A}\InprocServer32. A deletion that stopped at the first key outside the subtree would
    // leave InprocServer32 behind.
    store.SetValue("CLSID\\{A} y", "@", "sibling that sorts before the subtree");
    EXPECT_TRUE(store.DeleteTree("CLSID\\{A}"));
    EXPECT_FALSE(store.HasKey("CLSID\\{A}\\InprocServer32"));
    EXPECT_TRUE(store.HasKey("CLSID\\{A}x"));
    EXPECT_TRUE(store.HasKey("CLSID\\{A} y"));
    // Deleting a key that is already gone reports false, and an empty path is refused rather than
    // taken as the whole registry.
    EXPECT_FALSE(store.DeleteTree("CLSID\\{A}"));
    EXPECT_FALSE(store.DeleteTree(""));
}

TEST(RegistryStoreTest, EmptyKeysAreKeysToo) {
    RegistryStore store;
    store.CreateKey("CLSID\\{A}\\Programmable");
    EXPECT_TRUE(store.IsEmptyKey("CLSID\\{A}\\Programmable"));
    // A key with a subkey is not empty even if it has no values, and a key that does not exist is
    // not an empty one either.
    EXPECT_FALSE(store.IsEmptyKey("CLSID\\{A}"));
    EXPECT_FALSE(store.IsEmptyKey("nothing"));
    const auto parsed = RegistryStore::Parse(store.Format(), nullptr);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, store);
}

TEST(RegistryStoreTest, TextFormKeepsAwkwardNamesAndData) {
    RegistryStore store;
    // These names and data contain the characters the text form itself uses: "]" ends a key line,
    // "=" ends a name, a leading "[" or "#" would make the line a key or a comment, "%" starts an
    // escape, and a line break would split the data in two.
    store.SetValue("Odd]Key\\[x]", "a=b", "100% = sure\nsecond line\tand a tab");
    store.SetValue("Odd]Key\\[x]", "[name", "");
    store.SetValue("Odd]Key\\[x]", "#not a comment", "kept");
    store.SetValue("Odd]Key\\[x]", "in#side", "kept too");
    store.SetValue("Paths", "@", "/opt/velmora/lib/libRamulo.so, 103");
    std::string error;
    const auto parsed = RegistryStore::Parse(store.Format(), &error);
    ASSERT_TRUE(parsed.has_value()) << error;
    EXPECT_EQ(*parsed, store);
    EXPECT_EQ(parsed->GetValue("Odd]Key\\[x]", "a=b"), "100% = sure\nsecond line\tand a tab");
    EXPECT_EQ(parsed->GetValue("Odd]Key\\[x]", "#not a comment"), "kept");
}

TEST(RegistryStoreTest, FilesWrittenBeforeReadTheSame) {
    // Escapes the writer did not use to write ("%23" for "#", "%3D" in data) still read.
    const auto parsed = RegistryStore::Parse("[A]\n%23x=1\nin#side=%3D\nplain=a#b\n", nullptr);
    ASSERT_TRUE(parsed.has_value());
    // The line starts with the escape and not with "#", so it is read as a value; decoding to "#x"
    // comes afterwards.
    EXPECT_EQ(parsed->GetValue("A", "#x"), "1");
    EXPECT_EQ(parsed->GetValue("A", "in#side"), "=");
    // A "#" inside a line is ordinary data; it makes a comment only at the start.
    EXPECT_EQ(parsed->GetValue("A", "plain"), "a#b");
    EXPECT_EQ(RegistryStore::Parse(parsed->Format(), nullptr), parsed);
}

TEST(RegistryStoreTest, ReadsCrLfAndComments) {
    // The carriage return must not end up in the data or hide the closing "]", and the blank line
    // is skipped. Only the first "=" separates name from data, so "Name=y=z" gives "y=z".
    const auto parsed = RegistryStore::Parse("# note\r\n[A\\B]\r\n@=x\r\n\r\nName=y=z\r\n", nullptr);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->GetValue("A\\B", "@"), "x");
    EXPECT_EQ(parsed->GetValue("A\\B", "Name"), "y=z");
}

TEST(RegistryStoreTest, MalformedTextNamesTheLine) {
    const struct {
        const char *text;
        const char *error;
    } cases[] = {
        {"[A\n@=x\n", "line 1: a key line must end with \"]\""},
        {"@=x\n", "line 1: a value before the first key"},
        {"[A]\njust words\n", "line 2: expected \"[key]\" or \"name=data\""},
        {"[A]\n=x\n", "line 2: empty value name (the default value is \"@\")"},
        {"[A]\n@=%4\n", "line 2: malformed escape in a value"},
        {"[A%ZZ]\n", "line 1: malformed escape in the key name"},
        {"[\\]\n", "line 1: empty key name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(RegistryStore::Parse(c.text, &error).has_value());
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
} // namespace velmora::com
