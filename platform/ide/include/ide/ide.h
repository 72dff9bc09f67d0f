#pragma once
// The IDE object: the root of the automation model that the add-in drives. It stands for the
// IDE itself, without windows: a host (the Studio, or the command line) creates one and
// shows whatever of it the host shows.

#include <memory>
#include <string_view>

#include "ide/clipboard.h"
#include "ide/documents.h"
#include "ide/events.h"
#include "ide/undo_context.h"

namespace velmora::ide {

class Ide {
 public:
  Ide();
  ~Ide();
  Ide(const Ide&) = delete;
  Ide& operator=(const Ide&) = delete;

  Documents& documents() { return documents_; }
  ItemOperations& itemOperations() { return itemOperations_; }
  Events& events() { return events_; }
  UndoContext& undoContext() { return undoContext_; }

  Clipboard& clipboard() { return *clipboard_; }
  void setClipboard(std::unique_ptr<Clipboard> clipboard);

 private:
  Events events_;
  UndoContext undoContext_;
  std::unique_ptr<Clipboard> clipboard_;
  Documents documents_;
  ItemOperations itemOperations_;
};

}  // namespace velmora::ide
