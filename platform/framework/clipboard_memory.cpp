// Global memory blocks in one process-wide table.
#include "platform/framework/clipboard_memory.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/errors.h"

namespace platform {
namespace {

// Keeps global memory blocks as heap arrays in a process-wide map, under handles that are counter
// values and not addresses. Allocating calls build a block first and then enter it in the map; the
// other calls look the handle up under the table's mutex. A handle that is not in the map is
// therefore reported as ERROR_INVALID_HANDLE without being dereferenced. The lock count decides
// only what GlobalUnlock returns.
struct GlobalBlock {
    std::unique_ptr<BYTE[]> bytes;
    SIZE_T size = 0;
    UINT locks = 0;
};

struct GlobalBlockTable {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, GlobalBlock> blocks;
    std::uintptr_t nextHandle = 0x40000;
};

GlobalBlockTable& GlobalTable() {
    static GlobalBlockTable* table = new GlobalBlockTable;
    return *table;
}

std::uintptr_t GlobalKey(HGLOBAL memory) {
    return reinterpret_cast<std::uintptr_t>(memory);
}

// The block a handle names (under the table's lock), or null with ERROR_INVALID_HANDLE.
GlobalBlock* FindBlockLocked(GlobalBlockTable& table, HGLOBAL memory) {
    auto found = table.blocks.find(GlobalKey(memory));
    if (found == table.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &found->second;
}

// Only GMEM_ZEROINIT changes the result; the other two are accepted without effect.
constexpr UINT kGlobalAllocFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;

// Memory for a block of `bytes` bytes, or an empty block with ERROR_NOT_ENOUGH_MEMORY.
GlobalBlock MakeBlock(SIZE_T bytes, bool zero) {
    GlobalBlock block;
    if (bytes > kMaxGlobalBlockSize) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return block;
    }
    // One byte at least, so that a locked empty block still has an address.
    const SIZE_T allocated = bytes == 0 ? 1 : bytes;
    // The trailing parentheses zero the array. With nothrow a failed allocation gives null, which
    // becomes a last error instead of an exception.
    block.bytes.reset(zero ? new (std::nothrow) BYTE[allocated]()
                           : new (std::nothrow) BYTE[allocated]);
    if (!block.bytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return block;
    }
    // The requested size is stored, so an empty block reports 0 although one byte was allocated.
    // Callers therefore recognize failure by null bytes, not by size 0.
    block.size = bytes;
    return block;
}

// Handles run 0x40000, 0x40008, 0x40010 and are not reused after a free, so a stale handle fails
// the lookup instead of naming a newer block.
HGLOBAL AddBlockLocked(GlobalBlockTable& table, GlobalBlock block) {
    const std::uintptr_t handle = table.nextHandle;
    table.nextHandle += 8;
    table.blocks.emplace(handle, std::move(block));
    return reinterpret_cast<HGLOBAL>(handle);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if ((flags & ~kGlobalAllocFlags) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GlobalBlock block = MakeBlock(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!block.bytes) {
        return nullptr;
    }
    GlobalBlockTable& table = GlobalTable();
    std::lock_guard guard(table.lock);
    return AddBlockLocked(table, std::move(block));
}

// The lock count is not consulted: pointers obtained from GlobalLock end with the block, even if
// it is still locked.
HGLOBAL GlobalFree(HGLOBAL memory) {
    std::unique_ptr<BYTE[]> freed;  // released after the lock
    GlobalBlockTable& table = GlobalTable();
    std::lock_guard guard(table.lock);
    auto found = table.blocks.find(GlobalKey(memory));
    if (found == table.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    freed = std::move(found->second.bytes);
    table.blocks.erase(found);
    return nullptr;
}

void* GlobalLock(HGLOBAL memory) {
    GlobalBlockTable& table = GlobalTable();
    std::lock_guard guard(table.lock);
    GlobalBlock* block = FindBlockLocked(table, memory);
    if (block == nullptr) {
        return nullptr;
    }
    ++block->locks;
    // The address stays good after the mutex is released and while the map grows, since only the
    // owning pointer can move, not the array.
    return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL memory) {
    GlobalBlockTable& table = GlobalTable();
    std::lock_guard guard(table.lock);
    GlobalBlock* block = FindBlockLocked(table, memory);
    if (block == nullptr) {
        return FALSE;
    }
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    // FALSE also reports the last unlock, told from a failure by ERROR_SUCCESS. After two locks,
    // the unlocks give TRUE, then FALSE with ERROR_SUCCESS, then FALSE with ERROR_NOT_LOCKED.
    if (--block->locks == 0) {
        SetLastError(ERROR_SUCCESS);
        return FALSE;
    }
    return TRUE;
}

SIZE_T GlobalSize(HGLOBAL memory) {
    GlobalBlockTable& table = GlobalTable();
    std::lock_guard guard(table.lock);
    GlobalBlock* block = FindBlockLocked(table, memory);
    // An empty block and an unknown handle both give 0; only the unknown handle sets the last
    // error.
    return block != nullptr ? block->size : 0;
}

HGLOBAL GlobalFromBytes(const void* data, SIZE_T bytes) {
    GlobalBlock block = MakeBlock(bytes, false);
    if (!block.bytes) {
        return nullptr;
    }
    // With no bytes the data pointer may be null, as from an empty vector, and must not reach
    // memcpy.
    if (bytes != 0) {
        std::memcpy(block.bytes.get(), data, bytes);
    }
    GlobalBlockTable& table = GlobalTable();
    std::lock_guard guard(table.lock);
    return AddBlockLocked(table, std::move(block));
}

HGLOBAL GlobalCopy(HGLOBAL memory) {
    GlobalBlockTable& table = GlobalTable();
    // Held through the copy, so that another thread cannot free the source meanwhile. MakeBlock
    // does not take this mutex, so calling it here cannot deadlock.
    std::lock_guard guard(table.lock);
    const GlobalBlock* source = FindBlockLocked(table, memory);
    if (source == nullptr) {
        return nullptr;
    }
    GlobalBlock block = MakeBlock(source->size, false);
    if (!block.bytes) {
        return nullptr;
    }
    std::memcpy(block.bytes.get(), source->bytes.get(), source->size);
    return AddBlockLocked(table, std::move(block));
}

}  // namespace platform
