// How many times a thread about to block looks again first. Looking again (with a yield between
// looks) spares a sleep and a wake-up when the other side answers within microseconds. On many
// CPUs the other side runs meanwhile and the looks are cheap. On a thread that may use one CPU
// alone, the first yield already hands the CPU to the thread it waits for (measured: a
// cross-thread SendMessage round trip on one core takes half the time of blocking at once), but
// every further look is a yield to nobody that burns CPU while the other side sleeps too, so
// such a thread looks only a few times.
#pragma once

namespace vwin::detail {

// `looks` when the calling thread may run on two CPUs or more, else at most kLooksOnOneCpu. The
// thread's CPU set is read at its first wait and again every 1024 waits, so a thread pinned
// later follows.
inline constexpr int kLooksOnOneCpu = 4;
int LooksBeforeBlocking(int looks);

} // namespace vwin::detail
