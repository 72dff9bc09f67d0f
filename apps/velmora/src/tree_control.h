// The tree control of a session, as a command-line user reaches it: items found by the names
// a user reads in the tree, and the user's gestures on them (a context menu command, a double
// click), which the control carries out exactly as it does for a click in the Studio.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "com/unknown.h"
#include "ramulo/shell/tree_access.h"
#include "session.h"

namespace velmora::cli {

// An item the command names is not in the tree (the message says which).
class NotInTree : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TreeControl {
  public:
    // The control in the add-in's tool window "Velmora"; throws NotInTree when there is none.
    explicit TreeControl(Session &session);

    ::velmora::ramulo::StateTree &Tree() { return *tree_; }

    ::velmora::ramulo::Node GetProject(std::string_view name) const;
    ::velmora::ramulo::Node Application(std::string_view name) const;
    // A state of the application, or the application itself when `name` is its name.
    ::velmora::ramulo::Node State(::velmora::ramulo::Node application, std::string_view name) const;
    ::velmora::ramulo::Node Handler(::velmora::ramulo::Node state, std::string_view event) const;
    // The entry or exit item of a state; throws when the state has none.
    ::velmora::ramulo::Node EntryOrExit(::velmora::ramulo::Node state, bool entry) const;
    // The action item of a handler.
    ::velmora::ramulo::Node Action(::velmora::ramulo::Node handler) const;

    // A right click on the item, choosing `menuEntry` from its context menu; then whatever the
    // command shows is answered by the session's prompts. Runs what the control posted meanwhile.
    void Choose(::velmora::ramulo::Node node, std::string menuEntry);
    void DoubleClick(::velmora::ramulo::Node node);
    // Drags the state onto another item and drops it there; false when the control does not
    // take the drop.
    bool DragAndDrop(::velmora::ramulo::Node dragged, ::velmora::ramulo::Node target);
    HWND TreeWindow() { return access_->TreeWindow(); }
    // Calls `watcher` with the name of every command, message or action the tree window runs,
    // just before it runs.
    void Watch(std::function<void(std::string_view name)> watcher);

  private:
    Session &session_;
    com::ComPtr<::velmora::ramulo::shell::IRamuloTreeAccess> access_;
    ::velmora::ramulo::StateTree *tree_ = nullptr;
};

} // namespace velmora::cli
