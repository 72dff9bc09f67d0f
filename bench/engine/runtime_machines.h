// The machines besides the Boost peers and the direct floor: the engine delivering events in
// each of the ways programs use it, the interface floor and the run-loop floor
// (floor_lib), and the plain reading of the engine's rules. They run on the generated Bench
// tables or on tables built at run time from a TreeDescription (the growth series).
#pragma once

#include <memory>

#include "machine.h"
#include "sme.h"
#include "tree_description.h"

namespace bench {

// How a machine is handed its events.
enum class Delivery {
    kDispatch, // one dispatch call per prepared event record (posting cases go through the run loop)
    kRun,      // the run loop fetches each event through its external-event procedure
    kPost,     // the caller creates and posts each event, then runs the loop, which drains it
};

// The engine's tables for a description, with the benchmark's entry, exit and action functions. They
// must stay where they are while the process runs: the engine remembers lookups by address.
const SME_STATE_TREE_ENTRY_T *MakeEngineTables(const TreeDescription &description);

// The engine context that every engine machine of the thread shares, initialised at first use.
SME_ENGINE_CONTEXT_T &EngineContext();

// The engine on the generated Bench tables (tree == nullptr) or on tables of MakeEngineTables.
std::unique_ptr<Machine> MakeEngineMachine(Delivery delivery, const char *name,
                                           const SME_STATE_TREE_ENTRY_T *tree = nullptr);

// The plain reading of the engine's rules (floor_lib) on the same tables.
std::unique_ptr<Machine> MakePlainMachine(const char *name, const SME_STATE_TREE_ENTRY_T *tree = nullptr);

// The interface floor: kDispatch through FlrDispatchEvent, kRun and kPost through FlrRun.
std::unique_ptr<Machine> MakeInterfaceFloorMachine(Delivery delivery, const char *name,
                                                   const TreeDescription &description);

} // namespace bench
