// YMemoryMappedBuffer: creating, opening and mapping the shared memory under its lock.
#include "foundation/memory_mapped_buffer.h"

#include <cstring>

#include "foundation/locks.h"
#include "platform/errors.h"
#include "platform/file_mapping.h"

using platform::BYTE;
using platform::DWORD;

// Creates or opens a named shared-memory mapping, maps it whole and offers it as a buffer with a
// lock. The mutex is made first, and creation, size check and zeroing run while it is held, so
// another object using the same lock name waits until they are done. Only a fully successful Open
// sets capacity_; each failure leaves the view null and the capacity 0. The used length belongs to
// this object and is not stored in the shared bytes.
YMemoryMappedBuffer::YMemoryMappedBuffer(const char16_t* name, const char16_t* lockName, DWORD size,
                                         bool create, platform::PSECURITY_DESCRIPTOR descriptor) {
    YMutex* mutex = new YMutex(lockName, descriptor);
    lock_.Attach(mutex);
    if (!mutex->IsValid()) {
        return;  // the mutex's error stays the last error
    }
    YLock guard(this);
    Open(name, size, create, descriptor);
}

YMemoryMappedBuffer::YMemoryMappedBuffer(const char16_t* name, DWORD size, bool create)
    : YMemoryMappedBuffer(name, nullptr, size, create, nullptr) {}

void YMemoryMappedBuffer::Open(const char16_t* name, DWORD size, bool create,
                               platform::PSECURITY_DESCRIPTOR descriptor) {
    bool existed = true;
    if (create) {
        platform::SECURITY_ATTRIBUTES attributes{sizeof(platform::SECURITY_ATTRIBUTES), descriptor,
                                                 platform::FALSE};
        mapping_.Attach(platform::CreateFileMappingW(platform::INVALID_HANDLE_VALUE, &attributes,
                                                     platform::PAGE_READWRITE, 0, size, name));
        // Has to be read before a later call replaces the error: creation succeeds for an existing
        // name too, and this code alone tells whether the bytes may be zeroed.
        existed = platform::GetLastError() == platform::ERROR_ALREADY_EXISTS;
    } else {
        mapping_.Attach(
            platform::OpenFileMappingW(platform::FILE_MAP_ALL_ACCESS, platform::FALSE, name));
    }
    if (!mapping_.IsValid()) {
        return;  // the system's error stays the last error
    }
    view_ = static_cast<BYTE*>(
        platform::MapViewOfFile(mapping_, platform::FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (view_ == nullptr) {
        platform::PreserveLastError keep;
        mapping_.Close();
        return;
    }
    platform::MEMORY_BASIC_INFORMATION region{};
    if (platform::VirtualQuery(view_, &region, sizeof(region)) == 0) {
        Unmap();
        return;
    }
    // The region is counted in whole pages, so a request for 5000 bytes yields 8192 with 4096-byte
    // pages. An existing mapping keeps its own size whatever was asked, so it can be too small.
    if (size != kAnySize && region.RegionSize < size) {
        Unmap();
        platform::SetLastError(platform::ERROR_INSUFFICIENT_BUFFER);
        return;
    }
    // A region beyond 32 bits offers what a DWORD can count.
    const DWORD capacity =
        region.RegionSize > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(region.RegionSize);
    if (!existed) {
        std::memset(view_, 0, capacity);
    }
    capacity_ = capacity;
    platform::SetLastError(0);
}

void YMemoryMappedBuffer::Unmap() {
    platform::PreserveLastError keep;
    if (view_ != nullptr) {
        platform::UnmapViewOfFile(view_);
        view_ = nullptr;
    }
    mapping_.Close();
}

YMemoryMappedBuffer::~YMemoryMappedBuffer() {
    platform::PreserveLastError keep;
    if (view_ != nullptr) {
        platform::UnmapViewOfFile(view_);
        view_ = nullptr;
    }
    lock_ = nullptr;
    mapping_.Close();
}

bool YMemoryMappedBuffer::SetLength(DWORD length) {
    return ClampLength(length, capacity_, length_);
}

BYTE* YMemoryMappedBuffer::Append(const void* data, DWORD n, DWORD) {
    if (!mapping_.IsValid() || view_ == nullptr) {
        return nullptr;
    }
    // Compared with the room left, since length_ + n could wrap: with a capacity of 8192 and 8000
    // used, n = 200 exceeds 192 and fails.
    if (n > capacity_ - length_) {
        platform::SetLastError(platform::ERROR_INSUFFICIENT_BUFFER);
        return nullptr;
    }
    BYTE* destination = view_ + length_;
    // Null data reserves the n bytes without writing them.
    if (data != nullptr && n != 0) {
        std::memmove(destination, data, n);
    }
    length_ += n;
    return destination;
}

DWORD YMemoryMappedBuffer::Lock() {
    return lock_->Lock();
}

void YMemoryMappedBuffer::Unlock() {
    lock_->Unlock();
}
