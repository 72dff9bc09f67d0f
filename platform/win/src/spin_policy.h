// How many times a thread about to block looks again first, and how that adapts to what the
// looks found. Looking again (with a yield between looks) spares a sleep and a wake-up when the
// other side answers within microseconds; it wastes CPU when the other side is idle.
//
// Each thread keeps, for each kind of wait, a record of how its recent waits ended:
// - a wait whose looks found what it waited for keeps the full number of looks;
// - every wait that had to block after all halves the looks of the next (at least one look),
//   and after four blocked waits in a row the thread blocks at once, with a short look of two
//   every sixteenth wait to notice that the other side has become quick again.
// A thread that waits for something that rarely comes at once (an idle window, a peer that
// thinks before it answers) so spends no CPU on looks, and a stream of messages between two
// busy threads is looked for in full. On a thread that may use one CPU alone, the first
// yield already hands the CPU to the thread it waits for (measured: a cross-thread round trip
// on one core takes half the time of blocking at once) but further looks are yields to nobody
// while the other side sleeps too, so such a thread looks at most kLooksOnOneCpu times. The
// thread's CPU set is read at its first wait and again every 1024 waits, so a thread pinned
// later follows.
#pragma once

namespace vwin::detail {

enum class WaitKind {
    kArrival,       // a thread's next posted or sent message (or receiver request)
    kReply,         // the answer to a message sent to another thread
    kSocketReply,   // the answer to a WM_COPYDATA sent to another process
    kSocketRequest, // the next request on a receiver connection
};
inline constexpr int kWaitKinds = 4;

inline constexpr int kLooksOnOneCpu = 4;

// The looks the calling thread makes now before a wait of this kind blocks: at most `most`.
int LooksBeforeBlocking(WaitKind kind, int most);
// How the wait whose looks LooksBeforeBlocking gave ended: found while looking, or blocked.
void LooksEnded(WaitKind kind, bool found);

} // namespace vwin::detail
