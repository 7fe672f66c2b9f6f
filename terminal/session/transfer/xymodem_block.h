// The blocks of Xmodem and Ymodem: a header byte (SOH for 128 data bytes, STX for 1024),
// the block number, its complement, the data, then the check: one checksum byte (the sum
// of the data modulo 256) or the CRC-16/XMODEM of the data, high byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace xymodem {

inline constexpr std::uint8_t SOH = 0x01;
inline constexpr std::uint8_t STX = 0x02;
inline constexpr std::uint8_t EOT = 0x04;
inline constexpr std::uint8_t ACK = 0x06;
inline constexpr std::uint8_t BS = 0x08;
inline constexpr std::uint8_t CR = 0x0D;
inline constexpr std::uint8_t NAK = 0x15;
inline constexpr std::uint8_t CAN = 0x18;
inline constexpr std::uint8_t SUB = 0x1A;
inline constexpr std::uint8_t WANT_CRC = 'C';

// The data bytes of a block of that header byte.
constexpr std::size_t DataSize(std::uint8_t header) {
    return header == STX ? 1024 : 128;
}
// The whole block on the wire.
constexpr std::size_t BlockSize(std::uint8_t header, bool crc) {
    return 3 + DataSize(header) + (crc ? 2 : 1);
}

// A block of `data` (DataSize bytes of the header's kind) numbered `number`.
std::string BuildBlock(std::uint8_t header, std::uint8_t number, std::span<const std::uint8_t> data,
                       bool crc);
// True when a whole block (BlockSize bytes) carries its own number's complement and a
// check that matches its data.
bool IsIntact(std::span<const std::uint8_t> block, bool crc);

// The cancel sequence both engines send: eight CAN, ten BS and a NUL.
std::string_view CancelSequence();

}  // namespace xymodem
