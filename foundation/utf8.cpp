// The UTF-8 codec: one character at a time, and whole texts to and from the strings.
#include "foundation/utf8.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Converts between UTF-8 and UTF-16, by character and by whole string. Utf8ToUnicode calls
// DecodeUtf8Char until the input ends or only an unfinished sequence remains, and reports how far
// it got so that a caller can carry the tail over. UnicodeToUtf8 runs EncodeUtf8 twice, first to
// count and then to fill. Malformed input is not rejected: an invalid byte becomes the unit of the
// same value, and a lone surrogate is encoded as three bytes.
constexpr char32_t kFirstSupplementary = 0x10000;

bool IsContinuation(unsigned char byte) {
    // Continuation bytes have the form 10xxxxxx, 0x80 to 0xBF.
    return (byte & 0xC0) == 0x80;
}

// A byte that starts no valid sequence stands for the unit of its own value.
Utf8Decoded Latin1(unsigned char byte) {
    return {1, 1, {byte, 0}};
}

}  // namespace

Utf8Decoded DecodeUtf8Char(std::string_view bytes) {
    if (bytes.empty()) {
        return {0, 0, {0, 0}};
    }
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
        return {1, 1, {lead, 0}};
    }
    // The sequence length and the range of the second byte that excludes overlong forms
    // and code points above U+10FFFF.
    std::size_t needed = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0xC2) {
        return Latin1(lead);  // a continuation byte, or an overlong 2-byte lead
    } else if (lead < 0xE0) {
        needed = 2;
    } else if (lead < 0xF0) {
        needed = 3;
        // E0 followed by a byte below A0 would encode a value under U+0800. ED has no such limit,
        // so ED A0 80 decodes to the lone surrogate D800, the reverse of what EncodeUtf8Char
        // writes for it.
        low = lead == 0xE0 ? 0xA0 : 0x80;
    } else if (lead < 0xF5) {
        needed = 4;
        // F0 90 80 80 is U+10000 and F4 8F BF BF is U+10FFFF, the two ends of the four-byte range.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return Latin1(lead);
    }
    // The bytes at hand are checked before the sequence is called unfinished: E2 41 is rejected at
    // once, while E2 82 waits for its third byte.
    const std::size_t present = std::min(needed, bytes.size());
    for (std::size_t i = 1; i < present; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool valid = i == 1 ? byte >= low && byte <= high : IsContinuation(byte);
        if (!valid) {
            // Only the lead is consumed, so the bytes after it are decoded afresh and a valid
            // character among them is kept.
            return Latin1(lead);
        }
    }
    if (present < needed) {
        // Zero bytes used means more input is needed, the same answer as for empty input.
        return {0, 0, {0, 0}};
    }
    // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes.
    // E2 82 AC gives 2, then 0x82, then 0x20AC.
    char32_t codePoint = lead & (0x7F >> needed);
    for (std::size_t i = 1; i < needed; ++i) {
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    }
    const int used = static_cast<int>(needed);
    if (codePoint < kFirstSupplementary) {
        return {used, 1, {static_cast<char16_t>(codePoint), 0}};
    }
    // U+1F600 has offset 0xF600, whose upper ten bits 0x3D and lower ten bits 0x200 give the pair
    // D83D DE00.
    const char32_t offset = codePoint - kFirstSupplementary;
    return {used,
            2,
            {static_cast<char16_t>(0xD800 + (offset >> 10)),
             static_cast<char16_t>(0xDC00 + (offset & 0x3FF))}};
}

// The caller provides room for up to four bytes; no terminating null is written.
int EncodeUtf8Char(char32_t codePoint, char* out) {
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < kFirstSupplementary) {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | ((codePoint >> 18) & 0x07));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

std::size_t EncodeUtf8(char* destination, std::size_t destinationSize, const char16_t* units,
                       std::size_t count, std::size_t* unitsConsumed) {
    std::size_t written = 0;
    std::size_t done = 0;
    while (done < count) {
        char32_t codePoint = units[done];
        std::size_t taken = 1;
        const bool high = codePoint >= 0xD800 && codePoint <= 0xDBFF;
        // The bound is tested before the next unit is read. A high surrogate without its partner
        // stays a single unit.
        if (high && done + 1 < count && units[done + 1] >= 0xDC00 && units[done + 1] <= 0xDFFF) {
            codePoint =
                kFirstSupplementary + ((codePoint - 0xD800) << 10) + (units[done + 1] - 0xDC00);
            taken = 2;
        }
        char bytes[4];
        const auto size = static_cast<std::size_t>(EncodeUtf8Char(codePoint, bytes));
        // A destination size of 0 selects counting: nothing is copied, so the destination may be
        // null.
        if (destinationSize != 0) {
            // Stops before a character that does not fit whole, so the output never ends inside a
            // sequence. Since written never exceeds the size, the subtraction cannot wrap.
            if (size > destinationSize - written) {
                break;
            }
            std::memcpy(destination + written, bytes, size);
        }
        written += size;
        done += taken;
    }
    if (unitsConsumed != nullptr) {
        *unitsConsumed = done;
    }
    return written;
}

YUnicodeString Utf8ToUnicode(const char* bytes, int length, int* bytesUsed) {
    // A null pointer counts as empty whatever the length; a negative length means null-terminated
    // text.
    const std::size_t size = bytes == nullptr ? 0
                             : length < 0     ? std::strlen(bytes)
                                              : static_cast<std::size_t>(length);
    if (size > string_buffer::kMaxLength) {
        throw std::length_error("string too long");
    }
    YUnicodeString result;
    std::size_t done = 0;
    if (size != 0) {
        // Each byte gives at most one unit: a pair takes four bytes.
        char16_t* out = result.GetBuffer(static_cast<int>(size));
        std::size_t produced = 0;
        for (;;) {
            const Utf8Decoded decoded = DecodeUtf8Char(std::string_view(bytes + done, size - done));
            // For the bytes 41 E2 82 the loop stops here with one unit produced and one byte used.
            if (decoded.bytesUsed == 0) {
                break;
            }
            std::copy_n(decoded.units, decoded.unitCount, out + produced);
            produced += static_cast<std::size_t>(decoded.unitCount);
            done += static_cast<std::size_t>(decoded.bytesUsed);
        }
        result.ReleaseBuffer(static_cast<int>(produced));
    }
    if (bytesUsed != nullptr) {
        *bytesUsed = static_cast<int>(done);
    }
    return result;
}

YString UnicodeToUtf8(const char16_t* units, int count) {
    const std::size_t size = units == nullptr ? 0
                             : count < 0      ? std::char_traits<char16_t>::length(units)
                                              : static_cast<std::size_t>(count);
    const std::size_t needed = EncodeUtf8(nullptr, 0, units, size, nullptr);
    // Tested before the casts to int below, which rely on the size being within this limit.
    if (needed > string_buffer::kMaxLength) {
        throw std::length_error("string too long");
    }
    YString result;
    if (needed != 0) {
        char* out = result.GetBuffer(static_cast<int>(needed));
        // The same units give the same total as the counting pass, so the buffer is filled
        // exactly.
        EncodeUtf8(out, needed, units, size, nullptr);
        result.ReleaseBuffer(static_cast<int>(needed));
    }
    return result;
}
