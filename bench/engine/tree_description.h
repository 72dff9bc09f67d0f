// A state tree as data: what the machines built at run time (the interface floor, and the
// engine and its plain reading in the growth series) are made from. States are numbered so
// that the root is 0 and every parent comes before its children.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace bench {

inline constexpr int16_t kInternalTarget = -1;

struct TreeDescription {
    std::vector<int16_t> parent;       // -1 for the root
    std::vector<int16_t> defaultChild; // -1 for a leaf
    // per state: (event, target state or kInternalTarget)
    std::vector<std::vector<std::pair<int, int16_t>>> handlers;
    int Size() const { return static_cast<int>(parent.size()); }
    bool IsLeaf(int s) const { return defaultChild[s] < 0; }
    int Depth(int s) const {
        int depth = 0;
        for (; parent[s] >= 0; s = parent[s])
            ++depth;
        return depth;
    }
};

// The benchmark machine of tree_shape.h, with the handlers gen_engine_machine.py writes.
TreeDescription BenchTreeDescription();

} // namespace bench
