// The tree control for the tracking benchmark: a control activated in a host without windows,
// its requests answered by the add-in's sink over a worker that answers from tables (the debugger
// active, the project "Device" of the tracking tests' fixture active), and a device program
// started as the IDE starts programs, which sends its records to the control's tree window. The
// tree window is this thread's: the benchmarks run its messages while they wait. Given a shown
// widget as its site, the control puts its Qt tree view in it and the benchmarks wait in Qt's
// loop (the window layer's queue pumped by it), so the view repaints as marks change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vtesting/child_process.h"

class QWidget;

class TreeRig {
  public:
    explicit TreeRig(QWidget *site = nullptr);
    ~TreeRig();
    TreeRig(const TreeRig &) = delete;
    TreeRig &operator=(const TreeRig &) = delete;

    const std::string &Failure() const { return failure_; }
    vtesting::ChildProcess &Program() { return *program_; }
    // Runs this thread's messages (and, on a site, Qt's events) until count records in all have been applied
    // to the tree; false after ten seconds without.
    bool RunUntilApplied(uint64_t count);
    // Records applied so far, and when the latest was (CLOCK_MONOTONIC nanoseconds, taken once
    // the tree window has marked it).
    uint64_t Applied() const;
    int64_t LastApplied() const;
    // Whether the program's state is marked in the tree as the last record says.
    bool Marked(int32_t state) const;

  private:
    // One turn: the window layer's queue, or Qt's events with the queue among them.
    void RunOnce();
    struct Control;
    std::unique_ptr<Control> control_;
    std::unique_ptr<vtesting::ChildProcess> program_;
    std::string failure_;
    bool onSite_ = false;
};
