// Makes the disk refuse writes past a size, for as long as the object lives: the process's file
// size limit (RLIMIT_FSIZE) is lowered, so a write that would make any file larger than the
// limit writes what fits and then fails with EFBIG, exactly where a full disk fails with ENOSPC.
// Any user may lower the limit and raise it back, so tests of what a writer does when the disk
// fails need neither root nor a full file system. SIGXFSZ, which would end the process, is
// ignored meanwhile. Only files written while it lives are affected: reading is not.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace velmora::testing {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

} // namespace velmora::testing
