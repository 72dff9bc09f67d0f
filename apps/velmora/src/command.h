// One command of `velmora`: its name, its usage and help text, the options it accepts, and the
// function that runs it. The exit status is 0 when it did what was asked, 1 when it was refused
// or failed (the reason is on standard error), 2 for wrong usage.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"

namespace velmora::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// What a running command gets: its arguments and the global options.
struct Invocation {
    const Arguments &arguments;
    std::optional<std::string> solutionOption; // -s FILE
};

struct Command {
    std::string_view name;
    std::string_view usage;   // the forms, one per line, without "velmora "
    std::string_view summary; // one line for the command list
    std::string_view details; // the help text after the usage
    std::vector<OptionRule> options;
    std::size_t minPositionals = 0;
    std::size_t maxPositionals = 0;
    bool optionsEndAtFirstPositional = false;
    int (*run)(const Invocation &invocation) = nullptr;
};

// Every command, in the order `velmora --help` lists them.
std::span<const Command> Commands();
const Command *FindCommand(std::string_view name);

// The commands' run functions, by group.
int RunNewSolution(const Invocation &invocation);
int RunTree(const Invocation &invocation);
int RunSettings(const Invocation &invocation);
int RunLines(const Invocation &invocation);
int RunNewApp(const Invocation &invocation);
int RunNewState(const Invocation &invocation);
int RunAddHandler(const Invocation &invocation);
int RunEditHandler(const Invocation &invocation);
int RunDeleteHandler(const Invocation &invocation);
int RunDeleteState(const Invocation &invocation);
int RunMoveState(const Invocation &invocation);
int RunSetDefault(const Invocation &invocation);
int RunRemoveApp(const Invocation &invocation);
int RunGoto(const Invocation &invocation);
int RunEventsFile(const Invocation &invocation);
int RunChart(const Invocation &invocation);
int RunTrack(const Invocation &invocation);

} // namespace velmora::cli
