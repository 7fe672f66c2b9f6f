// YMemoryMappedBuffer: IBuffer on a named shared-memory mapping, which is also a lock
// (ISynchObject) so that the users of the shared bytes can be serialised.
//
// The buffer is mapped for its whole life or never: the caller learns which from GetData
// (null when not mapped) and from the thread's last error after construction (0 when
// mapped; the system's error, or ERROR_INSUFFICIENT_BUFFER for a mapping smaller than
// required, when not). The mapping never grows. A new mapping is zero-filled; one that
// existed already is left as it is. The shared bytes persist while any process holds the
// mapping, so a receiver opens it by name (create = false) while the sender's buffer is
// alive. Named shared memory is private to the user.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/handle.h"
#include "foundation/interfaces.h"
#include "platform/security_attributes.h"
#include "platform/types.h"

namespace Interface {

// The buffer and lock faces of a shared-memory buffer.
class YMemoryMappedBuffer : public IBuffer, public ISynchObject {
protected:
    ~YMemoryMappedBuffer() = default;
};

}  // namespace Interface

class YMemoryMappedBuffer : public YUnknown<Interface::YMemoryMappedBuffer> {
public:
    // Any capacity is accepted when the size asked for is all ones.
    static constexpr platform::DWORD kAnySize = 0xFFFFFFFF;

    // Creates (create = true) or opens the mapping `name` and maps it whole. `size` is the
    // least acceptable capacity (and the size of a new mapping). The lock is a mutex named
    // `lockName`, or an unnamed one (ordering the users of this object only) when null,
    // made with the security descriptor.
    YMemoryMappedBuffer(const char16_t* name, const char16_t* lockName, platform::DWORD size,
                        bool create, platform::PSECURITY_DESCRIPTOR descriptor);
    // The same with an unnamed lock and no security descriptor.
    YMemoryMappedBuffer(const char16_t* name, platform::DWORD size, bool create);
    YMemoryMappedBuffer(const YMemoryMappedBuffer&) = delete;
    YMemoryMappedBuffer& operator=(const YMemoryMappedBuffer&) = delete;
    ~YMemoryMappedBuffer() override;

    // IBuffer
    platform::BYTE* GetData() override { return view_; }
    const platform::BYTE* GetData() const override { return view_; }
    // The size of the mapped region: whole pages, at least the size asked for.
    platform::DWORD GetCapacity() const override { return capacity_; }
    platform::DWORD GetLength() const override { return length_; }
    bool SetLength(platform::DWORD length) override;
    // Null without touching the last error when nothing is mapped; null with
    // ERROR_INSUFFICIENT_BUFFER when n exceeds the room left (the reserve is ignored).
    platform::BYTE* Append(const void* data, platform::DWORD n, platform::DWORD reserve) override;

    // ISynchObject: forwarded to the buffer's mutex.
    platform::DWORD Lock() override;
    void Unlock() override;

private:
    void Open(const char16_t* name, platform::DWORD size, bool create,
              platform::PSECURITY_DESCRIPTOR descriptor);
    void Unmap();

    YHandle mapping_;
    YUnknownPointer<ISynchObject> lock_;
    platform::BYTE* view_ = nullptr;
    platform::DWORD capacity_ = 0;
    platform::DWORD length_ = 0;
};
