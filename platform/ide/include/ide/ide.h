#pragma once
// The IDE object: the root of the automation model that the add-in drives. It stands for the
// IDE itself, without windows: a host (the Studio, or the command line) creates one, shows
// whatever of it the host shows, and drives what a user would do (open a solution, debug).
//
// Everything runs on the thread that owns the IDE object; events are raised on it, inside the
// call that caused them.

#include <memory>
#include <string_view>
#include <vector>

#include "ide/clipboard.h"
#include "ide/commands.h"
#include "ide/debugger.h"
#include "ide/documents.h"
#include "ide/events.h"
#include "ide/solution.h"
#include "ide/undo_context.h"
#include "ide/windows.h"

namespace velmora::ide {

class Ide {
  public:
    Ide();
    ~Ide();
    Ide(const Ide &) = delete;
    Ide &operator=(const Ide &) = delete;

    Solution &solution() { return solution_; }
    // The projects the user works in: those the host selected, else the project holding the
    // active document; none when neither gives one.
    std::vector<Project *> activeSolutionProjects();
    void selectProjects(std::vector<Project *> projects) { selected_ = std::move(projects); }

    Documents &documents() { return documents_; }
    ItemOperations &itemOperations() { return itemOperations_; }

    // Runs an IDE command by name: "File.SaveAll" (saves every unsaved document) or a named command
    // of a connected add-in. False for an unknown command or one that failed.
    bool executeCommand(std::string_view command, std::string_view arguments = {});

    Debugger &debugger() { return debugger_; }
    Windows &windows() { return windows_; }
    Commands &commands() { return commands_; }
    CommandBars &commandBars() { return commandBars_; }
    AddIns &addIns() { return addIns_; }
    Events &events() { return events_; }
    UndoContext &undoContext() { return undoContext_; }

    Clipboard &clipboard() { return *clipboard_; }
    void setClipboard(std::unique_ptr<Clipboard> clipboard);

  private:
    Events events_;
    UndoContext undoContext_;
    std::unique_ptr<Clipboard> clipboard_;
    Documents documents_;
    ItemOperations itemOperations_;
    Debugger debugger_{events_};
    Windows windows_;
    AddIns addIns_;
    CommandBars commandBars_;
    Commands commands_{commandBars_};
    Solution solution_{*this};
    std::vector<Project *> selected_;
};

} // namespace velmora::ide
