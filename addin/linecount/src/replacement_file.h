// A file written beside its target under a hidden name of its own and renamed over the target
// only when every byte is written. So the target is either as it was or holds all the new bytes;
// an existing target is replaced as a whole (a link to it, hard or symbolic, never carries the
// write into another file); and a failed write leaves nothing behind.
//
// Used for the report, which is written piece by piece while the count runs, and for the saved
// copy. An existing target's permissions carry over to the new file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace velmora::lumbrix::linecount {

class ReplacementFile {
  public:
    // The new file beside `target`; nothing, with the reason in `error`, when the target's folder
    // does not take a new file.
    static std::unique_ptr<ReplacementFile> Create(const std::string &target, std::string &error);
    ~ReplacementFile(); // discards unless committed
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    // Adds bytes; the first failure is kept and makes commit fail.
    void Write(std::string_view bytes);
    // Writes what is buffered, makes sure it reached the disk, and renames the file over the
    // target. False, with the reason in `error`, when any of it failed; the new file is gone then.
    bool Commit(std::string &error);
    // Removes the new file; the target stays as it was.
    void Discard();

  private:
    ReplacementFile(std::string target, std::string temporary, int fd);
    void Flush();
    void Fail(int error);
    void CloseDescriptor();

    std::string target_;
    std::string temporary_;
    int fd_;
    std::string buffer_;
    std::string failure_;
    bool done_ = false;
};

} // namespace velmora::lumbrix::linecount
