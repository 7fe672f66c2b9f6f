// The check values of the file transfers: CRC-16/XMODEM (polynomial 0x1021, start 0, sent
// high byte first), which Xmodem, Ymodem and Zmodem's 16-bit frames use, and the standard
// CRC-32 (reflected polynomial 0xEDB88320, start and final complement, sent low byte
// first), which Zmodem's 32-bit frames use. Both are table-driven and built at compile
// time: one lookup per byte for a single byte, and eight bytes at a time over a run (each
// byte's table tells what it does to the check when so many bytes follow it), which
// breaks the chain of lookups that makes the byte loop slow.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace transfer_crc {

// kCrc16Tables[k][i]: the CRC-16 of byte i followed by k zero bytes.
inline constexpr std::array<std::array<std::uint16_t, 256>, 8> kCrc16Tables = [] {
    std::array<std::array<std::uint16_t, 256>, 8> tables{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1;
        }
        tables[0][i] = static_cast<std::uint16_t>(crc);
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (unsigned i = 0; i < 256; ++i) {
            const unsigned before = tables[k - 1][i];
            tables[k][i] = static_cast<std::uint16_t>((before << 8) ^ tables[0][before >> 8]);
        }
    }
    return tables;
}();

// kCrc32Tables[k][i]: the (reflected) CRC-32 register of byte i followed by k zero bytes.
inline constexpr std::array<std::array<std::uint32_t, 256>, 8> kCrc32Tables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
        tables[0][i] = crc;
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint32_t before = tables[k - 1][i];
            tables[k][i] = (before >> 8) ^ tables[0][before & 0xFF];
        }
    }
    return tables;
}();

// CRC-16/XMODEM: start with 0 and feed every byte; the result is the check.
constexpr std::uint16_t Crc16Byte(std::uint16_t crc, std::uint8_t byte) {
    return static_cast<std::uint16_t>((crc << 8) ^ kCrc16Tables[0][((crc >> 8) ^ byte) & 0xFF]);
}
constexpr std::uint16_t Crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0) {
    const auto& t = kCrc16Tables;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        const std::uint8_t* b = bytes.data() + at;
        crc = static_cast<std::uint16_t>(t[7][(crc >> 8) ^ b[0]] ^ t[6][(crc & 0xFF) ^ b[1]] ^
                                         t[5][b[2]] ^ t[4][b[3]] ^ t[3][b[4]] ^ t[2][b[5]] ^
                                         t[1][b[6]] ^ t[0][b[7]]);
    }
    for (; at < bytes.size(); ++at) {
        crc = Crc16Byte(crc, bytes[at]);
    }
    return crc;
}

// CRC-32: start with kCrc32Start, feed every byte (Crc32Byte, Crc32Update), and complement
// the result (Crc32Final) for the check.
inline constexpr std::uint32_t kCrc32Start = 0xFFFFFFFFu;
constexpr std::uint32_t Crc32Byte(std::uint32_t crc, std::uint8_t byte) {
    return kCrc32Tables[0][(crc ^ byte) & 0xFF] ^ (crc >> 8);
}
constexpr std::uint32_t Crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    const auto& t = kCrc32Tables;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        const std::uint8_t* b = bytes.data() + at;
        crc = t[7][(crc ^ b[0]) & 0xFF] ^ t[6][((crc >> 8) ^ b[1]) & 0xFF] ^
              t[5][((crc >> 16) ^ b[2]) & 0xFF] ^ t[4][((crc >> 24) ^ b[3]) & 0xFF] ^ t[3][b[4]] ^
              t[2][b[5]] ^ t[1][b[6]] ^ t[0][b[7]];
    }
    for (; at < bytes.size(); ++at) {
        crc = Crc32Byte(crc, bytes[at]);
    }
    return crc;
}
constexpr std::uint32_t Crc32Final(std::uint32_t crc) {
    return ~crc;
}
constexpr std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    return Crc32Final(Crc32Update(kCrc32Start, bytes));
}

}  // namespace transfer_crc
