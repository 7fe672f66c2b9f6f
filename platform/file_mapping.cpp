// File mappings: shared memory (named or not) and views of open files.
#include "platform/file_mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include "platform/errors.h"
#include "platform/named_objects.h"

namespace platform {
namespace {

// Backs mapping handles and views with reference-counted objects that each own one descriptor.
// Creating or opening a mapping settles its size and descriptor and puts a MappingObject behind a
// handle. MapViewOfFile then maps that descriptor and records the view in a process-wide table,
// keyed by start address, with a reference to the object. UnmapViewOfFile and VirtualQuery work
// from that table alone, under its lock, so a view outlives the handle it was made from.
class MappingObject : public KernelObject {
public:
    // Takes the descriptor (for unnamed shared memory or a file) or the named object's hold.
    MappingObject(int descriptor, std::uint64_t size, bool writable)
        : descriptor_(descriptor), size_(size), writable_(writable) {}
    // descriptor_ is declared before named_, so it is copied before named is moved from.
    MappingObject(NamedObject named, std::uint64_t size)
        : descriptor_(named.descriptor), size_(size), writable_(true), named_(std::move(named)) {}
    ~MappingObject() override {
        // For a named object descriptor_ is only a copy of named_.descriptor, so exactly one of
        // the two branches may close it. An object made from a plain descriptor must therefore
        // keep a negative named_.descriptor.
        if (named_.descriptor >= 0) {
            CloseNamedObject(&named_);
        } else {
            close(descriptor_);
        }
    }

    int Descriptor() const { return descriptor_; }
    std::uint64_t Size() const { return size_; }
    bool IsWritable() const { return writable_; }

private:
    int descriptor_;
    // Whole pages for shared memory, but the exact byte count for a file.
    std::uint64_t size_;
    bool writable_;
    NamedObject named_;
};

struct View {
    SIZE_T size;  // mapped bytes, whole pages
    DWORD protect;
    std::shared_ptr<MappingObject> mapping;  // keeps the mapping alive
};

struct ViewTable {
    std::mutex lock;
    std::map<std::uintptr_t, View> views;
};

ViewTable& Views() {
    static ViewTable* table = new ViewTable;  // outlives static destructors
    return *table;
}

// With 4096-byte pages, 5000 gives 9095 / 4096 = 2 pages, so 8192; 4096 stays 4096.
std::uint64_t RoundToPages(std::uint64_t size) {
    const std::uint64_t page = PageSize();
    return (size + page - 1) / page * page;
}

HANDLE CreateSharedMemory(DWORD protect, std::uint64_t size, const char16_t* name) {
    if (protect != PAGE_READWRITE || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::uint64_t fileSize = RoundToPages(size);
    // off_t is signed: without this check the cast in setSize could turn a huge size negative.
    if (fileSize > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto setSize = [&](int descriptor) {
        if (ftruncate(descriptor, static_cast<off_t>(fileSize)) != 0) {
            SetLastErrorFromErrno();
            return false;
        }
        return true;
    };
    // An empty name counts as none. The memfd has no path in the file system, so its memory goes
    // with its last descriptor and view.
    if (name == nullptr || name[0] == u'\0') {
        const int descriptor = memfd_create("ondrel-mapping", MFD_CLOEXEC);
        if (descriptor < 0) {
            SetLastErrorFromErrno();
            return nullptr;
        }
        if (!setSize(descriptor)) {
            PreserveLastError keep;
            close(descriptor);
            return nullptr;
        }
        SetLastError(ERROR_SUCCESS);
        return InsertHandle(std::make_shared<MappingObject>(descriptor, fileSize, true));
    }
    NamedObject named;
    bool existed = false;
    const DWORD error = OpenNamedObject("mapping", name, true, setSize, &named, &existed);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return nullptr;
    }
    // The size comes from the file, not the request: asking for 4096 bytes of an existing
    // 8192-byte mapping gives an object of 8192.
    struct stat info {};
    if (fstat(named.descriptor, &info) != 0) {
        SetLastErrorFromErrno();
        PreserveLastError keep;
        CloseNamedObject(&named);
        return nullptr;
    }
    HANDLE handle = InsertHandle(
        std::make_shared<MappingObject>(named, static_cast<std::uint64_t>(info.st_size)));
    // Set after the handle is made, as the last error is all that tells the caller whether it
    // joined an existing mapping.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

HANDLE CreateFileView(HANDLE file, DWORD protect, std::uint64_t size) {
    auto object = LookupHandle(file);
    if (!object) {
        return nullptr;
    }
    if (object->NativeDescriptor() < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (protect != PAGE_READONLY && protect != PAGE_READWRITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The duplicate lets the file handle close first, but it shares the open file's access mode:
    // on a file opened read-only, a writable view is refused later, by mmap.
    const int descriptor = fcntl(object->NativeDescriptor(), F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) {
        SetLastErrorFromErrno();
        return nullptr;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0) {
        PreserveLastError keep;
        SetLastErrorFromErrno();
        close(descriptor);
        return nullptr;
    }
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    DWORD error = ERROR_SUCCESS;
    // For a 10000-byte file, size 0 becomes 10000 and 4000 stays 4000. With 12288, PAGE_READWRITE
    // extends the file to 12288 bytes, while PAGE_READONLY is refused.
    if (size == 0) {
        size = fileSize;
        if (size == 0) {
            error = ERROR_INVALID_PARAMETER;  // an empty file cannot be mapped
        }
    } else if (size > fileSize) {
        // A writable mapping grows the file to its size; a read-only one cannot.
        if (protect != PAGE_READWRITE) {
            error = ERROR_ACCESS_DENIED;
        } else if (ftruncate(descriptor, static_cast<off_t>(size)) != 0) {
            error = ErrorFromErrno(errno);
        }
    }
    // The size failures meet here so that the duplicate is closed in one place, before the last
    // error is set.
    if (error != ERROR_SUCCESS) {
        close(descriptor);
        SetLastError(error);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return InsertHandle(
        std::make_shared<MappingObject>(descriptor, size, protect == PAGE_READWRITE));
}

}  // namespace

SIZE_T PageSize() {
    static const SIZE_T size = static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
    return size;
}

HANDLE CreateFileMappingW(HANDLE file, const SECURITY_ATTRIBUTES*, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, const char16_t* name) {
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low
    // 0x1000 give 0x100001000.
    const std::uint64_t size = (static_cast<std::uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
    if (file == INVALID_HANDLE_VALUE) {
        return CreateSharedMemory(protect, size, name);
    }
    if (name != nullptr && name[0] != u'\0') {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return CreateFileView(file, protect, size);
}

HANDLE OpenFileMappingW(DWORD, BOOL, const char16_t* name) {
    if (name == nullptr || name[0] == u'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    NamedObject named;
    bool existed = false;
    const DWORD error = OpenNamedObject("mapping", name, false, nullptr, &named, &existed);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return nullptr;
    }
    struct stat info {};
    // An object of size 0 has no valid offset for a view, so it is reported as if the name did not
    // exist.
    if (fstat(named.descriptor, &info) != 0 || info.st_size == 0) {
        CloseNamedObject(&named);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return InsertHandle(
        std::make_shared<MappingObject>(named, static_cast<std::uint64_t>(info.st_size)));
}

void* MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                    SIZE_T bytes) {
    auto object = LookupHandleAs<MappingObject>(mapping);
    if (!object) {
        return nullptr;
    }
    // FILE_MAP_ALL_ACCESS contains this bit and so asks for a writable view; any access without it
    // gives a read-only one.
    const bool write = (desiredAccess & FILE_MAP_WRITE) != 0;
    if (write && !object->IsWritable()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const std::uint64_t offset = (static_cast<std::uint64_t>(fileOffsetHigh) << 32) | fileOffsetLow;
    // The offset is checked before the subtraction, which would otherwise wrap, and comparing with
    // the remainder avoids overflow in offset + bytes. With size 12288 and offset 8192, 4096 bytes
    // pass and 4097 fail.
    if (offset % PageSize() != 0 || offset >= object->Size() || bytes > object->Size() - offset) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (bytes == 0) {
        bytes = static_cast<SIZE_T>(object->Size() - offset);
    }
    const DWORD protect = write ? PAGE_READWRITE : PAGE_READONLY;
    void* view = mmap(nullptr, bytes, write ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED,
                      object->Descriptor(), static_cast<off_t>(offset));
    if (view == MAP_FAILED) {
        SetLastErrorFromErrno();
        return nullptr;
    }
    ViewTable& table = Views();
    std::lock_guard guard(table.lock);
    // The kernel maps whole pages, so a 5000-byte view is recorded as 8192 bytes, the length that
    // munmap and VirtualQuery need.
    table.views[reinterpret_cast<std::uintptr_t>(view)] =
        View{static_cast<SIZE_T>(RoundToPages(bytes)), protect, std::move(object)};
    return view;
}

BOOL UnmapViewOfFile(const void* baseAddress) {
    // Dropping the last reference runs the object's destructor, which closes descriptors; other
    // threads need not wait for that.
    std::shared_ptr<MappingObject> mapping;  // ends outside the table's lock
    ViewTable& table = Views();
    {
        std::lock_guard guard(table.lock);
        auto found = table.views.find(reinterpret_cast<std::uintptr_t>(baseAddress));
        if (found == table.views.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Unmapping and erasing share one hold of the lock. Once unmapped, the address may be
        // given to another thread's new view, whose entry a later erase would remove.
        munmap(const_cast<void*>(baseAddress), found->second.size);
        mapping = std::move(found->second.mapping);
        table.views.erase(found);
    }
    return TRUE;
}

SIZE_T VirtualQuery(const void* address, MEMORY_BASIC_INFORMATION* buffer, SIZE_T length) {
    if (buffer == nullptr || length < sizeof(MEMORY_BASIC_INFORMATION)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto where = reinterpret_cast<std::uintptr_t>(address);
    ViewTable& table = Views();
    std::lock_guard guard(table.lock);
    // Finds the first view starting above the address, so the one before it is the only candidate.
    // With views at 0x10000 (size 0x2000) and 0x20000, address 0x11234 leads to the first. No
    // earlier view means the address lies below them all or the table is empty.
    auto next = table.views.upper_bound(where);
    if (next == table.views.begin()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto& [base, view] = *std::prev(next);
    // The end is exclusive: in that example 0x12000 is already outside.
    if (where >= base + view.size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::uintptr_t page = where / PageSize() * PageSize();
    buffer->BaseAddress = reinterpret_cast<void*>(page);
    buffer->AllocationBase = reinterpret_cast<void*>(base);
    buffer->AllocationProtect = view.protect;
    // Counted from the queried page, not the view's start: for 0x11234 the page is 0x11000 and
    // 0x1000 bytes remain.
    buffer->RegionSize = base + view.size - page;
    buffer->State = MEM_COMMIT;
    buffer->Protect = view.protect;
    buffer->Type = MEM_MAPPED;
    return sizeof(MEMORY_BASIC_INFORMATION);
}

}  // namespace platform
