/*
 * Fills a TreeSpec from the constexpr tree functions in one pass, parents before children because
 * the numbering is pre-order.
 */
#include "tree_spec.h"

#include "bench_events.h"
#include "tree_shape.h"

namespace bench {

TreeSpec BenchTreeSpec() {
    TreeSpec spec;
    for (int s = 0; s < kStateCount; ++s) {
        spec.parent.push_back(static_cast<int16_t>(Parent(s)));
        spec.defaultChild.push_back(static_cast<int16_t>(DefaultChild(s)));
        std::vector<std::pair<int, int16_t>> row;
        auto to = [](int state) { return static_cast<int16_t>(state); };
        if (IsLeaf(s)) {
            // The steps wrap: leaf 6, the last child of state 3, goes to 4 with step 1 and to 5
            // with step 2.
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
        // Pushed even when empty, since a skipped row would shift the handlers of the states after
        // it.
        spec.handlers.push_back(std::move(row));
    }
    return spec;
}

} // namespace bench
