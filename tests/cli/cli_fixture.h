// Runs the installed velmora as a user would: the build tree is installed once into a
// temporary prefix; every test gets a per-user folder (VELMORA_HOME) and a work folder of its
// own, standard input is no terminal, and the exit status and both outputs are kept.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::cli::testing {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Every file below a folder with its bytes, so that a test can tell that nothing changed.
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot Snapshot(const std::string &folder);

class CliTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // velmora with these arguments in the work folder.
    Outcome Velmora(const std::vector<std::string> &arguments, const std::string &folder = {});
    // velmora on a terminal (a pseudo-terminal made by script(1)) that the user types `typed`
    // into; nothing when there is no script(1).
    std::optional<Outcome> VelmoraOnTerminal(const std::vector<std::string> &arguments,
                                             const std::string &typed);
    // Fails the test unless the command succeeded.
    void ExpectDone(const std::vector<std::string> &arguments);

    std::string Work(const std::string &name = {}) const;
    std::string Home() const { return home_.path().toStdString(); }
    void WriteFile(const std::string &name, const std::string &bytes) const;
    std::string ReadFile(const std::string &path) const;

    static std::string Installed(const std::string &relative);

    QTemporaryDir home_;
    QTemporaryDir work_;
};

// The text of a golden file of this folder.
std::string Golden(const std::string &name);

} // namespace velmora::cli::testing
