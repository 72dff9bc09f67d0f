#include "ide/ide.h"

namespace velmora::ide {

Ide::Ide()
    : clipboard_(std::make_unique<MemoryClipboard>()), documents_(*this), itemOperations_(*this) {}

Ide::~Ide() {
  undoContext_.close();
  documents_.closeAll();
}

void Ide::setClipboard(std::unique_ptr<Clipboard> clipboard) {
  if (clipboard) clipboard_ = std::move(clipboard);
}

}  // namespace velmora::ide
