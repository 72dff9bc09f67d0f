// track: follows the state changes of running programs in the tree control, as the Studio does
// while it debugs: the session goes into debug mode, the tracking bridge connects the tree
// window to the device's remote API server, and every state the control marks as current is
// printed as "Application: State" when it changes.
//
// --run PROGRAM starts the program here, with the tree window in "qor_vcdev_info_var" (its trace
// lines reach the output pane), and a velmora-rapid of its own on the address of rapi.conf when
// none listens there yet; tracking ends when the program has ended and its last reports came.
// --device HOST:PORT follows the programs on a device's velmora-rapid; the address is kept in
// rapi.conf, where the bridge and the Studio read it.
//
// The marks are read just before the tree window runs each tracking record (the command table's
// watcher) and after each pump, so that every change is printed even when several records arrive at
// once. --run needs rapi.conf to name this machine.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>

#include "ramulo/chart/chart_model.h"
#include "command.h"
#include "messages.h"
#include "ramulo/model/node_flags.h"
#include "solution_place.h"
#include "tessaro/tessaro.h"
#include "tree_control.h"
#include "vbase/user_folder.h"
#include "velmora/files/file_access.h"
#include "vrapi/settings.h"
#include "vwin/handle.h"
#include "vwin/win.h"

extern char **environ;

namespace velmora::cli {
namespace {

using Clock = std::chrono::steady_clock;

// A child process started with posix_spawn; stopped (SIGTERM) when it is still running at the end.
class Child {
  public:
    bool Start(const std::vector<std::string> &command, const std::vector<std::string> &extraEnvironment,
               int *stdoutPipe = nullptr, const std::string &stderrLog = {}) {
        std::vector<char *> argv;
        for (const std::string &word : command)
            argv.push_back(const_cast<char *>(word.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> environment = extraEnvironment;
        for (char **entry = environ; *entry; ++entry)
            environment.emplace_back(*entry);
        std::vector<char *> envp;
        for (const std::string &entry : environment)
            envp.push_back(const_cast<char *>(entry.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!stderrLog.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrLog.c_str(),
                                             O_WRONLY | O_CREAT | O_APPEND, 0600);
        int pipeFds[2] = {-1, -1};
        if (stdoutPipe) {
            if (pipe(pipeFds) != 0) return false;
            posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
            posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        }
        const int rc = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (stdoutPipe) {
            close(pipeFds[1]);
            *stdoutPipe = pipeFds[0];
        }
        if (rc != 0) pid_ = -1;
        return rc == 0;
    }
    // True once the child ended; its exit status in *status.
    bool Ended(int *status) {
        if (pid_ <= 0) return true;
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
        pid_ = -1;
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return true;
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

  private:
    pid_t pid_ = -1;
};

// Reads the server's "listening on ADDRESS port N" line.
bool AwaitListening(int fd) {
    std::string line;
    char c = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        pollfd watched{fd, POLLIN, 0};
        if (poll(&watched, 1, 100) <= 0) continue;
        if (read(fd, &c, 1) != 1) return false;
        if (c == '\n') return line.find("listening on") != std::string::npos;
        line += c;
    }
    return false;
}

bool IsLoopback(const std::string &host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

// What the control marks: per application of the tree, its deepest current state.
std::map<std::string, std::string> CurrentStates(::velmora::ramulo::StateTree &tree) {
    std::map<std::string, std::string> states;
    for (::velmora::ramulo::Node project = tree.FirstChild(tree.Root());
         project != ::velmora::ramulo::kNoNode; project = tree.NextSibling(project)) {
        for (::velmora::ramulo::Node app = tree.FirstChild(project); app != ::velmora::ramulo::kNoNode;
             app = tree.NextSibling(app)) {
            if (!tree.Is(app, ::velmora::ramulo::NF_APPLICATION)) continue;
            const ::velmora::ramulo::chart::ChartModel model =
                ::velmora::ramulo::chart::ChartModel::Build(tree, app);
            std::string path;
            for (int index : model.CurrentStates()) {
                if (index == 0) continue;
                path += (path.empty() ? "" : ".") + model.State(index).name;
            }
            if (!path.empty()) states[model.State(0).name] = path;
        }
    }
    return states;
}

// The device's address in rapi.conf, replacing the file whole (a failed write leaves the old one).
bool WriteDeviceAddress(const rapi::ServerAddress &address) {
    const std::string path = rapi::DefaultSettingsPath();
    const std::string text = "host = " + address.host + "\nport = " + std::to_string(address.port) + "\n";
    std::string error;
    if (!velmora::files::ReplaceFileSafely(path, text, &error)) {
        Report(error);
        return false;
    }
    Report("the device is now " + address.host + " port " + std::to_string(address.port) + " (kept in " +
           path + ")");
    return true;
}

} // namespace

int RunTrack(const Invocation &invocation) {
    const Arguments &args = invocation.arguments;
    std::optional<std::string> run = args.Value("run");
    const auto device = args.Value("device");
    if (run && device) throw UsageError("--run and --device exclude each other");
    // Neither: the program the start-up project names.
    const bool projectProgram = !run && !device;
    if (projectProgram && !args.Positionals().empty()) throw UsageError("arguments go with --run PROGRAM");
    if (projectProgram) run = std::string();
    if (device && !args.Positionals().empty()) throw UsageError("arguments go with --run PROGRAM only");
    long limit = -1;
    if (const auto count = args.Value("count")) {
        char *end = nullptr;
        limit = std::strtol(count->c_str(), &end, 10);
        if (*end || limit < 1) throw UsageError("--count takes a number above 0");
    }

    rapi::ServerAddress address;
    std::string error;
    if (!rapi::LoadServerAddress(rapi::DefaultSettingsPath(), address, error)) {
        Report(error);
        return kExitFailed;
    }
    if (device) {
        const std::size_t colon = device->rfind(':');
        char *end = nullptr;
        const long port = colon == std::string::npos ? 0 : std::strtol(device->c_str() + colon + 1, &end, 10);
        if (colon == std::string::npos || colon == 0 || !end || *end || port < 1 || port > 65535)
            throw UsageError("--device is HOST:PORT, for example 192.168.0.20:49830");
        rapi::ServerAddress wanted{device->substr(0, colon), static_cast<std::uint16_t>(port)};
        if (wanted.host != address.host || wanted.port != address.port) {
            if (!WriteDeviceAddress(wanted)) return kExitFailed;
            address = wanted;
        }
    } else if (!IsLoopback(address.host)) {
        Report("rapi.conf names the device " + address.host +
               "; --run starts programs on this machine: "
               "use --device, or point rapi.conf at 127.0.0.1");
        return kExitFailed;
    }

    CommandLineUi ui(Confirmation::Mode::Refuse);
    int status = kExitDone;
    std::unique_ptr<Session> session = OpenSolution(invocation.solutionOption, ui, &status);
    if (!session) return status;
    TreeControl control(*session);

    // The applications of the start-up project are tracked (the first project without one).
    ide::Solution &solution = session->GetIde().GetSolution();
    std::vector<std::string> startup = solution.GetSolutionBuild().StartupProjects();
    ide::Project *tracked = nullptr;
    for (const auto &owned : solution.GetProjects()) {
        if (!owned || owned->IsSolutionFolder()) continue;
        if (startup.empty() || owned->UniqueName() == startup.front()) {
            tracked = owned.get();
            session->GetIde().SelectProjects({tracked});
            break;
        }
    }
    if (projectProgram) {
        if (!tracked || tracked->Program().empty()) {
            Report(
                "the start-up project names no program (a \"program\" line in its project file); give --run "
                "PROGRAM");
            return kExitFailed;
        }
        run = tracked->ProgramPath();
    }

    // A device server here for --run, unless one listens on the address already.
    Child server;
    if (run) {
        const int probe = rapi::ConnectTo(address, error);
        if (probe >= 0) {
            close(probe);
        } else {
            int out = -1;
            if (!server.Start({InstalledProgram("velmora-rapid"), "--listen", "127.0.0.1", "--port",
                               std::to_string(address.port)},
                              {}, &out, vbase::UserFolder() + "/velmora-rapid.log") ||
                !AwaitListening(out)) {
                Report("velmora-rapid could not be started on port " + std::to_string(address.port));
                return kExitFailed;
            }
        }
    }

    session->GetIde().GetDebugger().Go();
    session->Settle();
    if (!EST_InitRAPI(control.TreeWindow())) {
        session->ReportPane();
        Report("cannot connect to the device's velmora-rapid at " + address.host + " port " +
               std::to_string(address.port));
        session->GetIde().GetDebugger().Stop();
        return kExitFailed;
    }

    Child program;
    if (run) {
        char handle[19];
        vwin::HandleToText(control.TreeWindow(), handle);
        std::vector<std::string> command{*run};
        for (const std::string &word : args.Positionals())
            command.push_back(word);
        if (!program.Start(command, {std::string("qor_vcdev_info_var=") + handle})) {
            Report("cannot start " + *run);
            EST_UnInitRAPI();
            session->GetIde().GetDebugger().Stop();
            return kExitFailed;
        }
    }

    std::map<std::string, std::string> shown;
    long printed = 0;
    // Each record's marks are seen before the next record changes them: the tree window runs
    // every report through its command table, and the marks are read just before it does.
    auto printChanges = [&] {
        for (const auto &[app, state] : CurrentStates(control.Tree())) {
            if (shown[app] == state) continue;
            shown[app] = state;
            std::cout << app << ": " << state << std::endl;
            ++printed;
        }
    };
    control.Watch([&](std::string_view name) {
        if (name == "Device Tracking Report" || name == "Tracking Report") printChanges();
    });
    int programStatus = 0;
    bool programEnded = false;
    Clock::time_point quietSince = Clock::now();
    const int queue = vwin::QueueFd();
    while (limit < 0 || printed < limit) {
        pollfd watched{queue, POLLIN, 0};
        const bool woke = poll(&watched, 1, 50) > 0;
        vwin::PumpMessages();
        const long before = printed;
        printChanges();
        if (woke || printed != before) quietSince = Clock::now();
        // The trace lines of the program are the pane's; the states are printed above.
        session->SkipPane();
        if (run && !programEnded && program.Ended(&programStatus)) {
            programEnded = true;
            quietSince = Clock::now();
        }
        // The last reports follow the program's end through the server and the bridge.
        if (programEnded && Clock::now() - quietSince > std::chrono::milliseconds(500)) break;
    }
    control.Watch(nullptr);
    EST_UnInitRAPI();
    session->GetIde().GetDebugger().Stop();
    session->Settle();
    session->SkipPane();
    if (programEnded && programStatus != 0) {
        Report(*run + " ended with status " + std::to_string(programStatus));
        return kExitFailed;
    }
    return kExitDone;
}

} // namespace velmora::cli
