// Registration scripts: their rules, and that removal takes out exactly what applying wrote.
#include "com/registration_script.h"

#include <gtest/gtest.h>

namespace velmora::com {
namespace {

// Covers each kind of declaration while keeping the rules that BrokenRulesAreRefusedWithTheReason
// checks: a parent is declared before its subkeys, and the shared CLSID key gets no value of its
// own.
RegistrationScript SampleScript() {
    RegistrationScript s;
    s.Shared("CLSID");
    s.Replaced("CLSID\\{B}").Value("CLSID\\{B}", "@", "B Class");
    s.Owned("CLSID\\{B}\\InprocServer32")
        .Value("CLSID\\{B}\\InprocServer32", "@", "%MODULE%")
        .Value("CLSID\\{B}\\InprocServer32", "ThreadingModel", "Apartment");
    // Carries no value on purpose, so the tests see that a bare key is created and removed too.
    s.Owned("CLSID\\{B}\\Programmable");
    s.Replaced("B.Class").Value("B.Class", "@", "B Class");
    s.Owned("B.Class\\CLSID").Value("B.Class\\CLSID", "@", "{B}");
    return s;
}

TEST(RegistrationScriptTest, ApplyWritesKeysAndValuesWithTheModulePath) {
    RegistryStore store;
    ASSERT_TRUE(SampleScript().Apply(store, "/lib/b.so").IsOk());
    // The script holds %MODULE% here; Apply puts the path it was given in its place.
    EXPECT_EQ(store.GetValue("CLSID\\{B}\\InprocServer32", "@"), "/lib/b.so");
    EXPECT_EQ(store.GetValue("CLSID\\{B}\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_TRUE(store.IsEmptyKey("CLSID\\{B}\\Programmable"));
    EXPECT_EQ(store.GetValue("B.Class\\CLSID", "@"), "{B}");
}

TEST(RegistrationScriptTest, RemoveTakesOutExactlyWhatApplyWrote) {
    // Each starting registry asks something different of Remove. From an empty one, the shared
    // CLSID key has to vanish again, since Apply created it. With another class present, CLSID and
    // that class have to stay. In the last case CLSID\{A} holds nothing at all, so a removal that
    // swept up empty keys would wrongly take it.
    const struct {
        const char *what;
        RegistryStore before;
    } cases[] = {
        {"an empty registry", RegistryStore()},
        {"a registry with another class",
         [] {
             RegistryStore other;
             other.SetValue("CLSID\\{A}\\InprocServer32", "@", "/lib/a.so");
             other.SetValue("A.Class\\CLSID", "@", "{A}");
             return other;
         }()},
        {"an empty shared key that was there before",
         [] {
             RegistryStore other;
             other.CreateKey("CLSID\\{A}");
             return other;
         }()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RegistryStore store = c.before;
        ASSERT_TRUE(SampleScript().Apply(store, "/lib/b.so").IsOk());
        // Without this check an Apply that wrote nothing would let the final comparison pass.
        ASSERT_FALSE(store == c.before);
        // A newly built script does the removal, so it cannot lean on anything remembered by the
        // object that applied.
        ASSERT_TRUE(SampleScript().Remove(store).IsOk());
        EXPECT_EQ(store.Format(), c.before.Format());
    }
}

TEST(RegistrationScriptTest, ReplacedKeysLoseStaleEntriesOfAnOlderRegistration) {
    RegistryStore store;
    // The sample script never names LocalServer32. It can only disappear because its parent
    // CLSID\{B} is declared with Replaced, which clears the old subtree before writing.
    store.SetValue("CLSID\\{B}\\LocalServer32", "@", "left over");
    ASSERT_TRUE(SampleScript().Apply(store, "/lib/b.so").IsOk());
    EXPECT_FALSE(store.HasKey("CLSID\\{B}\\LocalServer32"));
}

TEST(RegistrationScriptTest, TextFormRoundTrips) {
    const RegistrationScript script = SampleScript();
    std::string error;
    const auto parsed = RegistrationScript::Parse("# a comment\n" + script.Format(), &error);
    ASSERT_TRUE(parsed.has_value()) << error;
    EXPECT_EQ(parsed->Format(), script.Format());
}

TEST(RegistrationScriptTest, TabsSeparateFieldsAndDataKeepsItsSpaces) {
    // The two tabs after "replace" count as one separator. The space in "%MODULE%, 103" belongs to
    // the data, and the placeholder is filled in even when other text follows it.
    const auto parsed = RegistrationScript::Parse("shared\tCLSID\nreplace\t\tCLSID\\{B}\n"
                                                  "value\tCLSID\\{B}\t@\t%MODULE%, 103\n",
                                                  nullptr);
    ASSERT_TRUE(parsed.has_value());
    RegistryStore store;
    parsed->Apply(store, "/lib/b.so");
    EXPECT_EQ(store.GetValue("CLSID\\{B}", "@"), "/lib/b.so, 103");
}

TEST(RegistrationScriptTest, BrokenRulesAreRefusedWithTheReason) {
    // Errors that carry a line number concern the shape of a single line; those without one
    // concern how declarations relate to each other. The last case shows that key paths are
    // compared without regard to case: "A" and "a" are the same key.
    const struct {
        const char *text;
        const char *error;
    } cases[] = {
        {"delete\tCLSID\n",
         "registration script line 1: unknown line kind \"delete\" (shared, own, replace or value)"},
        {"value\tCLSID\n", "registration script line 1: a value needs a key, a name and data"},
        {"own\tA\textra\n", "registration script line 1: a key line is a mode and a key path"},
        {"own\tA\\B\n", "registration script: the parent of \"A\\B\" is not declared before it"},
        {"own\tA\nshared\tA\\B\n",
         "registration script: shared key \"A\\B\" lies under a key of the library's own"},
        {"shared\tA\nvalue\tA\t@\tx\n",
         "registration script: value \"@\" would go into the shared key \"A\""},
        {"value\tA\t@\tx\n", "registration script: value \"@\" names the undeclared key \"A\""},
        {"own\tA\nown\ta\n", "registration script: key \"a\" is declared twice"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(RegistrationScript::Parse(c.text, &error).has_value());
        EXPECT_EQ(error, c.error);
    }
    // This script is built in code and never passes through Parse, so Apply has to check the rules
    // itself. The store staying empty shows that the refusal comes before the first write.
    RegistrationScript broken;
    broken.Owned("A\\B");
    RegistryStore store;
    EXPECT_EQ(broken.Apply(store, "/x").hr, SELFREG_E_CLASS);
    EXPECT_TRUE(store.Empty());
}

} // namespace
} // namespace velmora::com
