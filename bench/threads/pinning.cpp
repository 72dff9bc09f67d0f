/*
 * Limits a benchmark run to a chosen number of CPUs. TakeCpusOption reads the count and closes the
 * gap it leaves in argv, and PinToCpus turns a count into an affinity mask. Both end the process
 * with status 2 when they cannot do so.
 */
#include "pinning.h"

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int TakeCpusOption(int &argc, char **argv) {
    int count = 0, kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--cpus=", 7) == 0) {
            char *end = nullptr;
            count = static_cast<int>(std::strtol(argv[i] + 7, &end, 10));
            // Catches "--cpus=" with no digits, trailing text as in "4x", and zero or negative
            // counts.
            if (end == argv[i] + 7 || *end != '\0' || count < 1) {
                std::fprintf(stderr, "threads_bench: --cpus needs a whole number above 0\n");
                std::exit(2);
            }
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return count;
}

const char *PinToCpus(int count) {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        std::fprintf(stderr, "threads_bench: cannot read the CPU affinity\n");
        std::exit(2);
    }
    std::vector<int> chosen;
    // Walks down from the highest number but inserts at the front, so the list ends ascending:
    // with CPUs 0 to 14 allowed and count 2, it gives "CPUs 13,14".
    for (int c = CPU_SETSIZE - 1; c >= 0 && static_cast<int>(chosen.size()) < count; --c)
        if (CPU_ISSET(c, &allowed)) chosen.insert(chosen.begin(), c);
    if (static_cast<int>(chosen.size()) < count) {
        std::fprintf(stderr, "threads_bench: only %zu CPUs are available\n", chosen.size());
        std::exit(2);
    }
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    // Static, because the caller receives a pointer into this string.
    static std::string description = count == 1 ? "CPU" : "CPUs";
    for (size_t i = 0; i < chosen.size(); ++i) {
        CPU_SET(chosen[i], &pinned);
        description += (i == 0 ? " " : ",") + std::to_string(chosen[i]);
    }
    if (sched_setaffinity(0, sizeof pinned, &pinned) != 0) {
        std::fprintf(stderr, "threads_bench: cannot pin to those CPUs\n");
        std::exit(2);
    }
    return description.c_str();
}
