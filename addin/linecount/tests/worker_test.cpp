// The count on its worker thread: progress as it goes, and stopping it part way.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "calculator_fixture.h"
#include "lumbrix/linecount/file_count.h"

namespace velmora::lumbrix::linecount {
namespace {

class Worker : public testing::FolderFixture {
  protected:
    // Two projects of three files each.
    CountPlan Plan() {
        // The folder p is made for the report alone; the sources go to P and Q, so an empty p
        // later shows that no report was left.
        std::filesystem::create_directories(Path("p"));
        CountPlan counted{"demo", Path("p/$PrjCL.txt"), {}, {}};
        for (const char *project : {"P", "Q"}) {
            ProjectPlan files{project, {}};
            for (int i = 0; i < 3; ++i)
                files.files.push_back(
                    WriteFile(std::string(project) + "/f" + std::to_string(i) + ".c", "x;\n// y\n"));
            counted.projects.push_back(files);
        }
        return counted;
    }
};

class RecordingListener : public CountListener {
  public:
    void CountChanged(const CountProgress &progress) override {
        // Calls come on the worker thread. The test reads seen without the lock, which is sound
        // only once the count has ended.
        std::lock_guard lock(mutex);
        seen.push_back(progress);
    }
    std::mutex mutex;
    std::vector<CountProgress> seen;
};

TEST_F(Worker, TellsTheProgressAfterEveryRowAndOnceAtTheEnd) {
    RecordingListener listener;
    CodeLineCalculator calculator(Plan());
    EXPECT_EQ(calculator.Progress().filesTotal, 6u);
    CountToEnd(calculator, &listener);

    // Each project gives a name row, three file rows and a total, and the solution adds two rows:
    // 2 * 5 + 2 = 12. One more call tells of the end, so 13 are expected.
    const std::size_t rows = 2 * (1 + 3 + 1) + 2;
    ASSERT_EQ(listener.seen.size(), rows + 1);
    for (std::size_t i = 0; i < rows; ++i) {
        EXPECT_EQ(listener.seen[i].rows, i + 1);
        EXPECT_EQ(listener.seen[i].state, CountState::Counting);
        EXPECT_EQ(listener.seen[i].filesTotal, 6u);
    }
    EXPECT_EQ(listener.seen[1].filesDone, 1u);
    EXPECT_EQ(listener.seen.back().state, CountState::Done);
    EXPECT_EQ(listener.seen.back().filesDone, 6u);
    // Rows takes the index of the first row wanted: 11 gives the twelfth row, 12 gives none.
    EXPECT_EQ(calculator.Rows(rows - 1).size(), 1u); // a view takes only the rows it lacks
    EXPECT_TRUE(calculator.Rows(rows).empty());
}

// Holds the worker after the first file's row until the dialog asks it to stop.
class HoldingListener : public CountListener {
  public:
    void CountChanged(const CountProgress &progress) override {
        // The project's name row comes with filesDone 0 and passes. Just the worker writes held_,
        // so it may read it here without the lock.
        if (progress.filesDone != 1 || progress.state != CountState::Counting || held_) return;
        {
            // Set under the mutex, so that the waiting test cannot check held_ and then miss the
            // notification before it sleeps.
            std::lock_guard lock(mutex_);
            held_ = true;
        }
        reached_.notify_all();
        // Left only through the stop request, so Cancel must raise it before it joins the worker,
        // or both would wait forever.
        while (!calculator->StopRequested())
            std::this_thread::yield();
    }
    void WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        reached_.wait(lock, [this] { return held_; });
    }
    CodeLineCalculator *calculator = nullptr;

  private:
    std::mutex mutex_;
    std::condition_variable reached_;
    bool held_ = false;
};

TEST_F(Worker, ClosingTheDialogMidCountStopsItKeepsTheRowsAndLeavesNoReport) {
    HoldingListener listener;
    CodeLineCalculator calculator(Plan());
    // Set before Start, since the worker uses the pointer in its callback.
    listener.calculator = &calculator;
    calculator.Start(&listener);
    listener.WaitUntilHeld();

    calculator.Cancel();

    EXPECT_EQ(calculator.Progress().state, CountState::Stopped);
    EXPECT_EQ(calculator.Progress().filesDone, 1u);
    const std::vector<Row> rows = calculator.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[0], "P");
    EXPECT_EQ(rows[1].cells[0], "f0.c");
    EXPECT_EQ(calculator.Status(), "The count was stopped.");
    EXPECT_FALSE(calculator.CanSave());
    EXPECT_TRUE(calculator.IsClosed());
    EXPECT_EQ(NamesIn(Path("p")), std::vector<std::string>{}) << "no report, and no part of one";
    EXPECT_EQ(NamesIn(Path("P")), (std::vector<std::string>{"f0.c", "f1.c", "f2.c"}));
}

TEST_F(Worker, AStoppedCountStopsInsideAFile) {
    // 2^20 line ends make 1,048,576 blank lines. With the flag raised beforehand the count must
    // stop; once it is lowered, the same file gives the full figure.
    const std::string file = WriteFile("big.c", std::string(1 << 20, '\n'));
    std::atomic<bool> stop{true};
    EXPECT_EQ(CountFile(file, &stop).outcome, FileCount::Outcome::Stopped);
    stop = false;
    EXPECT_EQ(CountFile(file, &stop).figures.blank, 1u << 20);
}

TEST_F(Worker, ClosingBeforeTheCountStartedWritesNothing) {
    {
        // The block destroys the calculator before the folder is checked, so its destructor must
        // leave no report either.
        CodeLineCalculator calculator(Plan());
        calculator.Cancel();
        calculator.Start();
        EXPECT_EQ(calculator.Progress().state, CountState::NotStarted);
    }
    EXPECT_FALSE(Exists(Path("p/$PrjCL.txt")));
}

} // namespace
} // namespace velmora::lumbrix::linecount
