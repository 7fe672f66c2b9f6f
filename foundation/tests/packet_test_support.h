// Helpers for the packet tests: the bytes a packet holds and a packet made of given
// segments.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "foundation/basic_buffer.h"
#include "foundation/counted_object.h"
#include "foundation/packet.h"

namespace packet_test {

using Bytes = std::vector<unsigned char>;

// The bytes from the read position to the end (up to the read limit); the position stays.
inline Bytes Remaining(IPacket* packet) {
    YUnknownPointer<IPacketState> state(packet->SaveState(), true);
    Bytes bytes;
    platform::BYTE byte = 0;
    while (packet->ReadByte(byte)) {
        bytes.push_back(byte);
    }
    packet->RestoreState(state.Get());
    return bytes;
}

// Every byte of the packet from its start.
inline Bytes AllBytes(IPacket* packet) {
    YUnknownPointer<IPacketState> state(packet->SaveState(), true);
    packet->Rewind();
    packet->SetReadLimit(0xFFFFFFFF);
    Bytes bytes = Remaining(packet);
    packet->RestoreState(state.Get());
    return bytes;
}

// A packet whose segments hold exactly the given pieces.
inline YUnknownPointer<YPacket> PacketOf(std::initializer_list<std::string_view> pieces) {
    YUnknownPointer<YPacket> packet(new YPacket(0, false), true);
    for (std::string_view piece : pieces) {
        YUnknownPointer<YBasicBuffer> buffer(
            new YBasicBuffer(piece.data(), static_cast<platform::DWORD>(piece.size()), false),
            true);
        packet->AppendSegment(buffer.Get());
    }
    return packet;
}

// The capacity and length of each segment, read through ReadSegment.
struct SegmentShape {
    platform::DWORD capacity;
    platform::DWORD length;
    bool operator==(const SegmentShape&) const = default;
};

inline std::vector<SegmentShape> Shapes(IPacket* packet) {
    YUnknownPointer<IPacketState> state(packet->SaveState(), true);
    packet->Rewind();
    std::vector<SegmentShape> shapes;
    IBuffer* segment = nullptr;
    while (packet->ReadSegment(&segment, nullptr)) {
        shapes.push_back({segment->GetCapacity(), segment->GetLength()});
        segment->Release();
    }
    packet->RestoreState(state.Get());
    return shapes;
}

}  // namespace packet_test
