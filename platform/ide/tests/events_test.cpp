// The IDE's events: which ones each change raises, in which order, and how they nest.

#include <gtest/gtest.h>

#include "ide/file_error.h"
#include "solution_fixture.h"

namespace velmora::ide::testing {
namespace {

std::string describe(VcItem &item) {
    if (VcFile *file = item.asFile()) return "file " + file->name();
    if (VcFilter *filter = item.asFilter()) return "folder " + filter->name();
    if (VcProject *project = item.asProject()) return "project " + project->name();
    return "?";
}

// Records every event of every source as one line.
struct Recorder : DocumentEventsSink, SolutionEventsSink, DteEventsSink, VcProjectEngineEventsSink {
    std::vector<std::string> log;

    void documentSaved(Document &d) override { log.push_back("DocumentSaved " + d.name()); }
    void opened() override { log.push_back("Opened"); }
    void afterClosing() override { log.push_back("AfterClosing"); }
    void renamed(std::string_view old) override { log.push_back("Renamed from " + fileNameOf(old)); }
    void projectAdded(Project &p) override {
        log.push_back("ProjectAdded " + p.name() + " [" + fileNameOf(p.fullName()) + "]");
    }
    void projectRemoved(Project &p) override { log.push_back("ProjectRemoved " + p.name()); }
    void projectRenamed(Project &p, std::string_view old) override {
        log.push_back("ProjectRenamed " + std::string(old) + " to " + p.name());
    }
    void modeChanged(IdeMode last) override {
        log.push_back(last == IdeMode::Design ? "ModeChanged from design" : "ModeChanged from debug");
    }
    void itemAdded(VcItem &item, VcItem *parent) override {
        log.push_back("ItemAdded " + describe(item) + (parent ? " in " + describe(*parent) : ""));
    }
    void itemRemoved(VcItem &item, VcItem *parent) override {
        log.push_back("ItemRemoved " + describe(item) + (parent ? " in " + describe(*parent) : ""));
    }

    static std::string fileNameOf(std::string_view path) {
        const auto slash = path.rfind('/');
        return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }

    std::vector<std::string> take() { return std::exchange(log, {}); }
};

class EventsTest : public SolutionFixture {
  protected:
    void SetUp() override {
        Events &events = ide_.events();
        events.documentEvents().advise(recorder);
        events.solutionEvents().advise(recorder);
        events.dteEvents().advise(recorder);
        ASSERT_NE(events.getObject("VCProjectEngineEventsObject"), nullptr);
        events.getObject("VCProjectEngineEventsObject")->advise(recorder);
    }

    Recorder recorder;
    using Log = std::vector<std::string>;
};

TEST_F(EventsTest, OpeningReportsEveryProjectAndItsItemsThenOpened) {
    openDemo();
    EXPECT_EQ(
        recorder.take(),
        (Log{"ItemAdded project Crossing", "ItemAdded file main.c in project Crossing",
             "ItemAdded folder Source Files in project Crossing",
             "ItemAdded file Lamp.c in folder Source Files",
             "ItemAdded folder Headers in folder Source Files", "ItemAdded file Lamp.h in folder Headers",
             "ItemAdded file notes.txt in project Crossing", "ItemAdded project Tools", "Opened"}));
    // Opening another solution closes this one first.
    ide_.solution().create(path("other.vmsln"));
    EXPECT_EQ(recorder.take(), (Log{"AfterClosing", "Opened"}));
    ide_.solution().close();
    ide_.solution().close();
    EXPECT_EQ(recorder.take(), (Log{"AfterClosing"}));
}

TEST_F(EventsTest, AFailedOpenRaisesNothing) {
    openDemo();
    recorder.take();
    writeFile("bad.vmsln", "velmora solution 1\nproject nowhere.vmproj\n");
    EXPECT_THROW(ide_.solution().open(path("bad.vmsln")), FileError);
    EXPECT_EQ(recorder.take(), Log{});
}

TEST_F(EventsTest, ProjectsAddedRemovedAndRenamed) {
    openDemo();
    recorder.take();
    Solution &solution = ide_.solution();
    writeFile("extra.vmproj", "velmora project 1\nname Extra\nfile x.c\n");
    Project &extra = solution.addFromFile(path("extra.vmproj"));
    EXPECT_EQ(recorder.take(), (Log{"ItemAdded project Extra", "ItemAdded file x.c in project Extra",
                                    "ProjectAdded Extra [extra.vmproj]"}));
    solution.addNewProject("Fresh", path("fresh/fresh.vmproj"));
    EXPECT_EQ(recorder.take(), (Log{"ItemAdded project Fresh", "ProjectAdded Fresh [fresh.vmproj]"}));
    solution.addSolutionFolder("Virtual");
    EXPECT_EQ(recorder.take(), (Log{"ProjectAdded Virtual []"})); // no project engine report
    ASSERT_TRUE(extra.setName("Renamed"));
    EXPECT_EQ(recorder.take(), (Log{"ProjectRenamed Extra to Renamed"}));
    ASSERT_TRUE(solution.remove(extra));
    EXPECT_EQ(recorder.take(), (Log{"ItemRemoved project Renamed", "ProjectRemoved Renamed"}));
    ASSERT_TRUE(solution.saveAs(path("moved.vmsln")));
    EXPECT_EQ(recorder.take(), (Log{"Renamed from demo.vmsln"}));
    EXPECT_EQ(solution.projects().count(), 5);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path("extra.vmproj")))); // left on disk
}

TEST_F(EventsTest, FilesAddedAndRemoved) {
    openDemo();
    recorder.take();
    VcProject &crossing = *project(1).object();
    ASSERT_NE(crossing.addFile("./App.h"), nullptr);
    ASSERT_NE(crossing.addFile("readme.txt"), nullptr); // every file is reported; callers filter
    EXPECT_EQ(recorder.take(), (Log{"ItemAdded file App.h in project Crossing",
                                    "ItemAdded file readme.txt in project Crossing"}));
    EXPECT_EQ(crossing.addFile("App.h"), nullptr); // in the project already: no report
    EXPECT_EQ(recorder.take(), Log{});

    ProjectItem &folder = *project(1).projectItems().item(2);
    ASSERT_TRUE(folder.remove()); // its files first, inner folders before outer ones
    EXPECT_EQ(recorder.take(), (Log{"ItemRemoved file Lamp.c in folder Source Files",
                                    "ItemRemoved file Lamp.h in folder Headers",
                                    "ItemRemoved folder Headers in folder Source Files",
                                    "ItemRemoved folder Source Files in project Crossing"}));
}

// A handler may call back into the IDE; the events that causes come inside the outer one.
TEST_F(EventsTest, EventsNestInsideTheCallThatCausedThem) {
    openDemo();
    Document &doc = open("text\n", "crossing/open.c");
    doc.selection().replace("edited ");
    struct SaveOnAdd : VcProjectEngineEventsSink {
        Ide *ide;
        Recorder *recorder;
        void itemAdded(VcItem &, VcItem *) override {
            recorder->log.push_back("begin");
            ide->executeCommand("File.SaveAll");
            recorder->log.push_back("end");
        }
    } saver;
    saver.ide = &ide_;
    saver.recorder = &recorder;
    ide_.events().getObject("VCProjectEngineEventsObject")->advise(saver);
    recorder.take();
    ASSERT_NE(project(1).object()->addFile("open.c"), nullptr);
    EXPECT_EQ(recorder.take(),
              (Log{"ItemAdded file open.c in project Crossing", "begin", "DocumentSaved open.c", "end"}));
}

TEST_F(EventsTest, ModeChangesOnlyWhenDebuggingStartsOrStops) {
    Debugger &debugger = ide_.debugger();
    EXPECT_EQ(debugger.currentMode(), DebugMode::Design);
    debugger.breakAll(); // nothing to break in design mode
    EXPECT_EQ(debugger.currentMode(), DebugMode::Design);
    debugger.go();
    EXPECT_EQ(debugger.currentMode(), DebugMode::Run);
    debugger.breakAll();
    EXPECT_EQ(debugger.currentMode(), DebugMode::Break);
    debugger.go();
    debugger.stop();
    EXPECT_EQ(debugger.currentMode(), DebugMode::Design);
    debugger.stop();
    EXPECT_EQ(recorder.take(), (Log{"ModeChanged from design", "ModeChanged from debug"}));
}

TEST_F(EventsTest, ASinkUnadvisedDuringAnEventHearsNoMore) {
    struct Quitter : DteEventsSink {
        Quitter(DteEvents *s, Cookie *m, Cookie *o) : source(s), mine(m), other(o) {}
        DteEvents *source;
        Cookie *mine;
        Cookie *other;
        int heard = 0;
        void modeChanged(IdeMode) override {
            ++heard;
            source->unadvise(*mine);
            source->unadvise(*other);
        }
    };
    DteEvents &source = ide_.events().dteEvents();
    Cookie first = 0, second = 0;
    Quitter a(&source, &first, &second), b(&source, &second, &first);
    first = source.advise(a);
    second = source.advise(b);
    ide_.debugger().go();
    EXPECT_EQ(a.heard + b.heard, 1);
    EXPECT_EQ(source.sinkCount(), 1u); // the recorder
    EXPECT_EQ(ide_.events().getObject("SomethingElse"), nullptr);
}

} // namespace
} // namespace velmora::ide::testing
