// The control's surface for hosts without windows (the command line) and for tests: the tree
// it shows, its tree window, and the user's gestures on an item, which go exactly the way a
// click in the on-screen tree goes.
#pragma once

#include <functional>
#include <string_view>

#include "com/unknown.h"
#include "ramulo/model/state_tree.h"
#include "ramulo/tracking/window_layer.h"
#include "vui/tree_view.h"
#include "vui/ui_services.h"

namespace velmora::ramulo::shell {

struct CommandEntry;

class IRamuloTreeAccess : public velmora::com::IUnknown {
  public:
    static constexpr velmora::com::IID kIid{
        0x2b8e6f41, 0x0c7d, 0x4a93, {0xb1, 0x5e, 0x7a, 0x20, 0xc4, 0x9d, 0x36, 0xe8}};

    // Null before the control was activated.
    virtual StateTree *Tree() = 0;
    virtual HWND TreeWindow() = 0;
    // A right button press on the node at a screen point: its context menu, and the command
    // chosen from it.
    virtual void RightClick(Node node, velmora::ui::ScreenPoint at) = 0;
    // A double click (or Return) on the node.
    virtual void DoubleClick(Node node) = 0;
    // A drag of the node dropped on the target: a state dropped on another state or the
    // application of its own application moves there with its subtree. False when the drop is
    // not taken (nothing happens then, as a tree view shows a drop it refuses).
    virtual bool DropOn(Node dragged, Node target) = 0;
    // The weight and colour the node's label is painted in now.
    virtual velmora::ui::LabelStyle LabelStyle(Node node) = 0;
    // Called with every entry of the command table the tree window runs, and the node it acts on.
    virtual void WatchCommands(std::function<void(const CommandEntry &entry, Node node)> watcher) = 0;

  protected:
    ~IRamuloTreeAccess() = default;
};

} // namespace velmora::ramulo::shell
