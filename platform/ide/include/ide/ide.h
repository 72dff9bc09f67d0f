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

    Solution &GetSolution() { return solution_; }
    // The projects the user works in: those the host selected, else the project holding the
    // active document; none when neither gives one.
    std::vector<Project *> ActiveSolutionProjects();
    void SelectProjects(std::vector<Project *> projects) { selected_ = std::move(projects); }

    Documents &GetDocuments() { return documents_; }
    ItemOperations &GetItemOperations() { return itemOperations_; }

    // Runs an IDE command by name: "File.SaveAll" (saves every unsaved document) or a named command
    // of a connected add-in. False for an unknown command or one that failed.
    bool ExecuteCommand(std::string_view command, std::string_view arguments = {});

    Debugger &GetDebugger() { return debugger_; }
    Windows &GetWindows() { return windows_; }
    Commands &GetCommands() { return commands_; }
    CommandBars &GetCommandBars() { return commandBars_; }
    AddIns &GetAddIns() { return addIns_; }
    Events &GetEvents() { return events_; }
    UndoContext &GetUndoContext() { return undoContext_; }

    Clipboard &GetClipboard() { return *clipboard_; }
    void SetClipboard(std::unique_ptr<Clipboard> clipboard);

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
