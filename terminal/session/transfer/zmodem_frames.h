// Zmodem frames as they are sent: the protocol's constants, headers (a type and four bytes
// ZP0..ZP3 that hold a 32-bit position, ZP0 its low byte, or the flags ZF3..ZF0) and the
// writer that escapes and checks them.
//
// - Hex header: "**", ZDLE, "B", then the type, ZP0..ZP3 and the CRC-16 as lowercase hex
//   digits, CR, LF and XON.
// - Binary header: "*", ZDLE, "A" (CRC-16, high byte first) or "C" (CRC-32, low byte
//   first), then the type, ZP0..ZP3 and the check, each byte escaped.
// - Data subpacket: the escaped data, ZDLE and the frame end (ZCRCE, ZCRCG, ZCRCQ or
//   ZCRCW), then the check over the data and the frame end, escaped.
// Escaped bytes are ZDLE and the byte XOR 0x40: always 0x10, 0x11, 0x13, 0x18, 0x90, 0x91
// and 0x93; 0x7F and 0xFF as ZDLE "l" and ZDLE "m" when DEL is encoded; every other
// control byte (below 0x20 and 0x80 to 0x9F) when the receiver asked for it (ESCCTL).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zmodem {

inline constexpr std::uint8_t ZPAD = '*';
inline constexpr std::uint8_t ZDLE = 0x18;
inline constexpr std::uint8_t ZBIN = 'A';
inline constexpr std::uint8_t ZHEX = 'B';
inline constexpr std::uint8_t ZBIN32 = 'C';
inline constexpr std::uint8_t XON = 0x11;
inline constexpr std::uint8_t XOFF = 0x13;

// Header types.
enum FrameType : std::uint8_t {
    ZRQINIT = 0,
    ZRINIT = 1,
    ZSINIT = 2,
    ZACK = 3,
    ZFILE = 4,
    ZSKIP = 5,
    ZNAK = 6,
    ZABORT = 7,
    ZFIN = 8,
    ZRPOS = 9,
    ZDATA = 10,
    ZEOF = 11,
    ZFERR = 12,
    ZCRC = 13,
    ZCHALLENGE = 14,
    ZCOMPL = 15,
    ZCAN = 16,
    ZFREECNT = 17,
    ZCOMMAND = 18,
};

// Frame ends of data subpackets.
inline constexpr std::uint8_t ZCRCE = 'h';  // end of frame, header follows
inline constexpr std::uint8_t ZCRCG = 'i';  // frame continues, no answer
inline constexpr std::uint8_t ZCRCQ = 'j';  // frame continues, ZACK expected
inline constexpr std::uint8_t ZCRCW = 'k';  // end of frame, ZACK expected
inline constexpr std::uint8_t ZRUB0 = 'l';  // escaped 0x7F
inline constexpr std::uint8_t ZRUB1 = 'm';  // escaped 0xFF

// ZRINIT flags (ZF0, which is ZP3).
inline constexpr std::uint8_t CANFDX = 0x01;
inline constexpr std::uint8_t CANOVIO = 0x02;
inline constexpr std::uint8_t CANFC32 = 0x20;
inline constexpr std::uint8_t ESCCTL = 0x40;
// ZFILE conversion options (ZF0).
inline constexpr std::uint8_t ZCNL = 2;
inline constexpr std::uint8_t ZCRESUM = 3;

// True for XON and XOFF with or without the high bit, which readers skip everywhere.
constexpr bool IsFlowControl(std::uint8_t byte) {
    return (byte & 0x7F) == XON || (byte & 0x7F) == XOFF;
}

struct Header {
    std::uint8_t type = 0;
    std::array<std::uint8_t, 4> bytes{};  // ZP0..ZP3

    // A header carrying a position.
    static Header At(std::uint8_t type, std::uint32_t position);
    // A header carrying flags: ZF0 is ZP3.
    static Header WithFlags(std::uint8_t type, std::uint8_t zf0, std::uint8_t zf1 = 0);
    std::uint32_t Position() const;
    std::uint8_t Zf0() const { return bytes[3]; }
};

// The cancel sequence: eight CAN, ten BS and a NUL.
std::string_view CancelSequence();

class ZmodemFrameWriter {
public:
    ZmodemFrameWriter() { SetEscapes(false, true); }

    // Which bytes are escaped (see the file comment).
    void SetEscapes(bool escapeControls, bool encodeDel);

    void AppendHexHeader(std::string& out, const Header& header) const;
    void AppendBinaryHeader(std::string& out, const Header& header, bool crc32) const;
    void AppendSubpacket(std::string& out, std::span<const std::uint8_t> data, std::uint8_t end,
                         bool crc32) const;
    // One data byte, escaped as needed.
    void AppendEscaped(std::string& out, std::uint8_t byte) const {
        const std::uint8_t escape = escapes_[byte];
        if (escape == 0) {
            out.push_back(static_cast<char>(byte));
        } else {
            out.push_back(static_cast<char>(ZDLE));
            out.push_back(static_cast<char>(escape));
        }
    }
    // The bytes a data byte takes on the wire (1 or 2).
    int EscapedLength(std::uint8_t byte) const { return escapes_[byte] == 0 ? 1 : 2; }
    // Appends the frame end and the check of a subpacket whose data went out with
    // AppendEscaped (crc is the running CRC of that data: CRC-16 from 0, CRC-32 from
    // kCrc32Start).
    void AppendSubpacketEnd(std::string& out, std::uint8_t end, std::uint32_t crc,
                            bool crc32) const;

private:
    // 0: the byte goes as it is; else the byte that follows ZDLE.
    std::array<std::uint8_t, 256> escapes_{};
};

}  // namespace zmodem
