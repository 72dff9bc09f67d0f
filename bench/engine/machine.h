// One implementation of the benchmark machine (tree_shape.h, bench_events.h): the engine or one
// of the peers it is measured against. Every implementation makes the same entry, exit and
// action calls for the same events and reports them to the call trace. (C++17: the Boost.MSM
// peer is compiled as C++17, which the packaged MSM needs.)
#pragma once

#include <cstddef>
#include <memory>

namespace bench {

struct BenchCase;

class Machine {
  public:
    virtual ~Machine() = default;
    virtual const char *Name() const = 0;
    // Enters the root and the default chain, down to the first leaf.
    virtual void Start() = 0;
    // Leaves every state (untimed; used to start each check from the same configuration).
    virtual void Stop() = 0;
    // Readies whatever the case's events need; called before a case is checked or timed.
    virtual void Prepare(const BenchCase &) {}
    // Processes each event to completion, including the events its functions post.
    virtual void Run(const int *events, size_t count) = 0;
};

std::unique_ptr<Machine> MakeEngineMachine();
std::unique_ptr<Machine> MakeFloorMachine();
std::unique_ptr<Machine> MakeMsmMachine();
std::unique_ptr<Machine> MakeStatechartMachine();

} // namespace bench
