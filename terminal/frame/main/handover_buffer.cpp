// Packing and reading the hand-over strings and the tab titles.
#include "terminal/frame/main/handover_buffer.h"

#include <cstring>

#include "foundation/basic_buffer.h"
#include "foundation/memory_mapped_buffer.h"
#include "foundation/packet.h"

namespace {

// Turns lists of strings into byte blocks for shared memory and back. The hand-over strings go
// through a YPacket, which does the length prefixes and the encoding both ways, while the tab
// titles are laid out by hand with big-endian counts from this helper. Pack and unpack must keep
// the same field order and prefix size, because the two ends may be different processes.
void AppendBigEndian32(std::vector<platform::BYTE>& bytes, platform::DWORD value) {
    // The highest byte goes first: 0x00000102 is appended as 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<platform::BYTE>(value >> shift));
    }
}

}  // namespace

std::vector<platform::BYTE> PackHandoverStrings(const std::vector<std::u16string>& strings) {
    YUnknownPointer<YPacket> packet;
    packet.Attach(new YPacket());
    for (const std::u16string& text : strings) {
        packet->WriteString(text.data(), static_cast<int>(text.size()), kPacketLength32);
    }
    std::vector<platform::BYTE> bytes(packet->GetAvailable());
    YPacketBlock block{static_cast<platform::DWORD>(bytes.size()), bytes.data()};
    // With no strings there is nothing to read and the result is empty. A failed read also gives
    // an empty block rather than a partly filled one.
    if (!bytes.empty() && !packet->ReadBlock(block, kPacketLengthKnown)) {
        bytes.clear();
    }
    return bytes;
}

std::optional<std::vector<std::u16string>> UnpackHandoverStrings(const platform::BYTE* data,
                                                                 platform::DWORD length,
                                                                 platform::DWORD count) {
    YUnknownPointer<YPacket> packet;
    packet.Attach(new YPacket());
    if (length > 0) {
        packet->WriteBytes(data, length, kPacketLengthKnown);
    }
    std::vector<std::u16string> strings;
    // Nothing is reserved for the count, which comes from the sender: a count that is too large
    // ends at the first string that cannot be read. Bytes left after the last string are ignored.
    for (platform::DWORD i = 0; i < count; ++i) {
        YUnicodeString text;
        if (!packet->ReadString(text, kPacketLength32)) {
            return std::nullopt;
        }
        strings.emplace_back(text, static_cast<std::size_t>(text.GetLength()));
    }
    return strings;
}

std::optional<std::vector<std::u16string>> ReadHandoverStrings(platform::DWORD length,
                                                               platform::DWORD count) {
    // An empty list is a success and differs from nullopt, which means that the strings could not
    // be read.
    if (count == 0) {
        return std::vector<std::u16string>();
    }
    YUnknownPointer<YMemoryMappedBuffer> mapping;
    mapping.Attach(new YMemoryMappedBuffer(kHandoverBufferName, length, false));
    if (mapping->GetData() == nullptr) {
        return std::nullopt;
    }
    return UnpackHandoverStrings(mapping->GetData(), length, count);
}

std::vector<platform::BYTE> PackTabTitles(const std::vector<std::u16string>& titles) {
    std::vector<platform::BYTE> body;
    for (const std::u16string& title : titles) {
        AppendBigEndian32(body, static_cast<platform::DWORD>(title.size() * 2));
        for (const char16_t unit : title) {
            body.push_back(static_cast<platform::BYTE>(unit & 0xFF));
            body.push_back(static_cast<platform::BYTE>(unit >> 8));
        }
    }
    // The body is built first because its size goes in front of it. The single title "ab" gives a
    // body of 4 + 4 = 8 bytes and a block of 12. No titles still give the 4 bytes of a zero count,
    // so a needed size is never 0.
    std::vector<platform::BYTE> bytes;
    AppendBigEndian32(bytes, static_cast<platform::DWORD>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

platform::DWORD WriteTabTitles(const std::vector<std::u16string>& titles, platform::DWORD size) {
    const std::vector<platform::BYTE> bytes = PackTabTitles(titles);
    const auto needed = static_cast<platform::DWORD>(bytes.size());
    if (size == 0) {
        return needed;
    }
    // A mapping that is too small gets nothing at all, not a cut list. Past this check the copy
    // below fits in the size mapped.
    if (size < needed) {
        return 0;
    }
    YUnknownPointer<YMemoryMappedBuffer> mapping;
    mapping.Attach(new YMemoryMappedBuffer(kTabTitlesBufferName, size, false));
    if (mapping->GetData() == nullptr) {
        return 0;
    }
    std::memcpy(mapping->GetData(), bytes.data(), bytes.size());
    return needed;
}
