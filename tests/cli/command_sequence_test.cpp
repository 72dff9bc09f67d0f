// A state machine made only by commands, as a user makes one: a solution, an application,
// states, handlers, a default, a move and a delete; the tree, the text chart, the tree as JSON
// and the line count read back.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli_fixture.h"

namespace velmora::cli::testing {
namespace {

// Gives each test the same lamp application, built from nothing in its own work folder. Each
// command is a process of its own, so what one command makes reaches the next only through the
// files on disk.
class CommandSequence : public CliTest {
  protected:
    // The lamp: Off and On (with Bright and Dim), Broken moved under On and then deleted again
    // with Flicker below it.
    void BuildLamp() {
        // The order matters. A parent must exist before its children, and On must exist before the
        // handler of Off can lead to it. No handler leads to Broken or Flicker, so the delete is
        // not refused for a transition that still points there.
        const std::vector<std::vector<std::string>> commands = {
            {"new-solution", "demo.vmsln", "--project", "lamp"},
            {"new-app", "--project", "lamp", "Lamp", "--entry", "LampEntry"},
            {"new-state", "--app", "Lamp", "--parent", "Lamp", "Off"},
            {"new-state", "--app", "Lamp", "--parent", "Lamp", "On", "--entry", "OnEntry", "--exit",
             "OnExit"},
            {"new-state", "--app", "Lamp", "--parent", "On", "Bright"},
            {"new-state", "--app", "Lamp", "--parent", "On", "Dim"},
            {"new-state", "--app", "Lamp", "--parent", "Lamp", "Broken"},
            {"new-state", "--app", "Lamp", "--parent", "Broken", "Flicker"},
            {"add-handler", "--app", "Lamp", "--state", "Off", "--event", "EV_SWITCH", "--to", "On",
             "--action", "SwitchOn"},
            {"add-handler", "--app", "Lamp", "--state", "On", "--event", "EV_SWITCH", "--to", "Off"},
            {"add-handler", "--app", "Lamp", "--state", "Bright", "--event", "EV_TICK", "--action", "Tick"},
            {"add-handler", "--app", "Lamp", "--state", "Dim", "--event", "EV_BRIGHTER", "--to", "Bright"},
            {"set-default", "--app", "Lamp", "Dim"},
            {"move-state", "--app", "Lamp", "Broken", "--to", "On"},
            {"delete-state", "--app", "Lamp", "Broken", "--yes"},
        };
        for (const auto &command : commands)
            ExpectDone(command);
    }
};

TEST_F(CommandSequence, TheTreeAndTheTextChartShowWhatTheCommandsMade) {
    BuildLamp();
    const Outcome tree = Velmora({"tree"});
    EXPECT_EQ(tree.status, 0) << tree.err;
    EXPECT_EQ(tree.out, Golden("lamp_tree.txt"));

    // The relative name is resolved in the work folder, where the next line reads the file back.
    ExpectDone({"chart", "--app", "Lamp", "--txt", "lamp.txt"});
    EXPECT_EQ(ReadFile(Work("lamp.txt")), Golden("lamp_chart.txt"));
    // The same through -s from another folder.
    const Outcome again = Velmora({"-s", Work("demo.vmsln"), "tree"}, Home());
    // The second run works in the home folder, so only the path after -s can have led it to the
    // same solution.
    EXPECT_EQ(again.out, tree.out);
}

TEST_F(CommandSequence, TheTreeAsJsonReadsBackAsTheSameTree) {
    BuildLamp();
    const Outcome run = Velmora({"tree", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    // Stops here when the output is no JSON, and shows both the parser's message and the text it
    // was given.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << run.out;
    ASSERT_TRUE(document.isArray());
    // An index that is out of range gives an undefined value, and that becomes an empty object. A
    // tree of another shape thus fails the comparisons below instead of crashing the test.
    const QJsonObject solution = document.array().at(0).toObject();
    EXPECT_EQ(solution["kind"].toString(), "solution");
    const QJsonObject project = solution["children"].toArray().at(0).toObject();
    EXPECT_EQ(project["label"].toString(), "lamp application(s)");
    const QJsonObject lamp = project["children"].toArray().at(0).toObject();
    EXPECT_EQ(lamp["label"].toString(), "Lamp");
    EXPECT_EQ(lamp["kind"].toString(), "application");
    // On holds Bright and Dim, Dim the default; Broken is gone.
    QJsonObject on;
    // Compares only the start of the label, because a label can carry more than the name, as "Dim
    // (default)" does.
    for (const QJsonValue child : lamp["children"].toArray())
        if (child.toObject()["label"].toString().startsWith("On")) on = child.toObject();
    ASSERT_FALSE(on.isEmpty());
    QStringList states;
    for (const QJsonValue child : on["children"].toArray()) {
        const QJsonObject item = child.toObject();
        // A state's children are not only states, since On has a handler too; the others are
        // skipped so that the list below can be compared exactly, order included.
        if (item["kind"].toString() != "state") continue;
        states << item["label"].toString();
        if (item["label"].toString().startsWith("Dim")) {
            // The default shows twice, as a mark of its own here and as text within the label
            // below.
            EXPECT_EQ(item["marks"].toArray(), QJsonArray({"default"}));
        }
    }
    EXPECT_EQ(states, QStringList({"Bright", "Dim  (default)"}));
    // Searches the raw output, so the deleted state may not turn up in any field, not even as a
    // target.
    EXPECT_EQ(run.out.find("Broken"), std::string::npos);
}

TEST_F(CommandSequence, DiagramTextsNestTheStatesAndLabelTransitionsByEvent) {
    BuildLamp();
    // The "-" sends the diagram to standard output, so it is compared without a file in between.
    const Outcome mermaid = Velmora({"chart", "--app", "Lamp", "--mermaid", "-"});
    ASSERT_EQ(mermaid.status, 0) << mermaid.err;
    EXPECT_EQ(mermaid.out, Golden("lamp.mmd"));
    const Outcome plantuml = Velmora({"chart", "--app", "Lamp", "--plantuml", "-"});
    ASSERT_EQ(plantuml.status, 0) << plantuml.err;
    EXPECT_EQ(plantuml.out, Golden("lamp.puml"));
}

TEST_F(CommandSequence, TheChartIsWrittenAsImages) {
    BuildLamp();
    ExpectDone({"chart", "--app", "Lamp", "--bmp", "lamp.bmp", "--size", "320x200"});
    ExpectDone({"chart", "--app", "Lamp", "--png", "lamp.png"});
    ExpectDone({"chart", "--app", "Lamp", "--svg", "lamp.svg"});
    const std::string bmp = ReadFile(Work("lamp.bmp"));
    // The header fields read below end before byte 62, so le32 stays inside the string.
    ASSERT_GT(bmp.size(), 62u);
    // Puts four bytes together with the lowest first, whatever the byte order of the machine. The
    // cast to unsigned char keeps a byte of 0x80 or more from being extended with its sign. A
    // width of 320 is stored as 40 01 00 00 and read as 0x40 + (0x01 << 8) = 64 + 256.
    auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 3])) << 24;
    };
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // The BMP header holds the width at byte 18 and the height at byte 22, so the two must match
    // 320x200 in this order.
    EXPECT_EQ(le32(18), 320u);
    EXPECT_EQ(le32(22), 200u);
    EXPECT_EQ(ReadFile(Work("lamp.png")).substr(0, 4), "\x89PNG");
    const std::string svg = ReadFile(Work("lamp.svg"));
    // Searching backward from position 0 can match only at the very start, so this tests a prefix.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find(">Bright<"), std::string::npos);
}

TEST_F(CommandSequence, TheLineCountCoversTheGeneratedFiles) {
    BuildLamp();
    const Outcome run = Velmora({"lines", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out));
    ASSERT_TRUE(document.isArray()) << run.out;
    QStringList files;
    // Stays -1 when the output has no row for the whole solution, and then the last check fails.
    int solutionTotal = -1;
    for (const QJsonValue row : document.array()) {
        const QJsonObject object = row.toObject();
        if (object["kind"].toString() == "file") files << object["name"].toString();
        if (object["kind"].toString() == "solution-total") solutionTotal = object["total"].toInt();
    }
    EXPECT_EQ(files, QStringList({"Lamp.h", "Lamp.cpp"}));
    EXPECT_GT(solutionTotal, 20);
}

TEST_F(CommandSequence, HandlersAreEditedFunctionsFoundAndTheApplicationRemoved) {
    BuildLamp();
    ExpectDone({"edit-handler", "--app", "Lamp", "--state", "On", "--event", "EV_SWITCH", "--new-event",
                "EV_OFF", "--action", "SwitchOff"});
    const Outcome tree = Velmora({"tree"});
    // The edit named a new event and a new action but no target, so the transition to Off must
    // have been kept.
    EXPECT_NE(tree.out.find("        EV_OFF  [handler]\n          Transit to:  Off  [transition]\n"
                            "          Action:  SwitchOff("),
              std::string::npos)
        << tree.out;

    // goto prints where the editor opens the definition: the function's line as the tree control
    // recorded it when it read the file (the signature, or the brace that opens its body).
    const Outcome place = Velmora({"goto", "--app", "Lamp", "--state", "On", "--entry"});
    ASSERT_EQ(place.status, 0) << place.err;
    // The output has the form PATH:LINE. The last colon is taken, so a colon within the path does
    // no harm, and std::stoi stops at the line end after the number.
    const std::size_t colon = place.out.rfind(':');
    ASSERT_NE(colon, std::string::npos);
    EXPECT_EQ(place.out.substr(0, colon), Work("Lamp.cpp"));
    const int line = std::stoi(place.out.substr(colon + 1));
    const std::string source = ReadFile(Work("Lamp.cpp"));
    // Starts with one empty line, so that lines.back() exists for the first character. A line end
    // at the close of the file adds an empty last entry: "a\nb\n" gives "a", "b" and "".
    std::vector<std::string> lines{""};
    for (char c : source) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    ASSERT_GE(line, 2);
    ASSERT_LE(line, static_cast<int>(lines.size()));
    const std::string here = lines[static_cast<std::size_t>(line - 1)];
    const std::string before = lines[static_cast<std::size_t>(line - 2)];
    EXPECT_TRUE(here.rfind("int OnEntry(", 0) == 0 || (here == "{" && before.rfind("int OnEntry(", 0) == 0))
        << before << "\n"
        << here;

    // Removing the application takes its files out of the project; they stay on disk.
    ExpectDone({"remove-app", "--app", "Lamp", "--yes"});
    EXPECT_EQ(ReadFile(Work("lamp.vmproj")).find("Lamp.cpp"), std::string::npos);
    EXPECT_FALSE(ReadFile(Work("Lamp.cpp")).empty());
    EXPECT_EQ(Velmora({"tree"}).out.find("Lamp  [application"), std::string::npos);
}

} // namespace
} // namespace velmora::cli::testing
