// The Code Line Calculator dialog without its view: the count of every file of every project,
// the list's rows, the report "$PrjCL.txt", Save and Cancel. A view (the Qt dialog) binds to it:
// it calls Start() when the dialog opens, shows Rows() and Progress() as they grow, enables
// Save once CanSave() holds, calls Save() for Save and Cancel() for Cancel or the close box.
//
// Counting runs on a worker thread, so the dialog stays responsive over a large solution. The
// plan is a copy taken from the IDE beforehand; the worker only reads the files it names and
// writes the report. Closing the dialog (Cancel(), or destroying the calculator) stops the
// count where it is, waits for the worker and deletes the report.
//
// The report is made as a new file beside "$PrjCL.txt" and renamed over it when the count is
// complete: a stopped count, or a disk that fails, leaves no half report, and a link named
// "$PrjCL.txt" can never carry the write into another file. When the report cannot be made
// (there is no active project with a folder, the folder takes no new file, or the path is a
// file of the solution) the list stays empty and Save is not offered; Status() says why.
//
// A file that cannot be read (missing, a folder or a device, unreadable, larger than the 64 MiB
// that no source reaches) gets a row of its own, "NAME (not counted: REASON)" without figures,
// a matching line in the report, and adds nothing to the totals; the count goes on. Counting it
// as empty would show wrong totals as if they were right, and stopping the whole count would
// make one stale entry of one project (a file deleted on disk but still listed, the usual case)
// hide the figures of the whole solution. The row tells the user exactly which totals lack what.
//
// The calculator never creates, empties or changes a file of the solution: project files are
// opened read-only, and neither the report nor a saved copy is written over a file that belongs
// to the solution (ProtectedFiles), even when the user picks one in the save dialog.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lumbrix/linecount/count_plan.h"
#include "lumbrix/linecount/line_count_table.h"
#include "lumbrix/linecount/save_interfaces.h"

namespace velmora::lumbrix::linecount {

class ProtectedFiles;
class ReplacementFile;

inline constexpr std::string_view kDialogTitle = "Code Line Calculator";
inline constexpr std::string_view kSaveButton = "Save";
inline constexpr std::string_view kCancelButton = "Cancel";
inline constexpr std::string_view kHelpTopic = "::/code_line_calculator.htm";
inline constexpr std::string_view kSaveDialogTitle = "保存文件";
inline constexpr std::string_view kSaveFilter = "Text file|*.txt||";
inline constexpr std::string_view kSaveExtension = "txt";

enum class CountState {
    NotStarted,
    Counting,
    Done,     // every file was counted (or has its not-counted row)
    Stopped,  // stopped before the end; the rows so far stay, the report is gone
    NoReport, // the report could not be made; nothing was counted
};

struct CountProgress {
    CountState state = CountState::NotStarted;
    std::size_t filesDone = 0;
    std::size_t filesTotal = 0;
    std::size_t filesNotCounted = 0;
    std::size_t rows = 0;
};

enum class SaveOutcome {
    NotAvailable, // no complete report: nothing was asked or written
    Cancelled,    // the user cancelled the save dialog; the dialog stays
    Failed,       // the report or the chosen file could not be used; the user was told why
    Saved,        // the copy is written and opened, the report deleted, the dialog closes
};

// Told of the count's progress on the worker thread, after every row and once when the count
// ends. It must not wait for the view's thread (closing the dialog waits for the worker); a
// Qt view posts the progress to itself.
class CountListener {
  public:
    virtual ~CountListener() = default;
    virtual void CountChanged(const CountProgress &progress) = 0;
};

class CodeLineCalculator {
  public:
    explicit CodeLineCalculator(CountPlan plan);
    ~CodeLineCalculator(); // as Cancel()
    CodeLineCalculator(const CodeLineCalculator &) = delete;
    CodeLineCalculator &operator=(const CodeLineCalculator &) = delete;

    // Makes the report and starts counting on the worker thread; once only.
    void Start(CountListener *listener = nullptr);

    CountProgress Progress() const;
    // The rows from `first` on (a view that polls takes only the new ones).
    std::vector<Row> Rows(std::size_t first = 0) const;
    // Why the list is empty, the report missing or some files not counted; empty otherwise.
    std::string Status() const;
    // The report's path, kept until the dialog closes; empty when there is none.
    const std::string &ReportPath() const { return plan_.reportPath; }
    // The help page the dialog's F1 opens.
    std::string HelpPage() const;

    // Asks the worker to stop; from any thread, returns at once.
    void RequestStop();
    bool StopRequested() const { return stop_.load(); }
    // Waits until the worker has finished (or returns at once when none runs).
    void WaitUntilFinished();

    // A complete report exists and the dialog is open.
    bool CanSave() const;
    // Save (see save_interfaces.h for what the view supplies). Saved closes the dialog.
    SaveOutcome Save(SaveFilePrompt &prompt, ShellOpen &shell, MessageBoxes &messages);
    // Cancel or the close box: stops the count, deletes the report, closes the dialog.
    void Cancel();
    bool IsClosed() const { return closed_; }

  private:
    void Count();
    bool CountProject(const ProjectPlan &project, LineFigures &solution);
    bool CountFileOf(const std::string &path, LineFigures &project);
    void AddRow(Row row);
    void AddFileRow(Row row, bool notCounted);
    void Finish(CountState state);
    void Notify();
    void DeleteReport();
    SaveFileRequest SaveRequest() const;

    CountPlan plan_;
    std::unique_ptr<ProtectedFiles> solutionFiles_;
    std::unique_ptr<ReplacementFile> report_; // the worker's while it counts
    CountListener *listener_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread worker_;
    bool started_ = false;
    bool closed_ = false;

    mutable std::mutex mutex_; // guards what follows
    CountProgress progress_;
    std::vector<Row> rows_;
    std::string reportProblem_;
    bool reportWritten_ = false;
};

} // namespace velmora::lumbrix::linecount
