/*
 * Keeps one named undo step open across the documents that joined it, and ends the group of each
 * when it closes.
 */
#include "ide/undo_context.h"

#include <algorithm>

#include "ide/document.h"

namespace velmora::ide {

bool UndoContext::Open(std::string_view name) {
    if (open_) return false;
    open_ = true;
    name_ = name;
    return true;
}

bool UndoContext::Close() {
    if (!open_) return false;
    for (Document *document : joined_)
        document->EndUndoGroup();
    joined_.clear();
    open_ = false;
    name_.clear();
    return true;
}

void UndoContext::Join(Document &document) {
    joined_.push_back(&document);
}

void UndoContext::Leave(Document &document) {
    // Drops every entry of the document, so Close no longer reaches it.
    joined_.erase(std::remove(joined_.begin(), joined_.end(), &document), joined_.end());
}

} // namespace velmora::ide
