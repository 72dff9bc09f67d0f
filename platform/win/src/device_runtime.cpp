// What the C++ library gives the engine and the window layer, for device builds that load no C++
// library at run time. Device builds link this archive into each of their shared libraries with
// its symbols kept local (--exclude-libs), so a program that does load the C++ library (a test,
// say) keeps that library's own definitions and never meets these. One consequence: a program
// that replaces operator new does not see these libraries' allocations; they all go to malloc,
// which it can replace (the allocation counter of the tests does).
//
// The code is compiled without exceptions: where the library would throw (no memory, a string
// too long, a thread that cannot start), nothing above would catch it and the program would end
// in std::terminate. Here the program ends the same way, at once, after a line on stderr that
// names the failure. Everything else is the same operation as the library's, over malloc,
// pthread and clock_gettime:
//   - operator new and delete over malloc and free (the nothrow forms give nullptr);
//   - std::condition_variable and std::thread: the few members the headers leave out of line;
//   - std::chrono's clocks;
//   - the hash tables' growth policy and string hash, and the linked list's node splicing;
//   - the guards of function-local statics, exit and thread-exit destructors;
//   - std::string's and its allocator's members, instantiated here once (the headers expect them
//     in the library).
// Only the members our code reaches are here; a device build that needs another fails to link
// (the libraries link with --no-undefined), which is the place to add it.
#include <pthread.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <unordered_map>

namespace {

[[noreturn]] void Fail(const char *what) {
    std::fprintf(stderr, "velmora: %s\n", what);
    std::abort();
}

void *Allocate(std::size_t size) {
    void *block = std::malloc(size ? size : 1);
    if (!block) Fail("out of memory");
    return block;
}

} // namespace

// ---- Allocation -----------------------------------------------------------------------------
void *operator new(std::size_t size) {
    return Allocate(size);
}
void *operator new[](std::size_t size) {
    return Allocate(size);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    return std::malloc(size ? size : 1);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    return std::malloc(size ? size : 1);
}
void operator delete(void *block) noexcept {
    std::free(block);
}
void operator delete[](void *block) noexcept {
    std::free(block);
}
void operator delete(void *block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void *block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void *block, const std::nothrow_t &) noexcept {
    std::free(block);
}
void operator delete[](void *block, const std::nothrow_t &) noexcept {
    std::free(block);
}

namespace std {

const nothrow_t nothrow{};

// ---- Failures the library would throw ----------------------------------------------------------
void __throw_bad_alloc() {
    Fail("out of memory");
}
void __throw_bad_array_new_length() {
    Fail("array too large to allocate");
}
void __throw_length_error(const char *what) {
    Fail(what);
}
void __throw_logic_error(const char *what) {
    Fail(what);
}
void __throw_out_of_range(const char *what) {
    Fail(what);
}
void __throw_out_of_range_fmt(const char *format, ...) {
    // The library's messages use %zu and %s; vsnprintf reads them the same way.
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    Fail(text);
}
void __throw_invalid_argument(const char *what) {
    Fail(what);
}
void __throw_bad_function_call() {
    Fail("call of an empty std::function");
}
void __throw_system_error(int error) {
    Fail(std::strerror(error));
}
void terminate() noexcept {
    Fail("terminate called");
}

// ---- Threads ----------------------------------------------------------------------------------
condition_variable::condition_variable() noexcept = default;
condition_variable::~condition_variable() noexcept = default;
void condition_variable::wait(unique_lock<mutex> &lock) {
    _M_cond.wait(*lock.mutex());
}
void condition_variable::notify_one() noexcept {
    _M_cond.notify_one();
}
void condition_variable::notify_all() noexcept {
    _M_cond.notify_all();
}

thread::_State::~_State() = default;

namespace {
// The new thread owns its state: it runs it and then deletes it.
void *RunThreadState(void *state) {
    unique_ptr<thread::_State> owned(static_cast<thread::_State *>(state));
    owned->_M_run();
    return nullptr;
}
} // namespace

void thread::_M_start_thread(_State_ptr state, void (*)()) {
    if (int error = pthread_create(&_M_id._M_thread, nullptr, RunThreadState, state.get()))
        Fail(strerror(error));
    state.release();
}
void thread::join() {
    int error = joinable() ? pthread_join(_M_id._M_thread, nullptr) : EINVAL;
    if (error) Fail(strerror(error));
    _M_id = id();
}
void thread::detach() {
    int error = joinable() ? pthread_detach(_M_id._M_thread) : EINVAL;
    if (error) Fail(strerror(error));
    _M_id = id();
}

// ---- Clocks -----------------------------------------------------------------------------------
namespace chrono {
inline namespace _V2 {
namespace {
nanoseconds Now(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return seconds(now.tv_sec) + nanoseconds(now.tv_nsec);
}
} // namespace
steady_clock::time_point steady_clock::now() noexcept {
    return time_point(Now(CLOCK_MONOTONIC));
}
system_clock::time_point system_clock::now() noexcept {
    return time_point(duration_cast<system_clock::duration>(Now(CLOCK_REALTIME)));
}
} // namespace _V2
} // namespace chrono

// ---- Containers -------------------------------------------------------------------------------
namespace __detail {
namespace {
// Bucket counts: primes, each about twice the one before (spreads keys that are aligned
// addresses or small numbers, which std::hash leaves as they are).
constexpr size_t kBucketCounts[] = {
    5ul,         11ul,        23ul,        47ul,         97ul,         199ul,       409ul,      823ul,
    1741ul,      3469ul,      6949ul,      14033ul,      28411ul,      57557ul,     116731ul,   236897ul,
    480881ul,    976369ul,    1982627ul,   4026031ul,    8175383ul,    16601593ul,  33712729ul, 68460391ul,
    139022417ul, 282312799ul, 573292817ul, 1164186217ul, 2364114217ul, 4294967291ul};

// How many elements buckets hold at the load factor (truncated, which is floor for these
// non-negative figures; the largest size where that does not fit).
size_t ElementsFor(size_t buckets, float load) {
    double elements = double(buckets) * double(load);
    return elements >= double(size_t(-1)) ? size_t(-1) : static_cast<size_t>(elements);
}
} // namespace

size_t _Prime_rehash_policy::_M_next_bkt(size_t wanted) const {
    if (wanted <= 1) {
        // One bucket: the table's own, allocated with it; growth starts at the first insertion.
        _M_next_resize = 0;
        return 1;
    }
    for (size_t count : kBucketCounts) {
        if (count >= wanted) {
            _M_next_resize = ElementsFor(count, _M_max_load_factor);
            return count;
        }
    }
    _M_next_resize = size_t(-1);
    return kBucketCounts[sizeof kBucketCounts / sizeof kBucketCounts[0] - 1];
}

pair<bool, size_t> _Prime_rehash_policy::_M_need_rehash(size_t buckets, size_t elements,
                                                        size_t inserted) const {
    size_t total = elements + inserted;
    if (total <= _M_next_resize) return {false, 0};
    // A table that has never grown starts with room for 11 elements.
    double least = double(total > 11 || _M_next_resize ? total : 11) / double(_M_max_load_factor);
    if (least >= double(buckets))
        return {true, _M_next_bkt(std::max(static_cast<size_t>(least) + 1, buckets * 2))};
    _M_next_resize = ElementsFor(buckets, _M_max_load_factor);
    return {false, 0};
}

// Puts this node in front of position.
void _List_node_base::_M_hook(_List_node_base *const position) noexcept {
    _M_next = position;
    _M_prev = position->_M_prev;
    position->_M_prev->_M_next = this;
    position->_M_prev = this;
}

void _List_node_base::_M_unhook() noexcept {
    _M_prev->_M_next = _M_next;
    _M_next->_M_prev = _M_prev;
}

// Moves the nodes [first, last) in front of this node.
void _List_node_base::_M_transfer(_List_node_base *const first, _List_node_base *const last) noexcept {
    if (this == last || first == last) return;
    _List_node_base *const beforeFirst = first->_M_prev;
    _List_node_base *const lastMoved = last->_M_prev;
    _List_node_base *const beforeThis = _M_prev;
    // Close the gap where the nodes were.
    beforeFirst->_M_next = last;
    last->_M_prev = beforeFirst;
    // Link them in between beforeThis and this.
    beforeThis->_M_next = first;
    first->_M_prev = beforeThis;
    lastMoved->_M_next = this;
    _M_prev = lastMoved;
}
} // namespace __detail

// make_shared's control block answers "is this the in-place deleter?" by the tag's address.
bool _Sp_make_shared_tag::_S_eq(const type_info &tag) noexcept {
    return &tag == &_S_ti();
}

// FNV-1a over the bytes, started from the seed.
size_t _Hash_bytes(const void *bytes, size_t length, size_t seed) {
    uint32_t hash = 2166136261u ^ static_cast<uint32_t>(seed);
    for (const unsigned char *p = static_cast<const unsigned char *>(bytes), *end = p + length; p != end; ++p)
        hash = (hash ^ *p) * 16777619u;
    return hash;
}

// (Unoptimised builds call the allocator's members too.)
template class allocator<char>;
template class __cxx11::basic_string<char>;

} // namespace std

// ---- The language's run-time support ----------------------------------------------------------------
namespace {
// Guards of function-local statics: bit 0 of the guard's first word marks it done (the check the
// compiler inlines reads just that bit), bit 8 that a thread is running its initialiser.
pthread_mutex_t g_guardMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t g_guardChanged = PTHREAD_COND_INITIALIZER;
constexpr uint32_t kGuardDone = 1, kGuardRunning = 1u << 8;
} // namespace

extern "C" {

int __cxa_guard_acquire(uint32_t *guard) {
    if (__atomic_load_n(guard, __ATOMIC_ACQUIRE) & kGuardDone) return 0;
    pthread_mutex_lock(&g_guardMutex);
    for (;;) {
        uint32_t state = __atomic_load_n(guard, __ATOMIC_ACQUIRE);
        if (state & kGuardDone) {
            pthread_mutex_unlock(&g_guardMutex);
            return 0;
        }
        if (!(state & kGuardRunning)) {
            __atomic_store_n(guard, state | kGuardRunning, __ATOMIC_RELAXED);
            pthread_mutex_unlock(&g_guardMutex);
            return 1;
        }
        pthread_cond_wait(&g_guardChanged, &g_guardMutex);
    }
}

void __cxa_guard_release(uint32_t *guard) {
    pthread_mutex_lock(&g_guardMutex);
    __atomic_store_n(guard, kGuardDone, __ATOMIC_RELEASE);
    pthread_cond_broadcast(&g_guardChanged);
    pthread_mutex_unlock(&g_guardMutex);
}

void __cxa_guard_abort(uint32_t *guard) {
    pthread_mutex_lock(&g_guardMutex);
    __atomic_store_n(guard, 0, __ATOMIC_RELAXED);
    pthread_cond_broadcast(&g_guardChanged);
    pthread_mutex_unlock(&g_guardMutex);
}

void __cxa_pure_virtual() {
    Fail("pure virtual function called");
}
void __cxa_deleted_virtual() {
    Fail("deleted virtual function called");
}

int __cxa_atexit(void (*destructor)(void *), void *object, void *dso);
int __cxa_thread_atexit_impl(void (*destructor)(void *), void *object, void *dso);

// Destructors of statics, run at exit (the ARM form of __cxa_atexit, arguments swapped).
int __aeabi_atexit(void *object, void (*destructor)(void *), void *dso) {
    return __cxa_atexit(destructor, object, dso);
}
// Destructors of thread_local objects, run when the thread ends.
int __cxa_thread_atexit(void (*destructor)(void *), void *object, void *dso) {
    return __cxa_thread_atexit_impl(destructor, object, dso);
}

} // extern "C"
