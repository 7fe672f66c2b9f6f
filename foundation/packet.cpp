// YPacket: construction, saved positions, lengths, the segment chain and comparison.
#include "foundation/packet.h"

#include <algorithm>
#include <limits>

#include "foundation/basic_buffer.h"

using platform::BYTE;
using platform::DWORD;

// Keeps a packet's bytes in a chain of counted buffers, with a read and a write position that are
// each a segment index and an offset. An index equal to the segment count, with offset 0, stands
// for the end of the chain. Saved states are copies of these positions and are taken back only if
// they still fit the chain. Totals are summed in 64 bits and capped at the largest DWORD.
YPacket::YPacket(DWORD firstSegmentSize, bool secure) : segments_(3, 2, 0), secure_(secure) {
    if (firstSegmentSize != 0) {
        segments_.Add(YUnknownPointer<IBuffer>(NewSegment(firstSegmentSize), true));
    }
}

IBuffer* YPacket::NewSegment(DWORD capacity) const {
    return new YBasicBuffer(capacity, secure_);
}

IPacketState* YPacket::SaveState() {
    return new YPacketState(position_);
}

bool YPacket::RestoreState(IPacketState* state) {
    const auto* saved = dynamic_cast<YPacketState*>(state);
    if (saved == nullptr) {
        return false;
    }
    const YPacketPosition& position = saved->GetPosition();
    const int count = segments_.GetSize();
    // A position is either inside a segment or at the start of the end of the chain.
    if (position.readSegment < 0 || position.readSegment > count ||
        (position.readSegment == count
             ? position.readOffset != 0
             : position.readOffset > Segment(position.readSegment)->GetLength())) {
        return false;
    }
    // The write offset is checked against the capacity, the read offset above against the length.
    // Both checks come before the assignment, so a refused state changes nothing.
    if (position.writeSegment < 0 || position.writeSegment > count ||
        (position.writeSegment == count
             ? position.writeOffset != 0
             : position.writeOffset > Segment(position.writeSegment)->GetCapacity())) {
        return false;
    }
    position_ = position;
    return true;
}

DWORD YPacket::GetLength() {
    std::uint64_t total = 0;
    for (int i = 0; i < segments_.GetSize(); ++i) {
        total += Segment(i)->GetLength();
    }
    return static_cast<DWORD>(std::min<std::uint64_t>(total, std::numeric_limits<DWORD>::max()));
}

DWORD YPacket::GetAvailable() {
    return static_cast<DWORD>(AvailableFrom(Cursor()));
}

DWORD YPacket::GetWritePosition() {
    std::uint64_t total = 0;
    // Earlier segments count by length, not capacity: with lengths 10 and 4 and the write side at
    // segment 1, offset 3, the result is 13.
    for (int i = 0; i < std::min(position_.writeSegment, segments_.GetSize()); ++i) {
        total += Segment(i)->GetLength();
    }
    if (position_.writeSegment < segments_.GetSize()) {
        total += position_.writeOffset;
    }
    return static_cast<DWORD>(std::min<std::uint64_t>(total, std::numeric_limits<DWORD>::max()));
}

void YPacket::SkipToEnd() {
    // One past the last segment, so a segment appended later is read from its start.
    position_.readSegment = segments_.GetSize();
    position_.readOffset = 0;
}

void YPacket::Rewind() {
    position_.readSegment = 0;
    position_.readOffset = 0;
}

void YPacket::SeekWriteToEnd() {
    // Searches backwards past empty segments. Lengths 8, 3, 0 with capacities of 8 give segment 1,
    // offset 3; lengths 8, 8, 0 give segment 2, offset 0.
    for (int i = segments_.GetSize() - 1; i >= 0; --i) {
        IBuffer* segment = Segment(i);
        if (segment->GetLength() != 0) {
            if (segment->GetLength() >= segment->GetCapacity()) {
                position_.writeSegment = i + 1;
                position_.writeOffset = 0;
            } else {
                position_.writeSegment = i;
                position_.writeOffset = segment->GetLength();
            }
            return;
        }
    }
    position_.writeSegment = 0;
    position_.writeOffset = 0;
}

void YPacket::SetWriteToRead() {
    position_.writeSegment = position_.readSegment;
    position_.writeOffset = position_.readOffset;
}

void YPacket::TruncateAtWrite() {
    const int count = segments_.GetSize();
    if (position_.writeSegment < count) {
        Segment(position_.writeSegment)->SetLength(position_.writeOffset);
    }
    // Later segments are emptied but stay in the chain, so their capacity can be written again.
    for (int i = position_.writeSegment + 1; i < count; ++i) {
        Segment(i)->SetLength(0);
    }
}

void YPacket::AppendSegment(IBuffer* buffer) {
    if (buffer != nullptr) {
        segments_.Add(YUnknownPointer<IBuffer>(buffer));
    }
}

// Gives up the first segment only after the read side has left it. Both indexes then drop by one
// to keep naming the same segments: read 2 and write 3 become 1 and 2.
IBuffer* YPacket::PopReadSegment() {
    if (position_.readSegment <= 0 || segments_.GetSize() == 0) {
        return nullptr;
    }
    IBuffer* first = Segment(0);
    first->AddRef();  // the chain's reference passes to the caller
    segments_.RemoveAt(0);
    --position_.readSegment;
    if (position_.writeSegment > 0) {
        --position_.writeSegment;
    } else {
        // The write side stood in the removed segment, so it moves to the start of the new first
        // one.
        position_.writeOffset = 0;
    }
    return first;
}

bool YPacket::Equals(IPacket* packet) {
    if (packet == nullptr) {
        return false;
    }
    if (packet == this) {
        return true;
    }
    const DWORD available = GetAvailable();
    if (packet->GetAvailable() != available) {
        return false;
    }
    // Reading the other packet moves its position, which is saved here and restored even after a
    // mismatch. This packet is read through a local cursor that is never committed.
    YUnknownPointer<IPacketState> otherState(packet->SaveState(), true);
    ReadCursor cursor = Cursor();
    bool same = true;
    // Going byte by byte lets chains split at different places compare equal, such as 2 + 1 bytes
    // against 1 + 2.
    for (DWORD i = 0; i < available && same; ++i) {
        BYTE mine = 0;
        BYTE theirs = 0;
        same = ReadOneByte(cursor, mine) && packet->ReadByte(theirs) && mine == theirs;
    }
    packet->RestoreState(otherState.Get());
    return same;
}
