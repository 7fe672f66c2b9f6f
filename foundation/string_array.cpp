// YStringArray: search, copying and the big-endian wire form of a list of strings.
#include "foundation/string_array.h"

#include <cstdint>
#include <limits>

#include "foundation/interfaces.h"

namespace {

// Stores strings in order and turns the list into one length-prefixed block of bytes and back.
// Writing measures the whole list first, so that the total can lead the block, then appends one
// record per string. Reading checks the total against the input, then walks the records until
// exactly that many bytes are consumed. Both directions share the two big-endian helpers for
// lengths, while the characters themselves go low byte first.
void PutBigEndian32(platform::BYTE* out, std::uint32_t value) {
    out[0] = static_cast<platform::BYTE>(value >> 24);
    out[1] = static_cast<platform::BYTE>(value >> 16);
    out[2] = static_cast<platform::BYTE>(value >> 8);
    out[3] = static_cast<platform::BYTE>(value);
}

std::uint32_t GetBigEndian32(const platform::BYTE* in) {
    // Each byte is widened to 32 unsigned bits before the shift; promoted to a signed int, a byte
    // of 0x80 or more would reach the sign bit at 24.
    return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) |
           (std::uint32_t{in[2]} << 8) | std::uint32_t{in[3]};
}

}  // namespace

YStringArray::YStringArray() : YArray<YUnicodeString>(3, 2, 0) {}

YStringArray::YStringArray(const YStringArray& other) : YStringArray() {
    *this = other;
}

int YStringArray::operator=(const YStringArray& other) {
    // Without this check RemoveAll would destroy the elements about to be copied.
    if (&other == this) {
        return 0;
    }
    RemoveAll();
    for (int i = 0; i < other.GetSize(); ++i) {
        Add(other[i]);
    }
    return GetSize();
}

int YStringArray::Find(const char16_t* text) const {
    if (text == nullptr) {
        return -1;
    }
    for (int i = 0; i < GetSize(); ++i) {
        if ((*this)[i] == text) {
            return i;
        }
    }
    return -1;
}

bool YStringArray::WriteTo(IBuffer* buffer) const {
    if (buffer == nullptr) {
        return false;
    }
    std::uint64_t total = 0;
    for (int i = 0; i < GetSize(); ++i) {
        // The sum is kept in 64 bits so that the comparison with the 32-bit limit sees the true
        // size. For "ab" and "c" it is (4 + 4) + (4 + 2) = 14.
        total += 4 + 2 * static_cast<std::uint64_t>(static_cast<unsigned>((*this)[i].GetLength()));
    }
    if (total > std::numeric_limits<platform::DWORD>::max()) {
        return false;
    }

    // The whole form goes into the buffer through one growth: the first append reserves
    // the rest.
    platform::BYTE* out = buffer->Append(nullptr, 4, static_cast<platform::DWORD>(total));
    if (out == nullptr) {
        return false;
    }
    PutBigEndian32(out, static_cast<std::uint32_t>(total));
    for (int i = 0; i < GetSize(); ++i) {
        const YUnicodeString& text = (*this)[i];
        const platform::DWORD bytes = 2 * static_cast<platform::DWORD>(text.GetLength());
        out = buffer->Append(nullptr, 4 + bytes, 0);
        if (out == nullptr) {
            return false;
        }
        PutBigEndian32(out, bytes);
        out += 4;
        // The length comes from the string and not from a terminator, so zero characters inside a
        // string are written too.
        const char16_t* units = text;
        for (int k = 0; k < text.GetLength(); ++k) {
            *out++ = static_cast<platform::BYTE>(units[k]);
            *out++ = static_cast<platform::BYTE>(units[k] >> 8);
        }
    }
    return true;
}

bool YStringArray::ReadFrom(const void* data, std::size_t size, std::size_t* used) {
    // The old contents go first, so each early return below leaves an empty array.
    RemoveAll();
    if (used != nullptr) {
        *used = 0;
    }
    const auto* in = static_cast<const platform::BYTE*>(data);
    if (in == nullptr || size < 4) {
        return false;
    }
    const std::uint32_t total = GetBigEndian32(in);
    // size is at least 4 here, so the subtraction cannot wrap. Input beyond the total is accepted
    // and ignored: 20 bytes with a total of 14 report 18 used.
    if (total > size - 4) {
        return false;
    }
    // Every length is compared with the bytes that remain, so nothing can wrap.
    std::size_t remaining = total;
    const platform::BYTE* cursor = in + 4;
    while (remaining > 0) {
        if (remaining < 4) {
            RemoveAll();
            return false;
        }
        const std::uint32_t bytes = GetBigEndian32(cursor);
        cursor += 4;
        remaining -= 4;
        // The length must fit in what is left of the total and be even, because a character takes
        // two bytes. For a total of 14 holding "ab" and "c", remaining goes 14, 10, 6, 2, 0.
        if (bytes > remaining || bytes % 2 != 0) {
            RemoveAll();
            return false;
        }
        const int count = static_cast<int>(bytes / 2);
        YUnicodeString text;
        if (count > 0) {
            char16_t* units = text.GetBuffer(count);
            for (int k = 0; k < count; ++k) {
                units[k] = static_cast<char16_t>(cursor[2 * k] | (cursor[2 * k + 1] << 8));
            }
            // Passing the count keeps embedded zero characters; a negative length would cut the
            // string at the first one.
            text.ReleaseBuffer(count);
        }
        // A record of length 0 still adds an empty string, so the number of elements survives the
        // round trip.
        Add(text);
        cursor += bytes;
        remaining -= bytes;
    }
    if (used != nullptr) {
        *used = 4 + std::size_t{total};
    }
    return true;
}
