#pragma once
// The IDE's open documents and the item operations that open files.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ide/document.h"

namespace velmora::ide {

class Ide;

class Documents {
  public:
    explicit Documents(Ide &ide) : ide_(ide) {}
    Documents(const Documents &) = delete;
    Documents &operator=(const Documents &) = delete;

    int Count() const { return static_cast<int>(open_.size()); }
    Document *Item(int index) const;             // from 1 to Count(); nothing outside
    Document *Find(std::string_view path) const; // the open document of that file
    Document *ActiveDocument() const { return active_; }
    // Saves every document with unsaved changes; false when one of them could not be saved
    // (the others are saved all the same).
    bool SaveAll();
    void CloseAll();

  private:
    friend class Document;
    friend class ItemOperations;
    Document &Add(std::unique_ptr<Document> document);
    void Detach(Document &document);
    void SetActive(Document &document) { active_ = &document; }

    Ide &ide_;
    std::vector<std::unique_ptr<Document>> open_;
    std::vector<std::unique_ptr<Document>> closed_; // kept so that held pointers stay valid
    Document *active_ = nullptr;
};

// How a file is shown; every kind opens the same text document here.
enum class ViewKind { Primary, Code, TextView };

class ItemOperations {
  public:
    explicit ItemOperations(Ide &ide) : ide_(ide) {}

    bool IsFileOpen(std::string_view path, ViewKind view = ViewKind::Primary) const;
    // Opens the file as a text document, or finds it open, and makes it the active document.
    // Nothing when the file cannot be read.
    Document *OpenFile(std::string_view path, ViewKind view = ViewKind::Primary);

    const std::string &LastError() const { return lastError_; }

  private:
    Ide &ide_;
    std::string lastError_;
};

} // namespace velmora::ide
