// The open documents. Opening a file that is open already gives its document (after
// reloadIfChangedOnDisk). "File.SaveAll" saves every unsaved document and fails when one of them
// could not be saved (the others are saved all the same).
#include "ide/documents.h"

#include <algorithm>

#include "ide/ide.h"
#include "paths.h"

namespace velmora::ide {

Document *Documents::item(int index) const {
    if (index < 1 || index > count()) return nullptr;
    return open_[static_cast<std::size_t>(index - 1)].get();
}

Document *Documents::find(std::string_view path) const {
    const std::string wanted = absolutePath(path);
    for (const auto &document : open_) {
        if (document->fullName() == wanted) return document.get();
    }
    return nullptr;
}

bool Documents::saveAll() {
    bool allSaved = true;
    // Saving raises DocumentSaved, whose sinks may open or close documents: walk a copy.
    std::vector<Document *> documents;
    for (const auto &document : open_)
        documents.push_back(document.get());
    for (Document *document : documents) {
        if (document->isOpen() && !document->saved() && !document->save()) allSaved = false;
    }
    return allSaved;
}

void Documents::closeAll() {
    while (!open_.empty())
        open_.back()->close();
}

Document &Documents::add(std::unique_ptr<Document> document) {
    open_.push_back(std::move(document));
    return *open_.back();
}

void Documents::detach(Document &document) {
    auto found =
        std::find_if(open_.begin(), open_.end(), [&](const auto &d) { return d.get() == &document; });
    if (found == open_.end()) return;
    closed_.push_back(std::move(*found));
    open_.erase(found);
    if (active_ == &document) active_ = open_.empty() ? nullptr : open_.back().get();
}

bool ItemOperations::isFileOpen(std::string_view path, ViewKind) const {
    return ide_.documents().find(path) != nullptr;
}

Document *ItemOperations::openFile(std::string_view path, ViewKind) {
    Documents &documents = ide_.documents();
    Document *document = documents.find(path);
    if (document) {
        document->reloadIfChangedOnDisk(); // a file written behind the editor's back
    } else {
        const std::string fullName = absolutePath(path);
        std::string error;
        std::optional<TextFile> content = readTextFile(fullName, &error);
        if (!content) {
            lastError_ = fullName + ": " + error;
            return nullptr;
        }
        document = &documents.add(std::make_unique<Document>(ide_, fullName, std::move(*content)));
    }
    document->activate();
    return document;
}

} // namespace velmora::ide
