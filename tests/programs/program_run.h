// Runs a program to its end with the given arguments and per-user folder, and collects what it
// wrote to its standard output and error and its exit status.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    int status = -1; // the exit status; -1 when it could not start or did not exit by itself
    std::string out;
    std::string err;
};

ProgramRun RunProgram(const std::string &program, const std::vector<std::string> &args,
                      const std::string &velmoraHome);
