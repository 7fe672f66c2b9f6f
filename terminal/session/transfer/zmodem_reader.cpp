// Zmodem frames as they are received.
#include "terminal/session/transfer/zmodem_reader.h"

#include <cstring>

#include "terminal/session/transfer/transfer_crc.h"
#include "terminal/session/transfer/xymodem_block.h"

namespace zmodem {

namespace {

// How many ZDLE (CAN) bytes in a row, with one more byte, are the remote's cancel.
constexpr int kCancelRun = 4;

// Reads the received bytes from a position, skipping XON and XOFF.
class FrameCursor {
public:
    FrameCursor(std::span<const std::uint8_t> bytes, std::size_t at) : bytes_(bytes), at_(at) {}

    // The next byte that is not flow control; false when the bytes ended.
    bool Next(std::uint8_t& byte) {
        while (at_ < bytes_.size()) {
            byte = bytes_[at_++];
            if (!IsFlowControl(byte)) {
                return true;
            }
        }
        return false;
    }
    // Takes the next byte when it is `byte`.
    bool Take(std::uint8_t byte) {
        if (at_ < bytes_.size() && bytes_[at_] == byte) {
            ++at_;
            return true;
        }
        return false;
    }
    // The bytes from the cursor up to the next ZDLE or flow-control byte (or the end),
    // which a subpacket holds as they are; the cursor moves past them.
    std::span<const std::uint8_t> TakePlainRun() {
        const std::size_t start = at_;
        while (at_ < bytes_.size() && bytes_[at_] != ZDLE && !IsFlowControl(bytes_[at_])) {
            ++at_;
        }
        return bytes_.subspan(start, at_ - start);
    }
    bool AtEnd() const { return at_ >= bytes_.size(); }
    std::size_t Position() const { return at_; }
    void Skip() { ++at_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_;
};

enum class Escape { kByte, kFrameEnd, kNeedMore, kCancel, kIllegal };

// The byte after a ZDLE in a binary header.
Escape DecodeHeaderEscape(std::uint8_t after, std::uint8_t& byte) {
    const std::uint8_t group = after & 0x60;
    if (group == 0x00 || group == 0x40) {
        byte = after ^ 0x40;
    } else if (after == ZRUB0) {
        byte = 0x7F;
    } else if (after == ZRUB1) {
        byte = 0xFF;
    } else {
        return Escape::kIllegal;
    }
    return Escape::kByte;
}

// Reads past a run of ZDLE bytes, `run` of which were read already: kByte with the byte
// after the run, kCancel (the cursor past the byte after it) when the run reached the
// cancel length, or kNeedMore.
Escape ReadPastZdleRun(FrameCursor& cursor, int run, std::uint8_t& byte) {
    for (;;) {
        if (!cursor.Next(byte)) {
            return Escape::kNeedMore;
        }
        if (byte != ZDLE) {
            return Escape::kByte;
        }
        if (++run == kCancelRun) {
            if (cursor.AtEnd()) {
                return Escape::kNeedMore;
            }
            cursor.Skip();
            return Escape::kCancel;
        }
    }
}

// A ZDLE was read in a subpacket: the escape that follows it (further ZDLE bytes up to
// the cancel run skipped).
Escape ReadDataEscape(FrameCursor& cursor, std::uint8_t& byte) {
    const Escape escape = ReadPastZdleRun(cursor, 1, byte);
    if (escape != Escape::kByte) {
        return escape;
    }
    if (byte >= ZCRCE && byte <= ZCRCW) {
        return Escape::kFrameEnd;
    }
    byte = byte == ZRUB0 ? 0x7F : byte == ZRUB1 ? 0xFF : byte ^ 0x40;
    return Escape::kByte;
}

// False when the bytes cannot hold a subpacket's end yet: no ZDLE in them is followed by
// a frame end or another ZDLE (a cancel run), and they are too short for a subpacket
// that is too long.
bool MayHoldSubpacketEnd(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > 2 * kMaxSubpacketData + 16) {
        return true;
    }
    const std::uint8_t* const last = bytes.data() + bytes.size();
    for (const std::uint8_t* at = bytes.data(); at < last; ++at) {
        at = static_cast<const std::uint8_t*>(std::memchr(at, ZDLE, last - at));
        if (at == nullptr) {
            return false;
        }
        const std::uint8_t* next = at + 1;
        while (next < last && IsFlowControl(*next)) {
            ++next;
        }
        if (next < last && (*next == ZDLE || (*next >= ZCRCE && *next <= ZCRCW))) {
            return true;
        }
    }
    return false;
}

int HexValue(std::uint8_t digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

ReadResult ReadHexHeader(FrameCursor& cursor, std::size_t& at, Header& header) {
    std::uint8_t values[7];
    for (std::uint8_t& value : values) {
        std::uint8_t high = 0;
        std::uint8_t low = 0;
        if (!cursor.Next(high) || !cursor.Next(low)) {
            return ReadResult::kNeedMore;
        }
        if (HexValue(high) < 0 || HexValue(low) < 0) {
            at = cursor.Position();
            return ReadResult::kBadCheck;
        }
        value = static_cast<std::uint8_t>(HexValue(high) * 16 + HexValue(low));
    }
    // The CR and LF may carry the high bit (lrzsz sends CR, 0x8A, XON).
    if (cursor.Take('\r') || cursor.Take('\r' | 0x80)) {
        if (!cursor.Take('\n')) {
            cursor.Take('\n' | 0x80);
        }
    }
    at = cursor.Position();
    header.type = values[0];
    std::copy(values + 1, values + 5, header.bytes.begin());
    const std::uint16_t crc = transfer_crc::Crc16(std::span<const std::uint8_t>(values, 5));
    return crc == ((values[5] << 8) | values[6]) ? ReadResult::kFrame : ReadResult::kBadCheck;
}

ReadResult ReadBinaryHeader(FrameCursor& cursor, std::size_t& at, Header& header, bool crc32) {
    std::uint8_t frame[9];
    const std::size_t count = crc32 ? 9 : 7;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t byte = 0;
        if (!cursor.Next(byte)) {
            return ReadResult::kNeedMore;
        }
        if (byte == ZDLE) {
            std::uint8_t after = 0;
            if (!cursor.Next(after)) {
                return ReadResult::kNeedMore;
            }
            if (DecodeHeaderEscape(after, byte) == Escape::kIllegal) {
                at = cursor.Position();
                return ReadResult::kIllegalEscape;
            }
        }
        frame[i] = byte;
    }
    at = cursor.Position();
    header.type = frame[0];
    std::copy(frame + 1, frame + 5, header.bytes.begin());
    bool intact;
    if (crc32) {
        const std::uint32_t crc = transfer_crc::Crc32(std::span<const std::uint8_t>(frame, 5));
        const std::uint32_t received = static_cast<std::uint32_t>(frame[5]) |
                                       (static_cast<std::uint32_t>(frame[6]) << 8) |
                                       (static_cast<std::uint32_t>(frame[7]) << 16) |
                                       (static_cast<std::uint32_t>(frame[8]) << 24);
        intact = crc == received;
    } else {
        intact = transfer_crc::Crc16(std::span<const std::uint8_t>(frame, 7)) == 0;
    }
    return intact ? ReadResult::kFrame : ReadResult::kBadCheck;
}

}  // namespace

ReadResult ZmodemReader::ReadHeader(std::span<const std::uint8_t> bytes, std::size_t& at,
                                    Header& header, bool& crc32, bool watchFallback) const {
    std::size_t position = at;
    for (;;) {
        while (position < bytes.size() && bytes[position] != ZDLE) {
            const std::uint8_t byte = bytes[position++];
            if (watchFallback && (byte == xymodem::WANT_CRC || byte == xymodem::NAK)) {
                at = position;
                return ReadResult::kFallback;
            }
        }
        at = position;
        if (position == bytes.size()) {
            return ReadResult::kNeedMore;
        }
        FrameCursor cursor(bytes, position);
        std::uint8_t byte = 0;
        const Escape run = ReadPastZdleRun(cursor, 0, byte);
        if (run == Escape::kNeedMore) {
            return ReadResult::kNeedMore;
        }
        if (run == Escape::kCancel) {
            at = cursor.Position();
            return ReadResult::kRemoteCancel;
        }
        switch (byte) {
            case ZBIN:
            case ZBIN32:
                crc32 = byte == ZBIN32;
                return ReadBinaryHeader(cursor, at, header, crc32);
            case ZHEX:
                crc32 = false;
                return ReadHexHeader(cursor, at, header);
            default:
                // Not a header: the search goes on behind it.
                position = cursor.Position();
                break;
        }
    }
}

ReadResult ZmodemReader::ReadSubpacket(std::span<const std::uint8_t> bytes, std::size_t& at,
                                       bool crc32, std::vector<std::uint8_t>& data,
                                       std::uint8_t& end) const {
    data.clear();
    if (!MayHoldSubpacketEnd(bytes.subspan(at))) {
        // A subpacket arriving in small reads is decoded once, when its end is there.
        return ReadResult::kNeedMore;
    }
    FrameCursor cursor(bytes, at);
    std::uint8_t byte = 0;
    for (;;) {
        // Most of a subpacket is plain bytes: they go over a run at a time.
        const std::size_t runStart = cursor.Position();
        const std::span<const std::uint8_t> run = cursor.TakePlainRun();
        if (data.size() + run.size() > kMaxSubpacketData) {
            at = runStart + (kMaxSubpacketData - data.size()) + 1;
            return ReadResult::kTooLong;
        }
        data.insert(data.end(), run.begin(), run.end());
        if (!cursor.Next(byte)) {
            return ReadResult::kNeedMore;
        }
        if (byte == ZDLE) {
            const Escape escape = ReadDataEscape(cursor, byte);
            if (escape == Escape::kNeedMore) {
                return ReadResult::kNeedMore;
            }
            if (escape == Escape::kCancel) {
                at = cursor.Position();
                return ReadResult::kRemoteCancel;
            }
            if (escape == Escape::kFrameEnd) {
                end = byte;
                break;
            }
        }
        if (data.size() == kMaxSubpacketData) {
            at = cursor.Position();
            return ReadResult::kTooLong;
        }
        data.push_back(byte);
    }
    std::uint8_t check[4];
    const std::size_t checkSize = crc32 ? 4 : 2;
    for (std::size_t i = 0; i < checkSize; ++i) {
        if (!cursor.Next(check[i])) {
            return ReadResult::kNeedMore;
        }
        if (check[i] == ZDLE) {
            const Escape escape = ReadDataEscape(cursor, check[i]);
            if (escape == Escape::kNeedMore) {
                return ReadResult::kNeedMore;
            }
            if (escape == Escape::kCancel) {
                at = cursor.Position();
                return ReadResult::kRemoteCancel;
            }
            if (escape == Escape::kFrameEnd) {
                check[i] ^= 0x40;
            }
        }
    }
    at = cursor.Position();
    bool intact;
    if (crc32) {
        std::uint32_t crc = transfer_crc::Crc32Update(transfer_crc::kCrc32Start, data);
        crc = transfer_crc::Crc32Final(transfer_crc::Crc32Byte(crc, end));
        intact = crc == (static_cast<std::uint32_t>(check[0]) |
                         (static_cast<std::uint32_t>(check[1]) << 8) |
                         (static_cast<std::uint32_t>(check[2]) << 16) |
                         (static_cast<std::uint32_t>(check[3]) << 24));
    } else {
        std::uint16_t crc = transfer_crc::Crc16(data);
        crc = transfer_crc::Crc16Byte(crc, end);
        intact = crc == ((check[0] << 8) | check[1]);
    }
    return intact ? ReadResult::kFrame : ReadResult::kBadCheck;
}

bool ZmodemReader::SkipHoldsCancel(std::span<const std::uint8_t> bytes, std::size_t& at) {
    int run = 0;
    for (; at < bytes.size(); ++at) {
        if (run == kCancelRun) {
            at = bytes.size();
            return true;
        }
        run = bytes[at] == ZDLE ? run + 1 : IsFlowControl(bytes[at]) ? run : 0;
    }
    return false;
}

}  // namespace zmodem
