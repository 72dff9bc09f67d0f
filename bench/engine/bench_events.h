/* The benchmark's event identifiers, shared by every implementation. Each case draws its events
 * from a pair of identifiers so that no implementation can rely on a fixed pattern. */
#ifndef BENCH_EVENTS_H
#define BENCH_EVENTS_H

/* X(name, identifier): every event of the benchmark machine. */
#define BENCH_EVENTS(X)                                                                                      \
    X(IntA, 1) /* leaves: internal transition */                                                             \
    X(IntB, 2)                                                                                               \
    X(SibNext, 3)    /* leaves: to the next sibling leaf */                                                  \
    X(SibPrev, 4)    /* leaves: to the previous sibling leaf */                                              \
    X(AcrossNext, 5) /* leaves: to the next top-level state, across the root */                              \
    X(AcrossPrev, 6)                                                                                         \
    X(PostNext, 7) /* leaves: to a sibling leaf whose entry posts Posted */                                  \
    X(PostPrev, 8)                                                                                           \
    X(Posted, 9) /* leaves: internal transition, the event the entry function posts */                       \
    X(UpA, 10)   /* top-level states: internal transition, three ancestors above a leaf */                   \
    X(UpB, 11)                                                                                               \
    X(NoneA, 12) /* handled nowhere */                                                                       \
    X(NoneB, 13)

enum BenchEventId {
#define BENCH_EVENT_ENUMERATOR(name, id) EV_##name = id,
    BENCH_EVENTS(BENCH_EVENT_ENUMERATOR)
#undef BENCH_EVENT_ENUMERATOR
        EV_COUNT
};

#endif
