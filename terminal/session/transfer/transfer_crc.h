// The check values of the file transfers: CRC-16/XMODEM (polynomial 0x1021, start 0, sent
// high byte first), which Xmodem, Ymodem and Zmodem's 16-bit frames use, and the standard
// CRC-32 (reflected polynomial 0xEDB88320, start and final complement, sent low byte
// first), which Zmodem's 32-bit frames use. Both are table-driven, one lookup per byte;
// the tables are built at compile time.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace transfer_crc {

inline constexpr std::array<std::uint16_t, 256> kCrc16Table = [] {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1;
        }
        table[i] = static_cast<std::uint16_t>(crc);
    }
    return table;
}();

inline constexpr std::array<std::uint32_t, 256> kCrc32Table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
        table[i] = crc;
    }
    return table;
}();

// CRC-16/XMODEM: start with 0 and feed every byte; the result is the check.
constexpr std::uint16_t Crc16Byte(std::uint16_t crc, std::uint8_t byte) {
    return static_cast<std::uint16_t>((crc << 8) ^ kCrc16Table[((crc >> 8) ^ byte) & 0xFF]);
}
constexpr std::uint16_t Crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0) {
    for (const std::uint8_t byte : bytes) {
        crc = Crc16Byte(crc, byte);
    }
    return crc;
}

// CRC-32: start with kCrc32Start, feed every byte, and complement the result
// (Crc32Final) for the check.
inline constexpr std::uint32_t kCrc32Start = 0xFFFFFFFFu;
constexpr std::uint32_t Crc32Byte(std::uint32_t crc, std::uint8_t byte) {
    return kCrc32Table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}
constexpr std::uint32_t Crc32Final(std::uint32_t crc) {
    return ~crc;
}
constexpr std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = kCrc32Start;
    for (const std::uint8_t byte : bytes) {
        crc = Crc32Byte(crc, byte);
    }
    return Crc32Final(crc);
}

}  // namespace transfer_crc
