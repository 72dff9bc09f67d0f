// A command-line session: the IDE layer without windows, with the registered add-ins loaded as
// the Studio loads them (so the add-in Lumbrix creates the tree control Ramulo in its tool
// window by the control's ProgID), the prompts of both answered by the CommandLineUi, and the
// solution opened the way the Studio opens it, so that the add-in hears of it and the control
// builds its tree.
//
// First use for a user: when the per-user class registry does not know the add-in or the
// control, the session registers the libraries of this installation (beside the program, in
// ../lib) and the add-in with the help folder of this installation, as the installation step
// lumbrix-register and velmora-regsvr do.
#pragma once

#include <memory>
#include <string>

#include "com/class_registry.h"
#include "command_line_ui.h"
#include "ide/addin_loader.h"
#include "ide/ide.h"

namespace velmora::cli {

class Session {
  public:
    explicit Session(CommandLineUi &ui);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Registers what is missing and loads the add-ins; false (reasons reported) when Lumbrix
    // could not be loaded.
    bool Start();
    // Opens the solution file; false (reason reported) when it cannot be read or is broken.
    bool Open(const std::string &solutionFile);
    // Makes a solution from a folder of sources (<folder name>.vmsln and .vmproj) and opens it.
    bool OpenFolder(const std::string &folder);

    // Runs the messages the control and the add-in have waiting (posted messages, sent ones).
    void Settle();
    // File.SaveAll through the IDE; false (reasons reported) when a document could not be saved.
    bool SaveAll();
    // The lines the add-in and the control wrote to the output pane "Velmora" since the last
    // call, on standard error (the connection lines left out).
    void ReportPane();
    // Takes the pane's lines so far as shown without printing them.
    void SkipPane();

    ide::Ide &GetIde() { return *ide_; }
    CommandLineUi &Ui() { return ui_; }
    const com::ClassRegistry &Registry() const { return registry_; }

  private:
    bool RegisterMissing();

    CommandLineUi &ui_;
    com::ClassRegistry registry_;
    std::unique_ptr<ide::Ide> ide_;
    std::unique_ptr<ide::AddInLoader> loader_;
    std::size_t paneShown_ = 0;
};

// Where this installation keeps things, from the program's own path: the libraries
// (<prefix>/lib), the help (<prefix>/share/velmora/help, or the source tree's docs/help when
// run from a build tree).
std::string InstalledLibrary(const std::string &fileName);
std::string InstalledProgram(const std::string &fileName);
std::string InstalledHelpFolder();

} // namespace velmora::cli
