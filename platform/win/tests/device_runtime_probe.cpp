// A device library, built like the engine and the window layer, whose functions exercise the
// C++ library pieces that the device runtime supplies: the test program links the C++ library
// itself, so only code inside a device library reaches the replacements.
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#define PROBE extern "C" __attribute__((visibility("default")))

// Inserts count keys (spaced like aligned addresses when stride is 8), erases every third and
// looks every key up again. The number of wrong answers, and of times the load factor was over
// the maximum, which the growth policy must keep.
PROBE int ProbeHashMapMistakes(int count, unsigned stride, float maxLoad) {
    std::unordered_map<uintptr_t, int> map;
    map.max_load_factor(maxLoad);
    int mistakes = 0;
    for (int i = 0; i < count; ++i) {
        map[uintptr_t(i) * stride] = i;
        if (map.load_factor() > map.max_load_factor()) ++mistakes;
    }
    for (int i = 0; i < count; i += 3)
        map.erase(uintptr_t(i) * stride);
    for (int i = 0; i < count; ++i) {
        auto it = map.find(uintptr_t(i) * stride);
        bool kept = i % 3 != 0;
        if (kept != (it != map.end()) || (kept && it->second != i)) ++mistakes;
    }
    map.rehash(0); // shrinks to what the elements need
    if (map.load_factor() > map.max_load_factor()) ++mistakes;
    return mistakes;
}

// The same with string keys (the string hash), reserve and clear.
PROBE int ProbeStringMapMistakes(int count) {
    std::unordered_map<std::string, int> map;
    map.reserve(size_t(count));
    if (map.bucket_count() < size_t(count)) return -1;
    for (int i = 0; i < count; ++i)
        map.emplace("window class " + std::to_string(i), i);
    int mistakes = int(map.size()) == count ? 0 : 1;
    for (int i = 0; i < count; ++i) {
        auto it = map.find("window class " + std::to_string(i));
        if (it == map.end() || it->second != i) ++mistakes;
    }
    if (map.count("window class") != 0 || map.count("") != 0) ++mistakes;
    map.clear();
    map.emplace("again", 1);
    return mistakes + (map.size() == 1 && map.at("again") == 1 ? 0 : 1);
}

// Splices ranges of one list into another and back; the resulting order as digits (front first).
PROBE long ProbeListSplices() {
    std::list<int> a{1, 2, 3, 4, 5}, b{6, 7};
    a.splice(std::next(a.begin()), b);                                 // 1 6 7 2 3 4 5
    b.splice(b.end(), a, std::next(a.begin(), 3), std::prev(a.end())); // a: 1 6 7 5, b: 2 3 4
    a.splice(a.begin(), b, std::prev(b.end()));                        // a: 4 1 6 7 5, b: 2 3
    a.splice(a.end(), a, a.begin());                                   // a: 1 6 7 5 4
    a.remove(7);                                                       // a: 1 6 5 4
    a.push_front(9);                                                   // a: 9 1 6 5 4
    if (b.size() != 2 || b.front() != 2 || b.back() != 3) return -1;
    long digits = 0;
    for (int value : a)
        digits = digits * 10 + value;
    long backwards = 0;
    for (auto it = a.rbegin(); it != a.rend(); ++it)
        backwards = backwards * 10 + *it;
    return backwards == 45619 ? digits : -2;
}

namespace {
std::atomic<int> g_initialisations{0};
std::atomic<int> g_arrived{0};

int Initialise() {
    ++g_initialisations;
    // Keeps the initialiser running while the other threads arrive and wait on the guard.
    for (int i = 0; i < 1000; ++i)
        sched_yield();
    return 42;
}

int SharedValue() {
    static int value = Initialise();
    return value;
}
} // namespace

// Threads that reach a function-local static together: how many times its initialiser ran
// (once), or -1 when a thread saw another value.
PROBE int ProbeStaticInitialisations(int threads) {
    std::vector<std::thread> started;
    std::atomic<bool> wrong{false};
    for (int i = 0; i < threads; ++i)
        started.emplace_back([&] {
            ++g_arrived;
            while (g_arrived.load() < threads)
                sched_yield();
            if (SharedValue() != 42) wrong = true;
        });
    for (std::thread &thread : started)
        thread.join();
    return wrong ? -1 : g_initialisations.load();
}

namespace {
std::atomic<int> g_destroyed{0};
struct CountsItsEnd {
    int touched = 0;
    ~CountsItsEnd() { ++g_destroyed; }
};
thread_local CountsItsEnd t_counter;
} // namespace

// A thread hands values to another through a condition variable, both use a thread-local
// object; the sum received, and (in *destroyed) how many of those objects ended with their
// threads.
PROBE int ProbeHandOver(int values, int *destroyed) {
    std::mutex mutex;
    std::condition_variable changed;
    int slot = 0, sum = 0;
    bool done = false;
    std::thread receiver([&] {
        ++t_counter.touched;
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return slot != 0 || done; });
            if (slot == 0) break;
            sum += slot;
            slot = 0;
            changed.notify_one();
        }
    });
    std::thread sender([&] {
        ++t_counter.touched;
        for (int value = 1; value <= values; ++value) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return slot == 0; });
            slot = value;
            changed.notify_all();
        }
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return slot == 0; });
        done = true;
        changed.notify_all();
    });
    sender.join();
    receiver.join();
    *destroyed = g_destroyed.load();
    return sum;
}

// A detached thread that runs and ends on its own.
PROBE int ProbeDetachedThread() {
    std::atomic<int> ran{0};
    std::thread([&ran] { ran.store(1); }).detach();
    while (ran.load() == 0)
        sched_yield();
    return ran.load();
}

// Allocation that cannot succeed (bytes near the whole address space): nullptr from the nothrow
// forms, and operator new[] of a small block afterwards still works.
PROBE int ProbeImpossibleNothrowAllocation(size_t bytes) {
    void *single = ::operator new(bytes, std::nothrow);
    void *array = ::operator new[](bytes, std::nothrow);
    char *small = new char[16];
    small[15] = 1;
    bool ok = single == nullptr && array == nullptr && small[15] == 1;
    delete[] small;
    return ok;
}

// Failures the C++ library would throw for: the program ends with a message.
PROBE void ProbeVectorTooLong() {
    std::vector<int> values;
    values.reserve(values.max_size() + 1);
}
PROBE void ProbeStringOutOfRange() {
    std::string text("abc");
    text.substr(4);
}
PROBE void ProbeJoinUnstarted() {
    std::thread nothing;
    nothing.join();
}
