// A series of requests as a user makes them on one application, from its creation on; the
// files after it are the golden files in golden/series (which the build also compiles and runs).
#include <gtest/gtest.h>

#include "fake_project.h"
#include "golden.h"
#include "recording_sink.h"
#include "lumbrix/generator/requests.h"
#include "vtesting/memory_text_document.h"

namespace velmora::lumbrix::generator::testing {
namespace {

TEST(ScriptedSeries, FilesAfterTheSeriesMatchTheGoldenFiles) {
    FakeProject project;
    RecordingSink sink;
    ASSERT_TRUE(CheckAddAppAtomic(project, sink, {project.name, "Radio", "NULL", "NULL", 0}));
    ASSERT_TRUE(CreateAppFiles(project, sink, {project.name, "Radio", "RadioEntry", "RadioExit", 0}));
    const std::string header = project.Path("Radio.h"), source = project.Path("Radio.cpp");

    MemoryTextDocuments documents;
    // The user's own lines, outside the regions.
    TextDocument &src = *documents.Open(source);
    ASSERT_TRUE(src.FindFromStart("#include \"Radio.h\""));
    // Moves to the end of the include line, so that the text, which starts with a newline, goes
    // below it and does not replace what was found.
    src.EndOfLine();
    ASSERT_TRUE(src.ReplaceSelection("\n#include \"Events.h\""));

    // These helpers put the arguments in the order the request structs want and fill in the files
    // and application, which stay the same.
    auto add = [&](std::string s, std::string p, unsigned k, std::string d, std::string entry,
                   std::string exit) {
        return CheckAddStateAtomic(documents, sink, {source, header, s, p, "Radio", d, k, entry, exit});
    };
    auto handler = [&](std::string s, std::string e, std::string action, std::string dest) {
        return CheckAddEventAtomic(documents, sink, {source, header, "Radio", s, dest, e, action});
    };
    auto edit = [&](std::string s, std::string oldEvent, std::string newEvent, std::string dest,
                    std::string action) {
        return EditEventHdlDec(documents, sink,
                               {source, header, "Radio", s, oldEvent, newEvent, dest, action});
    };
    auto move = [&](std::string s, std::string parent, std::optional<std::string> sibling, unsigned n) {
        return CheckMoveStateAtomic(documents, sink, {source, header, s, parent, sibling, "Radio", n});
    };
    auto setDefault = [&](std::string parent, std::string d) {
        return ChangeDefaultState(documents, sink, {source, "Radio", parent, d});
    };

    // The third argument is the state's place in preorder with Radio at 0; each state goes to the
    // end, so it runs from 1 to 6. The first child of Radio, On and Tuning also names itself as
    // the parent's default.
    EXPECT_TRUE(add("Off", "Radio", 1, "Off", "OffEntry", "NULL"));
    EXPECT_TRUE(add("On", "Radio", 2, "", "OnEntry", "OnExit"));
    EXPECT_TRUE(add("Tuning", "On", 3, "Tuning", "NULL", "NULL"));
    EXPECT_TRUE(add("Seek", "Tuning", 4, "Seek", "SeekEntry", "NULL"));
    EXPECT_TRUE(add("Manual", "Tuning", 5, "", "NULL", "NULL"));
    EXPECT_TRUE(add("Playing", "On", 6, "", "NULL", "PlayingExit"));
    EXPECT_TRUE(handler("Off", "EV_POWER", "PowerOn", "On"));
    EXPECT_TRUE(handler("On", "EV_POWER", "PowerOff", "Off"));
    EXPECT_TRUE(handler("Seek", "EV_FOUND", "NULL", "Playing"));
    EXPECT_TRUE(handler("Playing", "EV_TICK", "Tick", ""));
    // Drops the action while changing the event; the next edit keeps the event and only swaps
    // PowerOn for Wake.
    EXPECT_TRUE(edit("Playing", "EV_TICK", "EV_TIMER", "", "NULL"));
    EXPECT_TRUE(edit("Off", "EV_POWER", "EV_POWER", "On", "Wake"));
    EXPECT_TRUE(
        CheckDelEventAtomic(documents, sink, {source, header, "Radio", "On", "EV_POWER", "PowerOff"}));
    // Playing leaves On and goes before Off, then Manual goes under Playing, so the order becomes
    // Radio, Playing, Manual, Off, On, Tuning, Seek.
    EXPECT_TRUE(move("Playing", "Radio", std::string("Off"), 1));
    EXPECT_TRUE(move("Manual", "Playing", std::string("Off"), 1));
    EXPECT_TRUE(setDefault("Playing", "Manual"));
    EXPECT_TRUE(setDefault("Radio", "On"));
    // Of the two states only Seek has a function to delete, SeekEntry, as its handler's action is
    // "NULL".
    EXPECT_TRUE(CheckDelStateAtomic(documents, sink,
                                    {{"Tuning", "Seek"}, {"SeekEntry"}, header, source, "Radio", "On"}));
    // On's default was Tuning, which is now deleted, so a request of its own clears it.
    EXPECT_TRUE(setDefault("On", "-1"));
    EXPECT_TRUE(sink.messages.empty());

    // The requests worked on the open documents, so these must be saved before project.Read can
    // see the result.
    ASSERT_TRUE(documents.Save(header));
    ASSERT_TRUE(documents.Save(source));
    EXPECT_EQ(DifferenceFromGolden("series/Radio.h", project.Read("Radio.h")), "");
    EXPECT_EQ(DifferenceFromGolden("series/Radio.cpp", project.Read("Radio.cpp")), "");
}

} // namespace
} // namespace velmora::lumbrix::generator::testing
