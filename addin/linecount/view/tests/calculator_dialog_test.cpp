// The Code Line Calculator dialog on screen, driven with clicks and keys: the list filled by the
// count, Save cancelled, and the dialog closed while the count runs.
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "lumbrix/linecount_view/calculator_dialog.h"
#include "solution_fixture.h"
#include "vtesting/modal_windows.h"
#include "vui/qt_ui.h"

namespace velmora::lumbrix::linecount {
namespace {

using velmora::testing::WhenShown;

constexpr int kWait = 20000; // ms; what is waited for always comes, this only bounds a failure

// The QtUi is given a callback that only records the path and returns true, so a saved file is
// noted in `opened` instead of being shown by another program. The callback reaches `opened`
// through `this` when it is called, which is why `ui` can be declared ahead of it.
class CalculatorDialogTest : public testing::DemoSolution {
  protected:
    ui::QtUi ui{nullptr, [this](const std::string &path) {
                    opened.push_back(path);
                    return true;
                }};
    std::vector<std::string> opened;
};

// Joins the cells of a row with "|" so that empty cells still show: a heading row of seven columns
// reads "Crossing||||||". It walks top-level items only.
std::vector<std::string> RowTexts(const QTreeWidget &list) {
    std::vector<std::string> texts;
    for (int r = 0; r < list.topLevelItemCount(); ++r) {
        std::string text;
        for (int c = 0; c < list.columnCount(); ++c)
            text += (c ? "|" : "") + list.topLevelItem(r)->text(c).toStdString();
        texts.push_back(text);
    }
    return texts;
}

// Gives the model's rows the same form as the widget's, so the two can be compared directly. The
// separators follow the row's own cell count, so a row with a cell too few would not match the
// screen.
std::vector<std::string> RowTexts(const std::vector<Row> &rows) {
    std::vector<std::string> texts;
    for (const Row &row : rows) {
        std::string text;
        for (std::size_t c = 0; c < row.cells.size(); ++c)
            text += (c ? "|" : "") + row.cells[c];
        texts.push_back(text);
    }
    return texts;
}

// The handler has to be registered before Run, which returns only after the dialog has closed.
// Results are copied to locals inside the handler and compared afterwards.
TEST_F(CalculatorDialogTest, TheListShowsItsSevenColumnsAndEveryRowOfTheCount) {
    CalculatorDialog dialog(Plan(), ui);
    std::vector<std::string> shown, titles;
    std::vector<int> widths;
    WhenShown([&](QWidget *) {
        // Save becoming enabled is taken as the end of the count. qWaitFor keeps processing events
        // meanwhile, so the list can fill while the test waits.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.SaveButton()->isEnabled(); }, kWait));
        QHeaderView *header = dialog.List()->header();
        for (int c = 0; c < dialog.List()->columnCount(); ++c) {
            titles.push_back(dialog.List()->headerItem()->text(c).toStdString());
            widths.push_back(header->sectionSize(c));
        }
        shown = RowTexts(*dialog.List());
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Run(), ui::DialogResult::Cancel);

    EXPECT_EQ(titles, (std::vector<std::string>{"File Name", "Code Number", "Comment Number", "Mixed Number",
                                                "Blank Number", "Total Number", "Comment Ratio"}));
    EXPECT_EQ(widths, (std::vector<int>{150, 100, 100, 100, 100, 100, 100}));
    // A mixed line is in both the code and the comment number but once in the total: main.c has 5
    // + 4 - 1 = 8, and its 2 blank lines are left out. The ratio is comments over code, 4 / 5 =
    // 0.80. Total lines divide the sums, 6 / 8 = 0.75, and do not average the ratios above them. A
    // project without counted lines shows 0.00.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Crossing||||||",
                         "Lamp.h|3|2|0|0|5|0.67",
                         "main.c|5|4|1|2|8|0.80",
                         "Total Lines|8|6|1|2|13|0.75",
                         "Tools||||||",
                         "Total Lines|0|0|0|0|0|0.00",
                         "demo||||||",
                         "Solution Total Lines|8|6|1|2|13|0.75",
                     }));
    EXPECT_EQ(shown, RowTexts(dialog.Model().Calculator().Rows()));
    EXPECT_FALSE(Exists(Path("crossing/$PrjCL.txt"))) << "Cancel deletes the report";
}

// HOME points to an empty folder while the dialog runs, so that anything written there by a
// cancelled save would show up in the listing at the end.
TEST_F(CalculatorDialogTest, SaveCancelledKeepsTheDialogAndItsReportAndWritesNothing) {
    const std::string home = Path("home");
    std::filesystem::create_directories(home);
    const char *homeBefore = std::getenv("HOME");
    // The text is copied because the pointer from getenv may no longer hold the old value after
    // setenv.
    const std::string keptHome = homeBefore ? homeBefore : "";
    ::setenv("HOME", home.c_str(), 1);

    CalculatorDialog dialog(Plan(), ui);
    bool stillOpen = false, reportKept = false;
    QString saveTitle;
    WhenShown([&](QWidget *) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.SaveButton()->isEnabled(); }, kWait));
        // The inner handler must be in place before Save is clicked: mouseClick comes back only
        // when the file prompt has closed.
        WhenShown(
            [&](QWidget *prompt) {
                saveTitle = prompt->windowTitle();
                ASSERT_NE(qobject_cast<QFileDialog *>(prompt), nullptr);
                QTest::keyClick(prompt, Qt::Key_Escape);
            },
            &dialog);
        QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
        // Both facts are taken between the end of the prompt and the Escape below, which closes
        // the dialog and would change them.
        stillOpen = dialog.isVisible();
        reportKept = Exists(Path("crossing/$PrjCL.txt"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.Run(), ui::DialogResult::Cancel);
    ::setenv("HOME", keptHome.c_str(), 1);

    EXPECT_EQ(saveTitle.toStdString(), "保存文件");
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(reportKept);
    EXPECT_EQ(dialog.Model().LastSave(), SaveOutcome::Cancelled);
    std::vector<std::string> written = NamesIn(home);
    std::erase(written, ".config"); // where Qt's file dialog keeps the folders it was in
    EXPECT_EQ(written, std::vector<std::string>{});
    EXPECT_TRUE(opened.empty());
}

// The handler never closes the calculator itself, so Run returning Ok shows that a successful save
// does it. The target is typed without an extension and ".txt" is expected on the written file.
TEST_F(CalculatorDialogTest, SaveWritesTheChosenFileOpensItAndClosesTheDialog) {
    const std::string target = Path("saved/count");
    std::filesystem::create_directories(Path("saved"));
    CalculatorDialog dialog(Plan(), ui);
    WhenShown([&](QWidget *) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.SaveButton()->isEnabled(); }, kWait));
        WhenShown(
            [&](QWidget *prompt) {
                // "fileNameEdit" is the object name of the name field in Qt's own file dialog. A
                // native dialog has no such child, and the assertion would stop the handler here.
                auto *name = prompt->findChild<QLineEdit *>("fileNameEdit");
                ASSERT_NE(name, nullptr);
                name->setText(QString::fromStdString(target));
                QTest::keyClick(name, Qt::Key_Return);
            },
            &dialog);
        QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Run(), ui::DialogResult::Ok);

    EXPECT_EQ(dialog.Model().LastSave(), SaveOutcome::Saved);
    EXPECT_EQ(opened, std::vector<std::string>{target + ".txt"});
    const std::string saved = ReadFile(target + ".txt");
    // rfind with start position 0 can match only at the beginning, so this tests the prefix.
    EXPECT_EQ(saved.rfind("Solution Name: demo \n", 0), 0u) << saved;
    EXPECT_TRUE(saved.ends_with("Comment Ratio (CMR)"));
    EXPECT_FALSE(Exists(Path("crossing/$PrjCL.txt")));
}

// The name already ends in ".txt", so the path in the question is the typed one.
TEST_F(CalculatorDialogTest, ReplacingAFileIsAskedOnceByTheCalculatorNotAgainByTheSaveDialog) {
    const std::string target = WriteFile("old.txt", "kept\n");
    CalculatorDialog dialog(Plan(), ui);
    // Every question box is recorded and answered Yes, however many there are.
    std::vector<std::string> questions;
    // An interval of 0 fires whenever the event loop has nothing else to do, including the nested
    // loops of modal windows. A second question from the save dialog would therefore be answered
    // and recorded too, and fail the comparison.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        // The active modal widget may also be the calculator or the file prompt; the cast lets
        // only message boxes through.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            questions.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        }
    });
    answerer.start(0);
    WhenShown([&](QWidget *) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.SaveButton()->isEnabled(); }, kWait));
        WhenShown(
            [&](QWidget *prompt) {
                auto *name = prompt->findChild<QLineEdit *>("fileNameEdit");
                ASSERT_NE(name, nullptr);
                name->setText(QString::fromStdString(target));
                QTest::keyClick(name, Qt::Key_Return);
            },
            &dialog);
        QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Run(), ui::DialogResult::Ok);
    answerer.stop();

    EXPECT_EQ(questions, std::vector<std::string>{"Code Line Calculator: \"" + target +
                                                  "\" already exists.\nDo you want to replace it?"});
    EXPECT_NE(ReadFile(target), "kept\n");
}

// Holds the worker after the first file's row until the dialog asks it to stop.
class HoldingObserver : public CountListener {
  public:
    void CountChanged(const CountProgress &progress) override {
        // Lets every report pass except the first one with one file done during counting. `held_`
        // keeps the worker from being held twice.
        if (progress.filesDone != 1 || progress.state != CountState::Counting || held_) return;
        held_ = true;
        // The count cannot finish before the dialog asks for a stop, so the handler sees the same
        // half-filled list on every run.
        while (!calculator->StopRequested())
            std::this_thread::yield();
    }
    CodeLineCalculator *calculator = nullptr;

  private:
    bool held_ = false; // the worker's own
};

TEST_F(CalculatorDialogTest, ClosingTheDialogWhileItCountsStopsTheCountAndLeavesNoReport) {
    CalculatorDialog dialog(Plan(), ui);
    HoldingObserver observer;
    // Set before the observer is registered, since CountChanged uses the pointer without checking
    // it.
    observer.calculator = &dialog.Model().Calculator();
    dialog.SetCountObserver(&observer);
    std::vector<std::string> shownWhileCounting;
    bool progressShown = false;
    WhenShown([&](QWidget *) {
        // Two rows are the project heading and Lamp.h. The worker is held at that point, so main.c
        // cannot add a third.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.List()->topLevelItemCount() == 2; }, kWait));
        shownWhileCounting = RowTexts(*dialog.List());
        progressShown = dialog.ProgressBar()->isVisible() && !dialog.SaveButton()->isEnabled();
        dialog.close(); // the close box
    });
    EXPECT_EQ(dialog.Run(), ui::DialogResult::Cancel);

    EXPECT_EQ(shownWhileCounting, (std::vector<std::string>{"Crossing||||||", "Lamp.h|3|2|0|0|5|0.67"}));
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(dialog.Model().Calculator().Progress().state, CountState::Stopped);
    // The whole folder is listed, not just the report's name, so a leftover under another name
    // would be noticed.
    EXPECT_EQ(NamesIn(Path("crossing")), (std::vector<std::string>{"crossing.vmproj", "notes.txt", "src"}))
        << "no report, and no part of one";
}

// The callback records the requested page in place of showing it. Nothing here waits for the
// count, so Cancel may arrive while it is still running.
TEST_F(CalculatorDialogTest, F1ShowsTheCalculatorsHelpTopic) {
    CalculatorDialog dialog(Plan(), ui);
    std::string page;
    WhenShown([&](QWidget *) {
        dialog.Model().Dialog().helpWanted = [&](const std::string &wanted) { page = wanted; };
        QTest::keyClick(&dialog, Qt::Key_F1);
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    });
    dialog.Run();
    EXPECT_EQ(page, dialog.Model().Calculator().HelpPage());
    // Equality alone would also hold for two empty strings, so the topic's file name is checked as
    // well.
    EXPECT_NE(page.find("code_line_calculator.htm"), std::string::npos);
}

} // namespace
} // namespace velmora::lumbrix::linecount
