// Every program of the repository answers --help with its usage on standard output (status 0)
// and says on standard error what is wrong with a bad command line (status 2), before it
// registers anything: no registry appears in the per-user folder it is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

#include "program_run.h"

namespace {

enum class Stream { kOut, kErr };

struct Case {
    const char *program;
    std::vector<std::string> args;
    int status;
    Stream stream;
    std::string message; // a part of what the program writes to `stream`
};

// Built before main runs, while the table in Cases is built at its first call from a test, so the
// rows can join this text into their messages.
const std::string kMissing = "/nonexistent-velmora-path";

const std::vector<Case> &Cases() {
    // CROSSING also serves as a file that exists and "/" as a folder that exists, so a row can
    // pass the earlier arguments and fail at the one it is about: {CROSSING, kMissing} has an
    // existing library file and a missing help folder. After "--", "--help" counts as a script
    // name. The port rows cover a number above the range, 70000, and one with a letter behind it,
    // 12x.
    static const std::vector<Case> cases = {
        {CROSSING, {"--help"}, 0, Stream::kOut, "usage: crossing [SCRIPT]"},
        {CROSSING, {"-h"}, 0, Stream::kOut, "usage: crossing [SCRIPT]"},
        {CROSSING, {"--speed"}, 2, Stream::kErr, "crossing: unknown option \"--speed\""},
        {CROSSING,
         {"a.txt", "b.txt"},
         2,
         Stream::kErr,
         "crossing: one script at most (\"a.txt\", then \"b.txt\")"},
        {CROSSING,
         {kMissing},
         2,
         Stream::kErr,
         "crossing: cannot read the script \"" + kMissing + "\": No such file or directory"},
        {CROSSING, {"/"}, 2, Stream::kErr, "crossing: cannot read the script \"/\": it is a folder"},
        {CROSSING, {"--", "--help"}, 2, Stream::kErr, "cannot read the script \"--help\""},

        {LUMBRIX_REGISTER, {"--help"}, 0, Stream::kOut, "usage: lumbrix-register LIBRARY HELP_FOLDER"},
        {LUMBRIX_REGISTER, {}, 2, Stream::kErr, "lumbrix-register: expected the library and the help folder"},
        {LUMBRIX_REGISTER,
         {"--unregister"},
         2,
         Stream::kErr,
         "--unregister takes the library, and the control library if named"},
        {LUMBRIX_REGISTER, {"--force", CROSSING, "/"}, 2, Stream::kErr, "unknown option \"--force\""},
        {LUMBRIX_REGISTER,
         {kMissing, "/"},
         2,
         Stream::kErr,
         "the library \"" + kMissing + "\" does not exist"},
        {LUMBRIX_REGISTER, {"/", "/"}, 2, Stream::kErr, "the library \"/\" is not a file"},
        {LUMBRIX_REGISTER,
         {CROSSING, kMissing},
         2,
         Stream::kErr,
         "the help folder \"" + kMissing + "\" does not exist"},
        {LUMBRIX_REGISTER,
         {CROSSING, CROSSING},
         2,
         Stream::kErr,
         std::string("the help folder \"") + CROSSING + "\" is not a folder"},
        {LUMBRIX_REGISTER,
         {CROSSING, "/", kMissing},
         2,
         Stream::kErr,
         "the control library \"" + kMissing + "\" does not exist"},
        {LUMBRIX_REGISTER,
         {CROSSING, "/", CROSSING, CROSSING},
         2,
         Stream::kErr,
         "expected the library and the help"},

        {VELMORA_REGSVR, {"--help"}, 0, Stream::kOut, "usage: velmora-regsvr [-u] LIBRARY..."},
        {VELMORA_REGSVR, {}, 2, Stream::kErr, "velmora-regsvr: no library given"},
        {VELMORA_REGSVR, {"-x", "lib.so"}, 2, Stream::kErr, "velmora-regsvr: unknown option \"-x\""},

        {VELMORA_RAPID, {"--help"}, 0, Stream::kOut, "usage: velmora-rapid"},
        {VELMORA_RAPID, {"--verbose"}, 2, Stream::kErr, "velmora-rapid: unknown option \"--verbose\""},
        {VELMORA_RAPID, {"extra"}, 2, Stream::kErr, "velmora-rapid: unexpected argument \"extra\""},
        {VELMORA_RAPID, {"--port"}, 2, Stream::kErr, "velmora-rapid: --port needs a value"},
        {VELMORA_RAPID,
         {"--port", "70000"},
         2,
         Stream::kErr,
         "--port takes a number from 0 to 65535, not \"70000\""},
        {VELMORA_RAPID,
         {"--port", "12x"},
         2,
         Stream::kErr,
         "--port takes a number from 0 to 65535, not \"12x\""},
        {VELMORA_RAPID,
         {"--library-dir", kMissing},
         2,
         Stream::kErr,
         "velmora-rapid: there is no library folder \"" + kMissing + "\""},
    };
    return cases;
}

// Names a row in failure messages, with the program's folder left out and each argument quoted:
// /bin/crossing with a.txt and b.txt gives crossing 'a.txt' 'b.txt'.
std::string Describe(const Case &c) {
    std::string text = std::filesystem::path(c.program).filename().string();
    for (const std::string &arg : c.args)
        text += " '" + arg + "'";
    return text;
}

// A new folder under the system's temporary one, removed with its content when the object goes out
// of scope.
class FreshFolder {
  public:
    FreshFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-programs-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs a buffer it can
        // change; on failure path_ stays empty, which the tests check before use.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~FreshFolder() {
        // With an error code, remove_all reports a failure instead of throwing, which would end
        // the test program from a destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string &Path() const { return path_; }
    // The registries (classes.reg, addins.reg, ...) written below the folder.
    std::vector<std::string> Registries() const {
        std::vector<std::string> found;
        // Goes through subfolders too, so a registry counts wherever below the folder it was
        // written.
        for (const auto &entry : std::filesystem::recursive_directory_iterator(path_)) {
            if (entry.path().extension() == ".reg") found.push_back(entry.path().filename().string());
        }
        return found;
    }

  private:
    std::string path_;
};

TEST(CommandLineTest, HelpAndBadArgumentsAreAnsweredBeforeAnythingIsRegistered) {
    for (const Case &c : Cases()) {
        SCOPED_TRACE(Describe(c));
        // Each row gets its own folder, so a registry found below it can only come from this run.
        FreshFolder home;
        ASSERT_FALSE(home.Path().empty());
        const ProgramRun run = RunProgram(c.program, c.args, home.Path());
        // A program that could not start or was killed has status -1, which matches no row.
        EXPECT_EQ(run.status, c.status) << run.err;
        const std::string &written = c.stream == Stream::kOut ? run.out : run.err;
        EXPECT_NE(written.find(c.message), std::string::npos) << written;
        // RunProgram has waited for the program's end, so the program itself can write nothing
        // after this look.
        EXPECT_EQ(home.Registries(), std::vector<std::string>{});
    }
}

TEST(CommandLineTest, AFailedRegistrationSaysWhyWithStatusOne) {
    // Arguments that pass their checks: an existing file that is no class server library.
    for (const char *program : {LUMBRIX_REGISTER, VELMORA_REGSVR}) {
        SCOPED_TRACE(program);
        FreshFolder home;
        // Comparing with a std::string compares the text, not the pointers. The first program
        // needs a help folder as well, and home is one that exists.
        const std::vector<std::string> args = program == std::string(LUMBRIX_REGISTER)
                                                  ? std::vector<std::string>{CROSSING, home.Path()}
                                                  : std::vector<std::string>{CROSSING};
        const ProgramRun run = RunProgram(program, args, home.Path());
        // Status 1 sets a registration that failed apart from a command line refused with 2.
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(CROSSING), std::string::npos) << run.err;
    }
}

} // namespace
