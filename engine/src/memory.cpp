// Memory management: the replaceable allocation procedures and the debug allocator that tracks
// every block it hands out, guards its end and reports misuse through the trace output.
//
// Every thread initialisation installs the procedures and resets the debug allocator, so both
// are safe against threads that start at the same moment and threads that allocate meanwhile:
// the procedures and the hook are atomics, and one lock keeps the block list and its counters.
// The lock is recursive, because hooks and the allocation procedures may themselves allocate
// through the debug functions.
//
// - Thread initialisation installs malloc (behind a wrapper that refuses negative sizes) and a
//   wrapper of free that returns 1. SmeInitEngine then calls SmeDbgInit, so initialising any
//   thread's engine releases every block the debug allocator still tracks.
// - The debug allocator keeps one record per block (allocated through the same procedures), newest
//   first. A size that is negative, or that rounded up with its guard word would not fit an int, is
//   refused with NULL. A damaged guard word leaves the block allocated and tracked. The error
//   messages and SmeAllocMemSize go to the trace output with module -1, in the debug builds only;
//   the release builds return the same results silently.
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "engine_memory.h"
#include "internal.h"

namespace kelvane {
namespace {

// One live debug block. The file name is not copied: callers pass string literals.
struct BlockRecord {
    void *block;
    BlockRecord *next;
    int size; // rounded to a multiple of 4
    const char *file;
    int line;
};

constexpr int kGuardSize = sizeof(uint32_t);

std::atomic<SME_MEM_ALLOC_PROC_T> g_allocProc{nullptr};
std::atomic<SME_MEM_FREE_PROC_T> g_freeProc{nullptr};
std::atomic<SME_MEM_OPR_HOOK_T> g_hook{nullptr};

// Keeps the list and the counters below.
std::recursive_mutex &BlocksLock() {
    static std::recursive_mutex *lock = new std::recursive_mutex; // used by threads that end at exit
    return *lock;
}
BlockRecord *g_blocks = nullptr; // newest first
int g_blockCount = 0;
long long g_totalSize = 0; // wider than a block size: many blocks may exceed INT_MAX together

void *CLibraryAlloc(int size) {
    return size < 0 ? nullptr : std::malloc(static_cast<size_t>(size));
}

int CLibraryFree(void *block) {
    std::free(block);
    return 1;
}

// The caller's size raised to a multiple of 4, or -1 when the size is negative or the block with
// its guard word would not fit the int the allocation procedure takes.
int RoundedSize(int size) {
    if (size < 0 || size > INT_MAX - 3 - kGuardSize) return -1;
    return (size + 3) & ~3;
}

unsigned char *GuardOf(const BlockRecord &record) {
    return static_cast<unsigned char *>(record.block) + record.size;
}

void WriteGuard(const BlockRecord &record) {
    const uint32_t guard = SME_MEM_GUARD_WORD;
    std::memcpy(GuardOf(record), &guard, kGuardSize);
}

bool GuardIntact(const BlockRecord &record) {
    uint32_t guard = 0;
    std::memcpy(&guard, GuardOf(record), kGuardSize);
    return guard == SME_MEM_GUARD_WORD;
}

// The link that points at the record of block, or the list's final null link.
BlockRecord **FindLink(const void *block) {
    BlockRecord **link = &g_blocks;
    while (*link != nullptr && (*link)->block != block)
        link = &(*link)->next;
    return link;
}

int CallHook(int op, const BlockRecord &record) {
    const SME_MEM_OPR_HOOK_T hook = g_hook.load();
    return hook ? hook(op, record.block, record.size, record.file, record.line) : 1;
}

#if KELVANE_DEBUG
// %s of a null pointer is undefined behaviour in the C library; name it instead.
const char *FileName(const char *file) {
    return file ? file : "(null)";
}

void ReportUnknownBlock(const char *file, int line) {
    SmeAsciiTrace(SME_TRACE_ALWAYS, "Error! Try to delete an unknown or freed memory block at %s (%d).\n",
                  FileName(file), line);
}

void ReportDamagedBlock(const BlockRecord &record) {
    SmeAsciiTrace(SME_TRACE_ALWAYS, "Error! The memory block is damaged, which is allocated at %s (%d).\n",
                  FileName(record.file), record.line);
}
#else
// Release builds report nothing; the functions still return 0 for such blocks.
void ReportUnknownBlock(const char *, int) {}
void ReportDamagedBlock(const BlockRecord &) {}
#endif

} // namespace

void InstallDefaultMemoryProcs() {
    // Threads that start later write nothing when the defaults are in place.
    if (g_allocProc.load() != CLibraryAlloc) g_allocProc.store(CLibraryAlloc);
    if (g_freeProc.load() != CLibraryFree) g_freeProc.store(CLibraryFree);
}

} // namespace kelvane

using namespace kelvane;

extern "C" SME_API void SmeSetMemOprProc(SME_MEM_ALLOC_PROC_T allocProc, SME_MEM_FREE_PROC_T freeProc) {
    g_allocProc.store(allocProc);
    g_freeProc.store(freeProc);
}

extern "C" SME_API void *SmeMAllocRelease(int size) {
    const SME_MEM_ALLOC_PROC_T allocProc = g_allocProc.load();
    return allocProc ? allocProc(size) : nullptr;
}

extern "C" SME_API int SmeMFreeRelease(void *block) {
    const SME_MEM_FREE_PROC_T freeProc = g_freeProc.load();
    return freeProc ? freeProc(block) : 0;
}

extern "C" SME_API SME_MEM_OPR_HOOK_T SmeSetMemOprHook(SME_MEM_OPR_HOOK_T hook) {
    return g_hook.exchange(hook);
}

extern "C" SME_API void *SmeMAllocDebug(int size, const char *file, int line) {
    std::lock_guard lock(BlocksLock());
    const SME_MEM_OPR_HOOK_T hook = g_hook.load();
    if (hook && hook(SME_MEM_OP_BEFORE_ALLOC, nullptr, size, file, line) == 0) return nullptr;

    const int rounded = RoundedSize(size);
    if (rounded < 0) return nullptr;
    void *block = SmeMAllocRelease(rounded + kGuardSize);
    if (block == nullptr) return nullptr;

    BlockRecord record{block, g_blocks, rounded, file, line};
    std::memset(block, SME_MEM_FILL_BYTE, static_cast<size_t>(rounded));
    WriteGuard(record);

    // Without a record the block is still usable; releasing it later reports an unknown block.
    void *recordMemory = SmeMAllocRelease(static_cast<int>(sizeof(BlockRecord)));
    if (recordMemory == nullptr) return block;
    BlockRecord *pRecord = new (recordMemory) BlockRecord(record);
    g_blocks = pRecord;
    ++g_blockCount;
    g_totalSize += rounded;

    CallHook(SME_MEM_OP_ALLOCATED, *pRecord);
    return block;
}

extern "C" SME_API int SmeMFreeDebug(void *block, const char *file, int line) {
    std::lock_guard lock(BlocksLock());
    BlockRecord *pRecord = *FindLink(block);
    if (pRecord == nullptr) {
        ReportUnknownBlock(file, line);
        return 0;
    }
    CallHook(SME_MEM_OP_FREE_FOUND, *pRecord);
    if (!GuardIntact(*pRecord)) {
        ReportDamagedBlock(*pRecord); // the block stays allocated and tracked
        return 0;
    }
    CallHook(SME_MEM_OP_FREE_CHECKED, *pRecord);

    // Looked up again: the hook may itself have allocated and so moved the list's head.
    BlockRecord **link = FindLink(block);
    if (*link != pRecord) return 0; // the hook released the block itself
    *link = pRecord->next;
    --g_blockCount;
    g_totalSize -= pRecord->size;
    SmeMFreeRelease(pRecord);
    return SmeMFreeRelease(block);
}

extern "C" SME_API int SmeDbgInit(void) {
    std::lock_guard lock(BlocksLock());
    if (g_blocks == nullptr) return 0;
    while (g_blocks != nullptr) {
        BlockRecord *pRecord = g_blocks;
        g_blocks = pRecord->next;
        SmeMFreeRelease(pRecord->block);
        SmeMFreeRelease(pRecord);
    }
    g_blockCount = 0;
    g_totalSize = 0;
    return 1;
}

extern "C" SME_API int SmeEnumMem(SME_MEM_ENUM_PROC_T fn) {
    if (fn == nullptr) return 0;
    std::lock_guard lock(BlocksLock());
    for (BlockRecord *pRecord = g_blocks; pRecord != nullptr; pRecord = pRecord->next) {
        if (fn(pRecord->block, pRecord->size, pRecord->file, pRecord->line) == 0) break;
    }
    return 1;
}

extern "C" SME_API int SmeAllocMemSize(void) {
#if KELVANE_DEBUG
    long long total;
    {
        std::lock_guard lock(BlocksLock());
        total = g_totalSize;
    }
    return SmeAsciiTrace(SME_TRACE_ALWAYS, "Total Allocated Memory Size:%lld bytes\n", total);
#else
    return 0;
#endif
}
