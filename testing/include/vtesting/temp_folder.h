// Temporary folders for tests: made fresh under $TMPDIR (else /tmp), private to the user, and
// removed with everything in them at the end.
#pragma once

#include <string>

namespace vtesting {

class TempFolder {
  public:
    // The folder's name starts with prefix. Aborts the test program when none can be made:
    // no test can go on without it.
    explicit TempFolder(const std::string &prefix = "velmora-test");
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &Path() const { return path_; }
    std::string File(const std::string &name) const { return path_ + "/" + name; }
    void Write(const std::string &name, const std::string &text) const;
    std::string Read(const std::string &name) const;

  private:
    std::string path_;
};

// A temporary folder that VELMORA_HOME names while this object lives: the per-user folder of
// everything the test does. The variable's earlier value comes back at the end.
class TempHome {
  public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    const std::string &Folder() const { return folder_.Path(); }

  private:
    TempFolder folder_;
    std::string saved_;
    bool hadOld_ = false;
};

// The per-user folder of a whole test program: made on first use and named by VELMORA_HOME
// until the program ends. Call it before the first test starts (from a static initialiser) so
// that no test sees any other per-user folder.
const std::string &ProcessTestHome();

} // namespace vtesting
