/*
 * Turns the compile-time tree functions into run-time vectors, filled in number order so that a
 * state's number is its index in each of them.
 */
#include "tree_description.h"

#include "bench_events.h"
#include "tree_shape.h"

namespace bench {

TreeDescription BenchTreeDescription() {
    TreeDescription description;
    for (int s = 0; s < kStateCount; ++s) {
        description.parent.push_back(static_cast<int16_t>(Parent(s)));
        description.defaultChild.push_back(static_cast<int16_t>(DefaultChild(s)));
        std::vector<std::pair<int, int16_t>> row;
        auto to = [](int state) { return static_cast<int16_t>(state); };
        if (IsLeaf(s)) {
            // Step 2 round three siblings is one place back: leaf 4 moves to 5 or 6 under its
            // parent, and across to top-level state 41 or 81.
            row = {{EV_IntA, kInternalTarget},
                   {EV_IntB, kInternalTarget},
                   {EV_SibNext, to(Sibling(s, 1))},
                   {EV_SibPrev, to(Sibling(s, 2))},
                   {EV_AcrossNext, to(TopLevelAcross(s, 1))},
                   {EV_AcrossPrev, to(TopLevelAcross(s, 2))},
                   {EV_PostNext, to(Sibling(s, 1))},
                   {EV_PostPrev, to(Sibling(s, 2))},
                   {EV_Posted, kInternalTarget}};
        } else if (Level(s) == 1) {
            row = {{EV_UpA, kInternalTarget}, {EV_UpB, kInternalTarget}};
        }
        // States without handlers still add an empty row, which keeps handlers[s] matched to state
        // s.
        description.handlers.push_back(std::move(row));
    }
    return description;
}

} // namespace bench
