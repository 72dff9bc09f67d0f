// Benchmarks whose figures vary from run to run report, unless the command line chooses its own
// repetitions, the median of five.
#pragma once

#include <string_view>
#include <vector>

namespace bench_common {

// argv with "--benchmark_repetitions=5 --benchmark_report_aggregates_only=true" added when no
// "--benchmark_repetitions" is given. The pointers stay valid for the life of the program.
inline std::vector<char *> ArgumentsWithDefaultRepetitions(int argc, char **argv) {
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    std::vector<char *> arguments(argv, argv + argc);
    bool chosen = false;
    for (int i = 1; i < argc; ++i)
        chosen |= std::string_view(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!chosen) {
        arguments.push_back(repetitions);
        arguments.push_back(aggregates);
    }
    return arguments;
}

} // namespace bench_common
