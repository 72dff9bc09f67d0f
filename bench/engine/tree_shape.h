// The shape every implementation of the benchmark machine shares: a complete tree of 4 levels
// below the root with 3 children per composite (81 leaves), numbered in pre-order (the root 0,
// then each state followed by its subtree), every composite's default child being its first.
// The engine's generated tables use the same numbering; the Boost peers derive their state types
// from these functions at compile time.
#pragma once

#include <array>

namespace bench {

inline constexpr int kLevels = 4; // below the root
inline constexpr int kFanout = 3;

// Number of states in the subtree of a state at the given level (root 0, leaves kLevels).
constexpr int SubtreeSize(int level) {
    int size = 1;
    for (int l = level; l < kLevels; ++l)
        size = size * kFanout + 1;
    return size;
}

inline constexpr int kStateCount = SubtreeSize(0);
inline constexpr int kNoState = -1;

struct StateInfo {
    int level = 0;
    int parent = kNoState;
    int childIndex = 0; // position among its siblings
};

constexpr std::array<StateInfo, kStateCount> BuildTree() {
    std::array<StateInfo, kStateCount> tree{};
    // Pre-order numbering of a complete tree: child k of state s at level l is
    // s + 1 + k * SubtreeSize(l + 1).
    for (int s = 0; s < kStateCount; ++s) {
        if (tree[s].level == kLevels) continue;
        for (int k = 0; k < kFanout; ++k) {
            const int child = s + 1 + k * SubtreeSize(tree[s].level + 1);
            tree[child] = {tree[s].level + 1, s, k};
        }
    }
    return tree;
}

inline constexpr std::array<StateInfo, kStateCount> kTree = BuildTree();

constexpr int Level(int s) {
    return kTree[s].level;
}
constexpr int Parent(int s) {
    return kTree[s].parent;
}
constexpr bool IsLeaf(int s) {
    return Level(s) == kLevels;
}
constexpr int Child(int s, int k) {
    return s + 1 + k * SubtreeSize(Level(s) + 1);
}
constexpr int DefaultChild(int s) {
    return IsLeaf(s) ? kNoState : Child(s, 0);
}

// The sibling `step` places further round the parent's children.
constexpr int Sibling(int s, int step) {
    return Child(Parent(s), (kTree[s].childIndex + step) % kFanout);
}

// The ancestor of s at the given level (s itself at its own level).
constexpr int AncestorAt(int s, int level) {
    while (Level(s) > level)
        s = Parent(s);
    return s;
}

// The top-level state `step` places round the root from the one that holds s.
constexpr int TopLevelAcross(int s, int step) {
    return Sibling(AncestorAt(s, 1), step);
}

inline constexpr int kFirstLeaf = Child(Child(Child(Child(0, 0), 0), 0), 0);

} // namespace bench
