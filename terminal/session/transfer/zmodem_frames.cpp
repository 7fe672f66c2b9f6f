// Zmodem frames as they are sent.
#include "terminal/session/transfer/zmodem_frames.h"

#include "platform/hex_digits.h"
#include "terminal/session/transfer/transfer_crc.h"
#include "terminal/session/transfer/xymodem_block.h"

namespace zmodem {

namespace {

// Builds outgoing Zmodem frames by appending them to a string the caller owns. Header packs a type
// with four bytes, either a position or flags, and the writer turns it into a hex or a binary
// header. Binary headers and subpackets go through one 256-entry escape table, which SetEscapes
// fills; hex headers bypass it. Each check is computed over the unescaped bytes and, in binary
// frames, escaped afterwards like them. A subpacket is written in one call, or byte by byte with a
// running CRC that AppendSubpacketEnd closes.
void AppendHex(std::string& out, std::uint8_t byte) {
    out.push_back(platform::LowerHexDigit(byte >> 4));
    out.push_back(platform::LowerHexDigit(byte));
}

}  // namespace

Header Header::At(std::uint8_t type, std::uint32_t position) {
    Header header;
    header.type = type;
    for (int i = 0; i < 4; ++i) {
        // Low byte first: position 0x00012345 becomes 45 23 01 00.
        header.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(position >> (8 * i));
    }
    return header;
}

Header Header::WithFlags(std::uint8_t type, std::uint8_t zf0, std::uint8_t zf1) {
    Header header;
    header.type = type;
    // Flags run the other way from a position: with zf0 = 3 and zf1 = 0, Position() would read
    // 0x03000000.
    header.bytes = {0, 0, zf1, zf0};
    return header;
}

std::uint32_t Header::Position() const {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::string_view CancelSequence() {
    return xymodem::CancelSequence();
}

void ZmodemFrameWriter::SetEscapes(bool escapeControls, bool encodeDel) {
    // Cleared first, so a later call can drop escapes that an earlier one set.
    escapes_.fill(0);
    if (escapeControls) {
        for (unsigned byte = 0; byte < 0x20; ++byte) {
            escapes_[byte] = static_cast<std::uint8_t>(byte ^ 0x40);
            escapes_[byte | 0x80] = static_cast<std::uint8_t>((byte | 0x80) ^ 0x40);
        }
    }
    // Needed whatever the options: 0x18 is ZDLE itself, and readers drop XON and XOFF. ZDLE as
    // data goes out as 0x18 0x58.
    for (const std::uint8_t byte : {0x10, 0x11, 0x13, 0x18, 0x90, 0x91, 0x93}) {
        escapes_[byte] = static_cast<std::uint8_t>(byte ^ 0x40);
    }
    if (encodeDel) {
        escapes_[0x7F] = ZRUB0;
        escapes_[0xFF] = ZRUB1;
    }
}

void ZmodemFrameWriter::AppendHexHeader(std::string& out, const Header& header) const {
    out.append("**");
    out.push_back(static_cast<char>(ZDLE));
    out.push_back(static_cast<char>(ZHEX));
    std::uint16_t crc = transfer_crc::Crc16Byte(0, header.type);
    AppendHex(out, header.type);
    for (const std::uint8_t byte : header.bytes) {
        crc = transfer_crc::Crc16Byte(crc, byte);
        AppendHex(out, byte);
    }
    AppendHex(out, static_cast<std::uint8_t>(crc >> 8));
    AppendHex(out, static_cast<std::uint8_t>(crc & 0xFF));
    out.push_back('\r');
    out.push_back('\n');
    out.push_back(static_cast<char>(XON));
}

void ZmodemFrameWriter::AppendBinaryHeader(std::string& out, const Header& header,
                                           bool crc32) const {
    out.push_back(static_cast<char>(ZPAD));
    out.push_back(static_cast<char>(ZDLE));
    out.push_back(static_cast<char>(crc32 ? ZBIN32 : ZBIN));
    // The CRC runs over these five raw bytes; the escapes added on the way out are not part of it.
    const std::uint8_t frame[5] = {header.type, header.bytes[0], header.bytes[1], header.bytes[2],
                                   header.bytes[3]};
    for (const std::uint8_t byte : frame) {
        AppendEscaped(out, byte);
    }
    if (crc32) {
        const std::uint32_t crc = transfer_crc::Crc32(frame);
        for (int i = 0; i < 4; ++i) {
            AppendEscaped(out, static_cast<std::uint8_t>(crc >> (8 * i)));
        }
    } else {
        const std::uint16_t crc = transfer_crc::Crc16(frame);
        AppendEscaped(out, static_cast<std::uint8_t>(crc >> 8));
        AppendEscaped(out, static_cast<std::uint8_t>(crc & 0xFF));
    }
}

void ZmodemFrameWriter::AppendSubpacket(std::string& out, std::span<const std::uint8_t> data,
                                        std::uint8_t end, bool crc32) const {
    // One 32-bit variable carries either kind of CRC; the 16-bit one is narrowed at each step.
    std::uint32_t crc = crc32 ? transfer_crc::kCrc32Start : 0;
    for (const std::uint8_t byte : data) {
        AppendEscaped(out, byte);
        crc = crc32 ? transfer_crc::Crc32Byte(crc, byte)
                    : transfer_crc::Crc16Byte(static_cast<std::uint16_t>(crc), byte);
    }
    AppendSubpacketEnd(out, end, crc, crc32);
}

void ZmodemFrameWriter::AppendSubpacketEnd(std::string& out, std::uint8_t end, std::uint32_t crc,
                                           bool crc32) const {
    // Both bytes go out unescaped: an escaped ZDLE would read as data and not as the frame end.
    out.push_back(static_cast<char>(ZDLE));
    out.push_back(static_cast<char>(end));
    if (crc32) {
        // The frame end counts in the check although it follows the data, so a damaged end is
        // noticed too.
        crc = transfer_crc::Crc32Final(transfer_crc::Crc32Byte(crc, end));
        for (int i = 0; i < 4; ++i) {
            AppendEscaped(out, static_cast<std::uint8_t>(crc >> (8 * i)));
        }
    } else {
        const std::uint16_t check = transfer_crc::Crc16Byte(static_cast<std::uint16_t>(crc), end);
        AppendEscaped(out, static_cast<std::uint8_t>(check >> 8));
        AppendEscaped(out, static_cast<std::uint8_t>(check & 0xFF));
    }
}

}  // namespace zmodem
