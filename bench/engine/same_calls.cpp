// Before anything is timed, every machine must make the same calls for the same events.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "call_trace.h"
#include "suite.h"

namespace bench {

namespace {

// Restarting before each recording gives every machine the same starting configuration, whatever
// the previous case left behind. The trace opens only after Prepare, so calls made while stopping,
// starting or preparing stay out of the result.
std::vector<Call> Record(Machine &machine, const BenchCase &benchCase, const std::vector<int> &events) {
    machine.Stop();
    machine.Start();
    machine.Prepare(benchCase);
    g_trace.Start();
    machine.Run(events.data(), events.size());
    return g_trace.Stop();
}

[[noreturn]] void Mismatch(const std::string &suiteTitle, const char *caseName, const Machine &machine,
                           const std::string &what) {
    std::fprintf(stderr, "Call check failed in %s, case \"%s\": %s %s. Nothing was timed.\n",
                 suiteTitle.c_str(), caseName, machine.Name(), what.c_str());
    std::exit(1);
}

} // namespace

void CheckSameCalls(Suite &suite) {
    for (size_t c = 0; c < suite.cases.size(); ++c) {
        const BenchCase &benchCase = suite.cases[c];
        const std::vector<int> &events = suite.events[c];
        // firstCall[i]: the index of event i's first call
        std::vector<size_t> firstCall(events.size() + 1, 0);
        // A running total: events that make 2, 8 and 3 calls give {0, 2, 10, 13}, whose last
        // element is the count for the whole case.
        for (size_t i = 0; i < events.size(); ++i)
            firstCall[i + 1] = firstCall[i] + static_cast<size_t>(suite.callsOf(events[i]));
        const size_t expected = firstCall.back();
        std::vector<Call> reference;
        for (auto &machine : suite.machines) {
            const std::vector<Call> calls = Record(*machine, benchCase, events);
            // Tested before the comparison by index: with every list exactly this long,
            // reference[i] below stays in range.
            if (calls.size() != expected)
                Mismatch(suite.title, benchCase.name, *machine,
                         "made " + std::to_string(calls.size()) + " calls for " +
                             std::to_string(events.size()) + " events, the case makes " +
                             std::to_string(expected));
            if (&machine == &suite.machines.front()) {
                reference = calls;
                continue;
            }
            // upper_bound finds the first start beyond i, and the event is the one before it: with
            // starts {0, 2, 10, 13}, call 5 stops at index 2 and belongs to event 1. An event
            // without calls shares its start with the next and is passed over.
            for (size_t i = 0; i < calls.size(); ++i)
                if (!(calls[i] == reference[i]))
                    Mismatch(suite.title, benchCase.name, *machine,
                             "differs from " + std::string(suite.machines.front()->Name()) + " at call " +
                                 std::to_string(i) + " (event " +
                                 std::to_string(std::upper_bound(firstCall.begin(), firstCall.end(), i) -
                                                firstCall.begin() - 1) +
                                 "): " + Describe(calls[i]) + " instead of " + Describe(reference[i]));
        }
    }
}

} // namespace bench
