// Xmodem and Ymodem blocks: building and checking.
#include "terminal/session/transfer/xymodem_block.h"

#include <numeric>

#include "terminal/session/transfer/transfer_crc.h"

namespace xymodem {

// Builds a block as header, number, complemented number, data and check, and tests a received one
// against the same layout. The header byte alone decides the expected data size, so `data` must
// have the size that belongs to `header`, or IsIntact refuses the result. Both ends must agree on
// `crc`, as nothing in the block records it.
std::string BuildBlock(std::uint8_t header, std::uint8_t number, std::span<const std::uint8_t> data,
                       bool crc) {
    std::string block;
    block.reserve(BlockSize(header, crc));
    block.push_back(static_cast<char>(header));
    block.push_back(static_cast<char>(number));
    block.push_back(static_cast<char>(~number));
    block.append(reinterpret_cast<const char*>(data.data()), data.size());
    if (crc) {
        const std::uint16_t check = transfer_crc::Crc16(data);
        block.push_back(static_cast<char>(check >> 8));
        block.push_back(static_cast<char>(check & 0xFF));
    } else {
        block.push_back(static_cast<char>(std::accumulate(data.begin(), data.end(), 0u) & 0xFF));
    }
    return block;
}

bool IsIntact(std::span<const std::uint8_t> block, bool crc) {
    // The order matters: block[0] is read only when there is one, and the number bytes only once
    // the size fits. Number 0x01 pairs with 0xFE, which XOR to 0xFF.
    if (block.empty() || block.size() != BlockSize(block[0], crc) ||
        static_cast<std::uint8_t>(block[1] ^ block[2]) != 0xFF) {
        return false;
    }
    const std::span<const std::uint8_t> data = block.subspan(3, DataSize(block[0]));
    if (crc) {
        // The CRC over the data and its own two bytes is 0.
        return transfer_crc::Crc16(block.subspan(3, data.size() + 2)) == 0;
    }
    return (std::accumulate(data.begin(), data.end(), 0u) & 0xFF) == block.back();
}

std::string_view CancelSequence() {
    static constexpr char kCancel[] =
        "\x18\x18\x18\x18\x18\x18\x18\x18\x08\x08\x08\x08\x08\x08\x08\x08\x08\x08";
    return std::string_view(kCancel, sizeof kCancel);  // the NUL included
}

}  // namespace xymodem
