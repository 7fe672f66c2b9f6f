// Fuzzes YPacket's reads over bytes that arrive from another process, split into segments.
//
// The input is a script: its first byte gives the number of segments, the next byte the
// length of a list of operations, then the operations, then the packet's bytes. Each read
// must either succeed or leave the read position and the read limit exactly as they were,
// and no read may touch memory outside the segments.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/basic_buffer.h"
#include "foundation/counted_object.h"
#include "foundation/packet.h"
#include "platform/fuzz/fuzz_support.h"

namespace {

using platform::BYTE;
using platform::DWORD;

using fuzz::Check;

// The read position, as far as it can be seen from outside: the bytes that remain and the
// next one.
struct Seen {
    DWORD available;
    int next;
    bool operator==(const Seen&) const = default;
};

Seen Look(YPacket& packet) {
    YUnknownPointer<IPacketState> state(packet.SaveState(), true);
    BYTE byte = 0;
    const int next = packet.ReadByte(byte) ? byte : -1;
    Check(packet.RestoreState(state.Get()));
    return {packet.GetAvailable(), next};
}

// Runs one operation; returns whether it read.
bool Run(YPacket& packet, BYTE op, BYTE argument) {
    const int form = op >> 4 & 7;
    const DWORD count = argument;
    switch (op & 0x0F) {
        case 0: {
            platform::ULONGLONG value;
            return packet.ReadUInt64(value);
        }
        case 1: {
            DWORD value;
            return packet.ReadUInt32(value);
        }
        case 2: {
            YUnicodeString text;
            return packet.ReadString(text, form, count);
        }
        case 3: {
            YString text;
            return packet.ReadNarrowString(text, form, count);
        }
        case 4: {
            BYTE room[64];
            YPacketBlock block{std::min<DWORD>(count, sizeof(room)), room};
            return packet.ReadBlock(block, form);
        }
        case 5: {
            YUnknownPointer<YBasicBuffer> buffer(new YBasicBuffer(0, false), true);
            return packet.ReadIntoBuffer(buffer.Get(), form, count);
        }
        case 6: {
            IPacket* raw = nullptr;
            if (!packet.ReadPacket(&raw, form, count)) {
                Check(raw == nullptr);
                return false;
            }
            YUnknownPointer<IPacket> part(raw, true);
            const DWORD available = part->GetAvailable();
            DWORD read = 0;
            for (BYTE byte = 0; part->ReadByte(byte); ++read) {
            }
            Check(read == available);
            return true;
        }
        case 7: {
            DWORD n = count;
            return packet.Skip(&n, form);
        }
        case 8:
            packet.SetReadLimit(argument == 0xFF ? 0xFFFFFFFF : argument);
            return false;
        case 9: {
            DWORD value;
            const Seen before = Look(packet);
            packet.PeekUInt32At(value, argument);
            Check(Look(packet) == before);
            return false;
        }
        case 10: {
            platform::VARIANT value;
            platform::VariantInit(&value);
            const bool done = packet.ReadString(&value);
            Check(platform::VariantClear(&value) == platform::S_OK);
            return done;
        }
        case 11: {
            YUnknownPointer<IBuffer> segment;
            DWORD offset = 0;
            return packet.ReadSegment(segment.ReleaseAndGetAddress(), &offset);
        }
        case 12:
            packet.Rewind();
            return false;
        default: {
            std::int16_t value;
            return packet.ReadInt16(value);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 1 << 16) {
        return 0;
    }
    const int segments = data[0] % 8 + 1;
    const std::size_t opBytes = std::min<std::size_t>(data[1], size - 2) & ~std::size_t{1};
    const std::uint8_t* ops = data + 2;
    const std::uint8_t* bytes = ops + opBytes;
    const std::size_t length = size - 2 - opBytes;

    YUnknownPointer<YPacket> packet(new YPacket(0, false), true);
    const std::size_t piece = length / static_cast<std::size_t>(segments) + 1;
    for (std::size_t start = 0; start < length; start += piece) {
        const std::size_t n = std::min(piece, length - start);
        YUnknownPointer<YBasicBuffer> buffer(
            new YBasicBuffer(bytes + start, static_cast<DWORD>(n), false), true);
        packet->AppendSegment(buffer.Get());
    }
    Check(packet->GetAvailable() == length);

    for (std::size_t i = 0; i + 1 < opBytes; i += 2) {
        const Seen before = Look(*packet.Get());
        if (!Run(*packet.Get(), ops[i], ops[i + 1])) {
            const BYTE op = ops[i] & 0x0F;
            if (op != 8 && op != 11 && op != 12) {
                Check(Look(*packet.Get()) == before);
            }
        } else {
            Check(packet->GetAvailable() <= before.available);
        }
    }
    return 0;
}
