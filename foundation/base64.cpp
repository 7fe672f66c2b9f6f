// The Base64 coder: three bytes to four characters of the standard alphabet and back.
#include "foundation/base64.h"

#include <array>
#include <climits>
#include <cstdint>

namespace {

// Encode sizes the output string and hands the work to EncodeFinal, which runs EncodeBlocks for
// the whole groups and then writes the padded remainder itself. Decode stands apart and reads a
// reverse table derived once from kAlphabet, so both directions follow the same 64 characters. The
// methods share no other state: progress lives in the caller's source pointer and length, and a
// destination size goes in as room and comes back as the count written, so it has to be set again
// before the next call.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
constexpr std::int8_t kNotInAlphabet = -1;

// The value of each byte in the alphabet, kNotInAlphabet for every other byte. '=' is 0.
const std::array<std::int8_t, 256>& DecodeTable() {
    // The initialiser runs on the first call only, and the language makes that safe when several
    // threads arrive together; later calls just return the finished table.
    static const std::array<std::int8_t, 256> table = [] {
        std::array<std::int8_t, 256> values;
        values.fill(kNotInAlphabet);
        for (int i = 0; i < 64; ++i) {
            values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
        }
        // With the value 0, '=' passes Decode's alphabet test and adds six zero bits to its group.
        // 'A' is 0 as well, so Decode tells the two apart by the character, not by the value.
        values[static_cast<unsigned char>(kPad)] = 0;
        return values;
    }();
    return table;
}

}  // namespace

YBase64::YBase64() {
    DecodeTable();
}

void YBase64::EncodeBlocks(char* destination, platform::DWORD& destinationSize,
                           const platform::BYTE*& source, platform::DWORD& sourceLength) {
    platform::DWORD written = 0;
    // Each round adds four characters only when four are free, so written never passes
    // destinationSize and the unsigned subtraction cannot wrap.
    while (sourceLength >= 3 && destinationSize - written >= 4) {
        const std::uint32_t group = (std::uint32_t{source[0]} << 16) |
                                    (std::uint32_t{source[1]} << 8) | std::uint32_t{source[2]};
        for (int k = 0; k < 4; ++k) {
            // The shifts are 18, 12, 6 and 0. The bytes 4D 61 6E form the group 0x4D616E, whose
            // six-bit parts 19, 22, 5 and 46 give "TWFu".
            destination[written++] = kAlphabet[(group >> (18 - 6 * k)) & 0x3F];
        }
        source += 3;
        sourceLength -= 3;
    }
    destinationSize = written;
}

bool YBase64::EncodeFinal(char* destination, platform::DWORD& destinationSize,
                          const platform::BYTE*& source, platform::DWORD& sourceLength) {
    // EncodeBlocks overwrites destinationSize with the characters written, so the original room is
    // kept here for the check before the padded group.
    const platform::DWORD room = destinationSize;
    EncodeBlocks(destination, destinationSize, source, sourceLength);
    // Three or more bytes left mean that EncodeBlocks stopped for lack of room, not for lack of
    // input.
    if (sourceLength > 2) {
        return false;
    }
    if (sourceLength == 0) {
        return true;
    }
    if (room - destinationSize < 4) {
        return false;
    }
    char* out = destination + destinationSize;
    // Absent bytes count as zero bits. The single byte 4D gives 0x4D0000, so the parts 19 and 16
    // become "TQ" and two pads follow.
    const std::uint32_t group =
        (std::uint32_t{source[0]} << 16) | (sourceLength == 2 ? std::uint32_t{source[1]} << 8 : 0);
    out[0] = kAlphabet[(group >> 18) & 0x3F];
    out[1] = kAlphabet[(group >> 12) & 0x3F];
    out[2] = sourceLength == 2 ? kAlphabet[(group >> 6) & 0x3F] : kPad;
    out[3] = kPad;
    destinationSize += 4;
    source += sourceLength;
    sourceLength = 0;
    return true;
}

bool YBase64::Encode(YString& out, const platform::BYTE*& source, platform::DWORD& sourceLength) {
    // Rounds up to whole groups, so 4 bytes need (4 + 2) / 3 * 4 = 8 characters. In 64 bits
    // neither the addition nor the multiplication can wrap for a 32-bit length.
    const std::uint64_t characters = (std::uint64_t{sourceLength} + 2) / 3 * 4;
    if (characters > INT_MAX) {
        return false;
    }
    out.Empty();
    if (characters == 0) {
        return true;
    }
    char* buffer = out.GetBuffer(static_cast<int>(characters));
    platform::DWORD written = static_cast<platform::DWORD>(characters);
    const bool done = EncodeFinal(buffer, written, source, sourceLength);
    out.ReleaseBuffer(static_cast<int>(written));
    return done;
}

bool YBase64::Decode(platform::BYTE* destination, platform::DWORD& destinationSize,
                     const char*& source, platform::DWORD& sourceLength) {
    const std::array<std::int8_t, 256>& table = DecodeTable();
    platform::DWORD written = 0;
    bool allStored = true;
    // The loop also ends with a true result when the destination is exactly full, so true alone
    // does not mean that the whole source was consumed; sourceLength tells.
    while (sourceLength >= 4 && written < destinationSize) {
        // Collect four characters of the alphabet (or '='), skipping every other byte.
        std::uint32_t group = 0;
        char characters[4];
        int found = 0;
        // Counted apart from the source, so that a group which turns out incomplete or too large
        // leaves the caller's pointer where the group began.
        platform::DWORD used = 0;
        while (found < 4 && used < sourceLength) {
            const char c = source[used++];
            const std::int8_t value = table[static_cast<unsigned char>(c)];
            if (value != kNotInAlphabet) {
                group = (group << 6) | static_cast<std::uint32_t>(value);
                characters[found++] = c;
            }
        }
        if (found < 4) {
            break;  // an incomplete group stays in the source
        }
        // A pad in third place leaves one byte and a pad in fourth place two: "TQ==" gives 1,
        // "TWE=" gives 2 and "TWFu" gives 3.
        const platform::DWORD count = characters[2] == kPad ? 1 : characters[3] == kPad ? 2 : 3;
        if (count > destinationSize - written) {
            // Decoding on past this group could store a later, shorter group in its place;
            // the group stays in the source for a caller with more room.
            allStored = false;
            break;
        }
        source += used;
        sourceLength -= used;
        const platform::BYTE bytes[3] = {static_cast<platform::BYTE>(group >> 16),
                                         static_cast<platform::BYTE>(group >> 8),
                                         static_cast<platform::BYTE>(group)};
        for (platform::DWORD k = 0; k < count; ++k) {
            destination[written++] = bytes[k];
        }
    }
    destinationSize = written;
    return allStored;
}
