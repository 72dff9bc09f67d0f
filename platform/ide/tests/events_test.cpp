// The IDE's events: which ones each change raises, in which order, and how they nest.

#include <gtest/gtest.h>

#include "ide/file_error.h"
#include "solution_fixture.h"

namespace velmora::ide::testing {
namespace {

// The cast for each kind of item gives null when the item is of another kind, so the first one
// that succeeds names it.
std::string Describe(VcItem &item) {
    if (VcFile *file = item.AsFile()) return "file " + file->Name();
    if (VcFilter *filter = item.AsFilter()) return "folder " + filter->Name();
    if (VcProject *project = item.AsProject()) return "project " + project->Name();
    return "?";
}

// Records every event of every source as one line.
struct Recorder : DocumentEventsSink, SolutionEventsSink, DteEventsSink, VcProjectEngineEventsSink {
    // One log shared by the four event sources, so a test can compare the order of events across
    // them and not just within one.
    std::vector<std::string> log;

    void DocumentSaved(Document &d) override { log.push_back("DocumentSaved " + d.Name()); }
    void Opened() override { log.push_back("Opened"); }
    void AfterClosing() override { log.push_back("AfterClosing"); }
    void Renamed(std::string_view old) override { log.push_back("Renamed from " + FileNameOf(old)); }
    void ProjectAdded(Project &p) override {
        log.push_back("ProjectAdded " + p.Name() + " [" + FileNameOf(p.FullName()) + "]");
    }
    void ProjectRemoved(Project &p) override { log.push_back("ProjectRemoved " + p.Name()); }
    void ProjectRenamed(Project &p, std::string_view old) override {
        log.push_back("ProjectRenamed " + std::string(old) + " to " + p.Name());
    }
    void ModeChanged(IdeMode last) override {
        log.push_back(last == IdeMode::Design ? "ModeChanged from design" : "ModeChanged from debug");
    }
    // A project is reported without a parent, so the " in ..." part is left out for it.
    void ItemAdded(VcItem &item, VcItem *parent) override {
        log.push_back("ItemAdded " + Describe(item) + (parent ? " in " + Describe(*parent) : ""));
    }
    void ItemRemoved(VcItem &item, VcItem *parent) override {
        log.push_back("ItemRemoved " + Describe(item) + (parent ? " in " + Describe(*parent) : ""));
    }

    // Cuts the temporary folder off, so the expected lines do not depend on where it is. A path
    // without a slash comes back whole; a solution folder's empty path thus shows as "[]".
    static std::string FileNameOf(std::string_view path) {
        const auto slash = path.rfind('/');
        return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }

    // Hands the log over and leaves an empty one behind, so each check sees just the events since
    // the last Take.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

class EventsTest : public SolutionFixture {
  protected:
    void SetUp() override {
        Events &events = ide_.GetEvents();
        events.GetDocumentEvents().Advise(recorder);
        events.GetSolutionEvents().Advise(recorder);
        events.GetDteEvents().Advise(recorder);
        // GetObject gives null for a name it does not know, so this stops the test before the next
        // line would use a null pointer.
        ASSERT_NE(events.GetObject("VCProjectEngineEventsObject"), nullptr);
        events.GetObject("VCProjectEngineEventsObject")->Advise(recorder);
    }

    Recorder recorder;
    using Log = std::vector<std::string>;
};

TEST_F(EventsTest, OpeningReportsEveryProjectAndItsItemsThenOpened) {
    OpenDemo();
    // A container is reported before what it holds, one project after the other, and Opened comes
    // last, when everything is in place. The demo's solution folder gets no line, as it is no item
    // of the project engine.
    EXPECT_EQ(
        recorder.Take(),
        (Log{"ItemAdded project Crossing", "ItemAdded file main.c in project Crossing",
             "ItemAdded folder Source Files in project Crossing",
             "ItemAdded file Lamp.c in folder Source Files",
             "ItemAdded folder Headers in folder Source Files", "ItemAdded file Lamp.h in folder Headers",
             "ItemAdded file notes.txt in project Crossing", "ItemAdded project Tools", "Opened"}));
    // Opening another solution closes this one first.
    ide_.GetSolution().Create(Path("other.vmsln"));
    // Closing does not report the removal of single items or projects; AfterClosing stands for the
    // whole solution.
    EXPECT_EQ(recorder.Take(), (Log{"AfterClosing", "Opened"}));
    ide_.GetSolution().Close();
    // With no solution open, Close raises nothing, hence the single AfterClosing below.
    ide_.GetSolution().Close();
    EXPECT_EQ(recorder.Take(), (Log{"AfterClosing"}));
}

TEST_F(EventsTest, AFailedOpenRaisesNothing) {
    OpenDemo();
    recorder.Take();
    // The solution file itself is well formed; opening fails on the project it lists, which does
    // not exist.
    WriteFile("bad.vmsln", "velmora solution 1\nproject nowhere.vmproj\n");
    EXPECT_THROW(ide_.GetSolution().Open(Path("bad.vmsln")), FileError);
    // No AfterClosing either, so the solution that was open is not closed before the new one turns
    // out to be readable.
    EXPECT_EQ(recorder.Take(), Log{});
}

TEST_F(EventsTest, ProjectsAddedRemovedAndRenamed) {
    OpenDemo();
    recorder.Take();
    Solution &solution = ide_.GetSolution();
    WriteFile("extra.vmproj", "velmora project 1\nname Extra\nfile x.c\n");
    Project &extra = solution.AddFromFile(Path("extra.vmproj"));
    // The project engine reports the project and its files first, so ProjectAdded comes once the
    // items are there.
    EXPECT_EQ(recorder.Take(), (Log{"ItemAdded project Extra", "ItemAdded file x.c in project Extra",
                                    "ProjectAdded Extra [extra.vmproj]"}));
    solution.AddNewProject("Fresh", Path("fresh/fresh.vmproj"));
    EXPECT_EQ(recorder.Take(), (Log{"ItemAdded project Fresh", "ProjectAdded Fresh [fresh.vmproj]"}));
    solution.AddSolutionFolder("Virtual");
    EXPECT_EQ(recorder.Take(), (Log{"ProjectAdded Virtual []"})); // no project engine report
    ASSERT_TRUE(extra.SetName("Renamed"));
    // The project already carries its new name when the event is raised, which is why the old one
    // is passed along.
    EXPECT_EQ(recorder.Take(), (Log{"ProjectRenamed Extra to Renamed"}));
    ASSERT_TRUE(solution.Remove(extra));
    // The handlers still ask the project for its name, so it must stay alive until both events
    // have been handled.
    EXPECT_EQ(recorder.Take(), (Log{"ItemRemoved project Renamed", "ProjectRemoved Renamed"}));
    ASSERT_TRUE(solution.SaveAs(Path("moved.vmsln")));
    EXPECT_EQ(recorder.Take(), (Log{"Renamed from demo.vmsln"}));
    // The three of the demo plus Fresh and Virtual; Extra has come and gone.
    EXPECT_EQ(solution.GetProjects().Count(), 5);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("extra.vmproj")))); // left on disk
}

TEST_F(EventsTest, FilesAddedAndRemoved) {
    OpenDemo();
    recorder.Take();
    VcProject &crossing = *GetProject(1).Object();
    ASSERT_NE(crossing.AddFile("./App.h"), nullptr);
    ASSERT_NE(crossing.AddFile("readme.txt"), nullptr); // every file is reported; callers filter
    EXPECT_EQ(recorder.Take(), (Log{"ItemAdded file App.h in project Crossing",
                                    "ItemAdded file readme.txt in project Crossing"}));
    // The file went in as "./App.h". Both spellings lead to the same path, so this one counts as a
    // duplicate.
    EXPECT_EQ(crossing.AddFile("App.h"), nullptr); // in the project already: no report
    EXPECT_EQ(recorder.Take(), Log{});

    ProjectItem &folder = *GetProject(1).GetProjectItems().Item(2);
    ASSERT_TRUE(folder.Remove()); // its files first, inner folders before outer ones
    // Each item goes before the folder that holds it, so the parent handed to the handler can
    // still be described.
    EXPECT_EQ(recorder.Take(), (Log{"ItemRemoved file Lamp.c in folder Source Files",
                                    "ItemRemoved file Lamp.h in folder Headers",
                                    "ItemRemoved folder Headers in folder Source Files",
                                    "ItemRemoved folder Source Files in project Crossing"}));
}

// A handler may call back into the IDE; the events that causes come inside the outer one.
TEST_F(EventsTest, EventsNestInsideTheCallThatCausedThem) {
    OpenDemo();
    // The document is open and edited before its file joins the project, which gives the SaveAll
    // in the handler something to save.
    Document &doc = Open("text\n", "crossing/open.c");
    doc.Selection().Replace("edited ");
    struct SaveOnAdd : VcProjectEngineEventsSink {
        Ide *ide;
        Recorder *recorder;
        // The two markers enclose the command. DocumentSaved between them shows that the event is
        // raised during the call and not queued for later.
        void ItemAdded(VcItem &, VcItem *) override {
            recorder->log.push_back("begin");
            ide->ExecuteCommand("File.SaveAll");
            recorder->log.push_back("end");
        }
    } saver;
    saver.ide = &ide_;
    saver.recorder = &recorder;
    // Advised after the recorder, and called after it too: the ItemAdded line stands in front of
    // "begin".
    ide_.GetEvents().GetObject("VCProjectEngineEventsObject")->Advise(saver);
    recorder.Take();
    ASSERT_NE(GetProject(1).Object()->AddFile("open.c"), nullptr);
    EXPECT_EQ(recorder.Take(),
              (Log{"ItemAdded file open.c in project Crossing", "begin", "DocumentSaved open.c", "end"}));
}

TEST_F(EventsTest, ModeChangesOnlyWhenDebuggingStartsOrStops) {
    Debugger &debugger = ide_.GetDebugger();
    EXPECT_EQ(debugger.CurrentMode(), DebugMode::Design);
    debugger.BreakAll(); // nothing to break in design mode
    EXPECT_EQ(debugger.CurrentMode(), DebugMode::Design);
    debugger.Go();
    EXPECT_EQ(debugger.CurrentMode(), DebugMode::Run);
    debugger.BreakAll();
    EXPECT_EQ(debugger.CurrentMode(), DebugMode::Break);
    // Going from break back to run raises nothing, because both count as debugging; ModeChanged
    // tells design from debug and no more.
    debugger.Go();
    debugger.Stop();
    EXPECT_EQ(debugger.CurrentMode(), DebugMode::Design);
    debugger.Stop();
    // Six calls, two events: the BreakAll in design mode and the second Stop change nothing and
    // stay silent.
    EXPECT_EQ(recorder.Take(), (Log{"ModeChanged from design", "ModeChanged from debug"}));
}

TEST_F(EventsTest, ASinkUnadvisedDuringAnEventHearsNoMore) {
    // Unadvises itself and its partner on the first event. Whichever of the two is called first
    // silences the other, so the test does not depend on the order of calls.
    struct Quitter : DteEventsSink {
        Quitter(DteEvents *s, Cookie *m, Cookie *o) : source(s), mine(m), other(o) {}
        DteEvents *source;
        // Cookies are known only after Advise, which needs the finished object, so the sink keeps
        // pointers and reads the values when the event comes.
        Cookie *mine;
        Cookie *other;
        int heard = 0;
        void ModeChanged(IdeMode) override {
            ++heard;
            source->Unadvise(*mine);
            source->Unadvise(*other);
        }
    };
    DteEvents &source = ide_.GetEvents().GetDteEvents();
    Cookie first = 0, second = 0;
    Quitter a(&source, &first, &second), b(&source, &second, &first);
    first = source.Advise(a);
    second = source.Advise(b);
    ide_.GetDebugger().Go();
    // If the source went through a copy of its list without checking who is still advised, both
    // would hear the event and the sum would be 2.
    EXPECT_EQ(a.heard + b.heard, 1);
    EXPECT_EQ(source.SinkCount(), 1u); // the recorder
    EXPECT_EQ(ide_.GetEvents().GetObject("SomethingElse"), nullptr);
}

} // namespace
} // namespace velmora::ide::testing
