// velmora: the command line of Velmora. The IDE layer without windows, the add-in Lumbrix
// loaded as the Studio loads it, and every tree command carried out by the tree control Ramulo
// exactly as a click in the Studio does, its dialogs answered by the options.
//
//   velmora [-s SOLUTION] COMMAND [options]
//
// The solution is the file -s names, else the one solution file (.vmsln) in the current folder,
// else the current folder as a folder of sources. Exit status: 0 done, 1 refused or failed,
// 2 wrong usage.
#include <iostream>
#include <string>
#include <vector>

#include "command.h"
#include "messages.h"

namespace {

using namespace velmora::cli;

void PrintOverview(std::ostream &out) {
    out << "usage: velmora [-s SOLUTION] COMMAND [options]\n"
           "       velmora COMMAND --help\n\n"
           "The solution is SOLUTION, else the one .vmsln file in the current folder, else the\n"
           "current folder as a folder of sources.\n\n"
           "Commands:\n";
    for (const Command &command : Commands()) {
        std::string name(command.name);
        name.resize(16, ' ');
        out << "  " << name << command.summary << '\n';
    }
    out << "\nExit status: 0 done, 1 refused or failed, 2 wrong usage. See velmora(1).\n";
}

void PrintCommandHelp(const Command &command, std::ostream &out) {
    std::string usage(command.usage);
    std::string indented;
    for (char c : usage) {
        indented += c;
        if (c == '\n') indented += "        ";
    }
    out << "usage: velmora [-s SOLUTION] " << indented << "\n\n" << command.details << '\n';
}

int ReportUsageError(const std::string &text, const Command *command) {
    Report(text);
    if (command) {
        std::cerr << "usage: velmora [-s SOLUTION] " << command->usage << '\n'
                  << "(velmora " << command->name << " --help tells more)\n";
    } else {
        std::cerr << "(velmora --help lists the commands)\n";
    }
    return kExitUsage;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    std::optional<std::string> solution;
    std::size_t next = 0;
    while (next < words.size() && words[next].size() > 1 && words[next][0] == '-') {
        const std::string &word = words[next];
        if (word == "-h" || word == "--help") {
            PrintOverview(std::cout);
            return kExitDone;
        }
        if (word == "--version") {
            std::cout << "velmora 0.1\n";
            return kExitDone;
        }
        if (word == "-s" || word == "--solution") {
            if (next + 1 >= words.size()) return ReportUsageError(word + " needs a solution file", nullptr);
            if (solution) return ReportUsageError("the solution is given twice", nullptr);
            solution = words[next + 1];
            next += 2;
            continue;
        }
        if (word.rfind("--solution=", 0) == 0) {
            solution = word.substr(11);
            ++next;
            continue;
        }
        return ReportUsageError("unknown option " + word, nullptr);
    }
    if (next >= words.size()) return ReportUsageError("no command given", nullptr);

    std::string name = words[next++];
    if (name == "help") {
        if (next >= words.size()) {
            PrintOverview(std::cout);
            return kExitDone;
        }
        name = words[next];
        const Command *command = FindCommand(name);
        if (!command) return ReportUsageError("unknown command " + name, nullptr);
        PrintCommandHelp(*command, std::cout);
        return kExitDone;
    }
    const Command *command = FindCommand(name);
    if (!command) return ReportUsageError("unknown command " + name, nullptr);

    const std::vector<std::string> rest(words.begin() + static_cast<std::ptrdiff_t>(next), words.end());
    for (const std::string &word : rest) {
        if (word == "--") break;
        if (word == "--help" || word == "-h") {
            PrintCommandHelp(*command, std::cout);
            return kExitDone;
        }
        if (command->optionsEndAtFirstPositional && !word.empty() && word[0] != '-') break;
    }
    try {
        const Arguments arguments(rest, command->options, command->minPositionals, command->maxPositionals,
                                  command->optionsEndAtFirstPositional);
        return command->run({arguments, solution});
    } catch (const UsageError &error) {
        return ReportUsageError(error.what(), command);
    } catch (const std::exception &error) {
        Report(error.what());
        return kExitFailed;
    }
}
