// Zmodem frames as they are received.
#include "terminal/session/transfer/zmodem_reader.h"

#include "platform/hex_digits.h"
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
// cancel length, or kNeedMore with `run` the ZDLE bytes read so far.
Escape ReadPastZdleRun(FrameCursor& cursor, int& run, std::uint8_t& byte) {
    for (;;) {
        if (run == kCancelRun) {
            if (cursor.AtEnd()) {
                return Escape::kNeedMore;
            }
            cursor.Skip();
            return Escape::kCancel;
        }
        if (!cursor.Next(byte)) {
            return Escape::kNeedMore;
        }
        if (byte != ZDLE) {
            return Escape::kByte;
        }
        ++run;
    }
}

// The next byte of a subpacket (its data or its check), decoded. `zdleRun` carries an
// escape that the previous bytes left open (the ZDLE bytes read of it, 0 when none): a
// ZDLE starts an escape, further ZDLE bytes up to the cancel run are skipped, "h" to "k"
// end the subpacket (kFrameEnd with that byte), "l" gives 0x7F, "m" 0xFF and anything
// else the byte XOR 0x40. kNeedMore when the bytes ended, all of them taken.
Escape NextSubpacketByte(FrameCursor& cursor, int& zdleRun, std::uint8_t& byte) {
    if (zdleRun == 0) {
        if (!cursor.Next(byte)) {
            return Escape::kNeedMore;
        }
        if (byte != ZDLE) {
            return Escape::kByte;
        }
        zdleRun = 1;
    }
    const Escape escape = ReadPastZdleRun(cursor, zdleRun, byte);
    if (escape == Escape::kNeedMore) {
        return escape;
    }
    zdleRun = 0;
    if (escape == Escape::kCancel) {
        return escape;
    }
    if (byte >= ZCRCE && byte <= ZCRCW) {
        return Escape::kFrameEnd;
    }
    byte = byte == ZRUB0 ? 0x7F : byte == ZRUB1 ? 0xFF : byte ^ 0x40;
    return Escape::kByte;
}

ReadResult ReadHexHeader(FrameCursor& cursor, std::size_t& at, Header& header) {
    std::uint8_t values[7];
    for (std::uint8_t& value : values) {
        std::uint8_t high = 0;
        std::uint8_t low = 0;
        if (!cursor.Next(high) || !cursor.Next(low)) {
            return ReadResult::kNeedMore;
        }
        if (platform::HexDigitValue(high) < 0 || platform::HexDigitValue(low) < 0) {
            at = cursor.Position();
            return ReadResult::kBadCheck;
        }
        value = static_cast<std::uint8_t>(platform::HexDigitValue(high) * 16 +
                                          platform::HexDigitValue(low));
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
        int zdleRun = 0;
        const Escape run = ReadPastZdleRun(cursor, zdleRun, byte);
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

void ZmodemReader::StartSubpacket() {
    data_.clear();
    zdleRun_ = 0;
    ended_ = false;
    end_ = 0;
    checkRead_ = 0;
    complete_ = false;
}

ReadResult ZmodemReader::EndSubpacket(ReadResult result) {
    complete_ = true;
    zdleRun_ = 0;
    return result;
}

ReadResult ZmodemReader::ReadSubpacket(std::span<const std::uint8_t> bytes, std::size_t& at,
                                       bool crc32) {
    if (complete_) {
        StartSubpacket();
    }
    FrameCursor cursor(bytes, at);
    std::uint8_t byte = 0;
    while (!ended_) {
        if (zdleRun_ == 0) {
            // Most of a subpacket is plain bytes: they go over a run at a time.
            const std::size_t runStart = cursor.Position();
            const std::span<const std::uint8_t> run = cursor.TakePlainRun();
            if (data_.size() + run.size() > kMaxSubpacketData) {
                at = runStart + (kMaxSubpacketData - data_.size()) + 1;
                return EndSubpacket(ReadResult::kTooLong);
            }
            data_.insert(data_.end(), run.begin(), run.end());
        }
        switch (NextSubpacketByte(cursor, zdleRun_, byte)) {
            case Escape::kNeedMore:
                at = cursor.Position();
                return ReadResult::kNeedMore;
            case Escape::kCancel:
                at = cursor.Position();
                return EndSubpacket(ReadResult::kRemoteCancel);
            case Escape::kFrameEnd:
                ended_ = true;
                end_ = byte;
                break;
            default:
                if (data_.size() == kMaxSubpacketData) {
                    at = cursor.Position();
                    return EndSubpacket(ReadResult::kTooLong);
                }
                data_.push_back(byte);
                break;
        }
    }
    const std::size_t checkSize = crc32 ? 4 : 2;
    while (checkRead_ < checkSize) {
        switch (NextSubpacketByte(cursor, zdleRun_, byte)) {
            case Escape::kNeedMore:
                at = cursor.Position();
                return ReadResult::kNeedMore;
            case Escape::kCancel:
                at = cursor.Position();
                return EndSubpacket(ReadResult::kRemoteCancel);
            case Escape::kFrameEnd:
                // In the check an escaped "h" to "k" is a byte like any other.
                byte ^= 0x40;
                break;
            default:
                break;
        }
        check_[checkRead_++] = byte;
    }
    at = cursor.Position();
    bool intact;
    if (crc32) {
        std::uint32_t crc = transfer_crc::Crc32Update(transfer_crc::kCrc32Start, data_);
        crc = transfer_crc::Crc32Final(transfer_crc::Crc32Byte(crc, end_));
        intact = crc == (static_cast<std::uint32_t>(check_[0]) |
                         (static_cast<std::uint32_t>(check_[1]) << 8) |
                         (static_cast<std::uint32_t>(check_[2]) << 16) |
                         (static_cast<std::uint32_t>(check_[3]) << 24));
    } else {
        std::uint16_t crc = transfer_crc::Crc16(data_);
        crc = transfer_crc::Crc16Byte(crc, end_);
        intact = crc == ((check_[0] << 8) | check_[1]);
    }
    return EndSubpacket(intact ? ReadResult::kFrame : ReadResult::kBadCheck);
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
