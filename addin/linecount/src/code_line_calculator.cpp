// The code line calculator. Start() makes the report beside "$PrjCL.txt" under a hidden name and
// starts the worker thread, which reads and classifies one file at a time, adds each row under a
// lock, writes the report and tells the listener after every row. At the end the report is renamed
// into place and Save is offered. Cancel() (Cancel, the close box, or destroying the calculator)
// stops the worker between two pieces of a file, waits for it and deletes the report.
//
// - A file that cannot be read (missing, a folder, a pipe or device, unreadable, larger than 64
//   MiB) gets the row "NAME (not counted: REASON)" without figures and a matching report line, and
//   adds nothing to the totals; the count goes on. Counting it as empty would show wrong totals as
//   right ones; stopping the count would let one stale entry hide the whole solution's figures.
// - The report cannot be made when there is no active project with a folder, the folder takes no
//   new file, or the path is a file of the solution: the list stays empty, Save is not offered (it
//   asks nothing), and Status() says why. A report that fails while being written leaves the list
//   and no report.
// - The save dialog opens in the user's home folder with the default name "SOLUTION-linecount.txt";
//   the default extension "txt" goes onto a name without one.
#include "lumbrix/linecount/code_line_calculator.h"

#include <cstdlib>
#include <unistd.h>

#include "lumbrix/linecount/file_count.h"
#include "lumbrix/settings/lumbrix_addin.h"
#include "protected_files.h"
#include "replacement_file.h"
#include "report_text.h"
#include "save_copy.h"

namespace velmora::lumbrix::linecount {
namespace {

std::string Quoted(const std::string &path) {
    return "\"" + path + "\"";
}

// The save dialog opens in the user's home folder, the desktop's usual place for a new document.
std::string HomeFolder() {
    const char *home = std::getenv("HOME");
    return home && *home ? home : "/";
}

} // namespace

CodeLineCalculator::CodeLineCalculator(CountPlan plan)
    : plan_(std::move(plan)), solutionFiles_(std::make_unique<ProtectedFiles>(plan_.solutionFiles)) {
    for (const ProjectPlan &project : plan_.projects)
        progress_.filesTotal += project.files.size();
}

CodeLineCalculator::~CodeLineCalculator() {
    Cancel();
    WaitUntilFinished();
}

void CodeLineCalculator::Start(CountListener *listener) {
    if (started_ || closed_) return;
    started_ = true;
    listener_ = listener;
    std::string problem;
    std::string error;
    if (plan_.reportPath.empty()) {
        problem = "No report can be made: the solution has no active project with a folder.";
    } else if (solutionFiles_->Contains(plan_.reportPath)) {
        problem =
            "The report " + Quoted(plan_.reportPath) + " cannot be created: it is a file of the solution.";
    } else if (!(report_ = ReplacementFile::Create(plan_.reportPath, error))) {
        problem = "The report " + Quoted(plan_.reportPath) + " cannot be created: " + error + ".";
    }
    if (!problem.empty()) {
        {
            std::lock_guard lock(mutex_);
            reportProblem_ = problem;
        }
        Finish(CountState::NoReport);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        progress_.state = CountState::Counting;
    }
    worker_ = std::thread([this] { Count(); });
}

void CodeLineCalculator::Count() {
    report_->Write(report::SolutionHeading(plan_.solutionName));
    LineFigures solution;
    for (const ProjectPlan &project : plan_.projects) {
        if (stop_.load() || !CountProject(project, solution)) {
            report_->Discard();
            Finish(CountState::Stopped);
            return;
        }
    }
    AddRow(NameRow(RowKind::SolutionName, plan_.solutionName));
    AddRow(FiguresRow(RowKind::SolutionTotal, kSolutionTotalLabel, solution));
    report_->Write(report::SolutionEnd(solution));
    std::string error;
    const bool written = report_->Commit(error);
    {
        std::lock_guard lock(mutex_);
        reportWritten_ = written;
        if (!written)
            reportProblem_ = "The report " + Quoted(plan_.reportPath) + " could not be written: " + error +
                             ". The figures are shown, but they cannot be saved.";
    }
    Finish(CountState::Done);
}

bool CodeLineCalculator::CountProject(const ProjectPlan &project, LineFigures &solution) {
    report_->Write(report::ProjectHeading(project.name));
    AddRow(NameRow(RowKind::ProjectName, project.name));
    LineFigures figures;
    for (const std::string &path : project.files) {
        if (!CountFileOf(path, figures)) return false;
    }
    AddRow(FiguresRow(RowKind::ProjectTotal, kProjectTotalLabel, figures));
    report_->Write(report::ProjectEnd(figures));
    solution += figures;
    return true;
}

bool CodeLineCalculator::CountFileOf(const std::string &path, LineFigures &project) {
    if (stop_.load()) return false;
    const FileCount count = CountFile(path, &stop_);
    const std::string name = ListedFileName(path);
    switch (count.outcome) {
    case FileCount::Outcome::Stopped:
        return false;
    case FileCount::Outcome::NotCounted:
        report_->Write(report::UncountedLine(name, count.reason));
        AddFileRow(UncountedRow(name, count.reason), true);
        return true;
    case FileCount::Outcome::Counted:
        break;
    }
    project += count.figures;
    report_->Write(report::FiguresLine(name, count.figures));
    AddFileRow(FiguresRow(RowKind::File, name, count.figures), false);
    return true;
}

void CodeLineCalculator::AddRow(Row row) {
    {
        std::lock_guard lock(mutex_);
        rows_.push_back(std::move(row));
        progress_.rows = rows_.size();
    }
    Notify();
}

void CodeLineCalculator::AddFileRow(Row row, bool notCounted) {
    {
        std::lock_guard lock(mutex_);
        rows_.push_back(std::move(row));
        progress_.rows = rows_.size();
        ++progress_.filesDone;
        if (notCounted) ++progress_.filesNotCounted;
    }
    Notify();
}

void CodeLineCalculator::Finish(CountState state) {
    {
        std::lock_guard lock(mutex_);
        progress_.state = state;
    }
    Notify();
}

void CodeLineCalculator::Notify() {
    if (listener_) listener_->CountChanged(Progress());
}

CountProgress CodeLineCalculator::Progress() const {
    std::lock_guard lock(mutex_);
    return progress_;
}

std::vector<Row> CodeLineCalculator::Rows(std::size_t first) const {
    std::lock_guard lock(mutex_);
    if (first >= rows_.size()) return {};
    return {rows_.begin() + static_cast<std::ptrdiff_t>(first), rows_.end()};
}

std::string CodeLineCalculator::Status() const {
    std::lock_guard lock(mutex_);
    switch (progress_.state) {
    case CountState::NoReport:
        return reportProblem_;
    case CountState::Stopped:
        return "The count was stopped.";
    case CountState::Done:
        break;
    case CountState::NotStarted:
    case CountState::Counting:
        return {};
    }
    std::string text = reportProblem_;
    if (progress_.filesNotCounted > 0) {
        if (!text.empty()) text += " ";
        text += progress_.filesNotCounted == 1
                    ? std::string("1 file could not be counted")
                    : std::to_string(progress_.filesNotCounted) + " files could not be counted";
        text += "; the list says why.";
    }
    return text;
}

std::string CodeLineCalculator::HelpPage() const {
    return lumbrix::HelpTopicPath(lumbrix::HelpFilePath(), kHelpTopic);
}

void CodeLineCalculator::RequestStop() {
    stop_.store(true);
}

void CodeLineCalculator::WaitUntilFinished() {
    if (worker_.joinable()) worker_.join();
}

bool CodeLineCalculator::CanSave() const {
    if (closed_) return false;
    std::lock_guard lock(mutex_);
    return progress_.state == CountState::Done && reportWritten_;
}

SaveFileRequest CodeLineCalculator::SaveRequest() const {
    SaveFileRequest request;
    request.title = kSaveDialogTitle;
    request.filter = kSaveFilter;
    request.initialFolder = HomeFolder();
    request.defaultName =
        plan_.solutionName.empty() ? "linecount.txt" : plan_.solutionName + "-linecount.txt";
    request.defaultExtension = kSaveExtension;
    return request;
}

SaveOutcome CodeLineCalculator::Save(SaveFilePrompt &prompt, ShellOpen &shell, MessageBoxes &messages) {
    if (!CanSave()) return SaveOutcome::NotAvailable;
    WaitUntilFinished(); // the worker has only its last notification left
    const SaveOutcome outcome = SaveReportCopy(plan_.reportPath, SaveRequest(), *solutionFiles_,
                                               SaveDialogs{prompt, shell, messages});
    if (outcome == SaveOutcome::Saved) {
        {
            std::lock_guard lock(mutex_);
            reportWritten_ = false; // deleted by the save
        }
        closed_ = true;
    }
    return outcome;
}

void CodeLineCalculator::Cancel() {
    if (closed_) return;
    RequestStop();
    WaitUntilFinished();
    DeleteReport();
    closed_ = true;
}

void CodeLineCalculator::DeleteReport() {
    std::lock_guard lock(mutex_);
    if (reportWritten_) ::unlink(plan_.reportPath.c_str());
    reportWritten_ = false;
}

} // namespace velmora::lumbrix::linecount
