// YBasicBuffer: the heap implementation of IBuffer, a counted block of bytes with a
// capacity and a used length.
//
// The block grows to exactly what an append needs (length + n + reserve; there is no
// doubling), so a caller that knows more is coming passes the expected remainder as the
// reserve and the block grows once. A secure buffer zero-fills every block it gives back:
// the old block after a growth and the last block when the buffer ends. The buffer has no
// lock; it is shared between threads only by handing it over.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/interfaces.h"
#include "platform/types.h"

class YBasicBuffer : public YUnknown<IBuffer> {
public:
    // An uninitialised block of `capacity` bytes (no block for 0) and length 0.
    explicit YBasicBuffer(platform::DWORD capacity = 0, bool secure = false);
    // A copy of the n given bytes: capacity and length are n.
    YBasicBuffer(const void* data, platform::DWORD n, bool secure);
    YBasicBuffer(const YBasicBuffer&) = delete;
    YBasicBuffer& operator=(const YBasicBuffer&) = delete;

    platform::BYTE* GetData() override { return data_; }
    const platform::BYTE* GetData() const override { return data_; }
    platform::DWORD GetCapacity() const override { return capacity_; }
    platform::DWORD GetLength() const override { return length_; }
    bool SetLength(platform::DWORD length) override;
    // Appends n bytes (n unset bytes when data is null) and returns where they went. The
    // block is replaced when n exceeds the free room, or when n is 0 and the reserve
    // exceeds it; the new capacity is exactly length + n + reserve. A total beyond 32 bits
    // is refused: null with ERROR_NOT_ENOUGH_MEMORY and the buffer unchanged. `data` may
    // point into this buffer's own bytes.
    platform::BYTE* Append(const void* data, platform::DWORD n, platform::DWORD reserve) override;
    // Appends narrow text without its terminating zero; n = -1 (all ones) takes the
    // length of the zero-terminated text.
    virtual platform::BYTE* AppendString(const char* text, platform::DWORD n = 0xFFFFFFFF,
                                         platform::DWORD reserve = 0);

    bool IsSecure() const { return secure_; }

    ~YBasicBuffer() override;

protected:
    // Frees a block that the buffer gives back, after a secure buffer has wiped it. Called
    // for the old block of a growth; the destructor frees the last block itself.
    virtual void FreeBlock(platform::BYTE* block, platform::DWORD capacity);

private:
    // Zero-fills the block when the buffer is secure.
    void Wipe(platform::BYTE* block, platform::DWORD capacity) const;

    platform::BYTE* data_ = nullptr;
    platform::DWORD capacity_ = 0;
    platform::DWORD length_ = 0;
    bool secure_;
};
