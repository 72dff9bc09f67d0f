// The open documents. Opening a file that is open already gives its document (after
// ReloadIfChangedOnDisk). "File.SaveAll" saves every unsaved document and fails when one of them
// could not be saved (the others are saved all the same).
#include "ide/documents.h"

#include <algorithm>

#include "ide/ide.h"
#include "paths.h"

namespace velmora::ide {

Document *Documents::Item(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    return open_[static_cast<std::size_t>(index - 1)].get();
}

Document *Documents::Find(std::string_view path) const {
    const std::string wanted = AbsolutePath(path);
    for (const auto &document : open_) {
        if (document->FullName() == wanted) return document.get();
    }
    return nullptr;
}

bool Documents::SaveAll() {
    bool allSaved = true;
    // Saving raises DocumentSaved, whose sinks may open or close documents: walk a copy.
    std::vector<Document *> documents;
    for (const auto &document : open_)
        documents.push_back(document.get());
    for (Document *document : documents) {
        if (document->IsOpen() && !document->Saved() && !document->Save()) allSaved = false;
    }
    return allSaved;
}

void Documents::CloseAll() {
    while (!open_.empty())
        open_.back()->Close();
}

Document &Documents::Add(std::unique_ptr<Document> document) {
    open_.push_back(std::move(document));
    return *open_.back();
}

void Documents::Detach(Document &document) {
    auto found =
        std::find_if(open_.begin(), open_.end(), [&](const auto &d) { return d.get() == &document; });
    if (found == open_.end()) return;
    closed_.push_back(std::move(*found));
    open_.erase(found);
    if (active_ == &document) active_ = open_.empty() ? nullptr : open_.back().get();
}

bool ItemOperations::IsFileOpen(std::string_view path, ViewKind) const {
    return ide_.GetDocuments().Find(path) != nullptr;
}

Document *ItemOperations::OpenFile(std::string_view path, ViewKind) {
    Documents &documents = ide_.GetDocuments();
    Document *document = documents.Find(path);
    if (document) {
        document->ReloadIfChangedOnDisk(); // a file written behind the editor's back
    } else {
        const std::string fullName = AbsolutePath(path);
        std::string error;
        std::optional<TextFile> content = ReadTextFile(fullName, &error);
        if (!content) {
            lastError_ = fullName + ": " + error;
            return nullptr;
        }
        document = &documents.Add(std::make_unique<Document>(ide_, fullName, std::move(*content)));
    }
    document->Activate();
    return document;
}

} // namespace velmora::ide
