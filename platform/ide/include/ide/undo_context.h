#pragma once
// The IDE's undo context: while it is open, every edit of every document joins one undo step
// per document, so that a single undo takes back all the edits of one request.

#include <string>
#include <string_view>
#include <vector>

namespace velmora::ide {

class Document;

class UndoContext {
  public:
    UndoContext() = default;
    UndoContext(const UndoContext &) = delete;
    UndoContext &operator=(const UndoContext &) = delete;

    bool Open(std::string_view name); // false when one is open already
    bool Close();                     // false when none is open
    bool IsOpen() const { return open_; }
    const std::string &Name() const { return name_; }

  private:
    friend class Document;
    void Join(Document &document);
    void Leave(Document &document);

    bool open_ = false;
    std::string name_;
    std::vector<Document *> joined_;
};

} // namespace velmora::ide
