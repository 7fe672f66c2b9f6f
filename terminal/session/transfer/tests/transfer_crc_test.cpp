// The transfers' check values against published check values and zlib's CRC-32, and runs
// of bytes against the same bytes fed one by one.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "terminal/session/transfer/transfer_crc.h"

namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

TEST(TransferCrcTest, ChecksMatchTheStandardValues) {
    // The catalogued check values of "123456789", and values zlib.crc32 and
    // binascii.crc_hqx(data, 0) give.
    struct Case {
        std::string_view data;
        std::uint16_t crc16;
        std::uint32_t crc32;
    };
    const Case cases[] = {
        {"", 0x0000, 0x00000000},
        {"123456789", 0x31C3, 0xCBF43926},
        {"The quick brown fox jumps over the lazy dog", 0xF0C8, 0x414FA339},
        {std::string_view("\x00\xFF\x18\x11", 4), 0x47A9, 0x7777535A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.data));
        EXPECT_EQ(transfer_crc::Crc16(Bytes(c.data)), c.crc16);
        EXPECT_EQ(transfer_crc::Crc32(Bytes(c.data)), c.crc32);
    }
}

TEST(TransferCrcTest, ACrc16FollowedByItselfChecksToZero) {
    // How a receiver checks a block: the CRC over the data and its CRC, high byte first.
    std::string block = "data of a block";
    const std::uint16_t crc = transfer_crc::Crc16(Bytes(block));
    block.push_back(static_cast<char>(crc >> 8));
    block.push_back(static_cast<char>(crc & 0xFF));
    EXPECT_EQ(transfer_crc::Crc16(Bytes(block)), 0);
}

TEST(TransferCrcTest, ARunGivesTheCheckOfItsBytesFedOneByOne) {
    // Runs are taken eight bytes at a time: every length around those steps, from a
    // register that is not the start value too.
    std::vector<std::uint8_t> bytes(1100);
    std::uint32_t seed = 12345;
    for (std::uint8_t& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(seed >> 16);
    }
    for (const std::size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 23, 64, 1023, 1024, 1025, 1100}) {
        SCOPED_TRACE(length);
        const std::span<const std::uint8_t> run(bytes.data(), length);
        std::uint16_t crc16 = 0xBEEF;
        std::uint32_t crc32 = 0x12345678;
        for (const std::uint8_t byte : run) {
            crc16 = transfer_crc::Crc16Byte(crc16, byte);
            crc32 = transfer_crc::Crc32Byte(crc32, byte);
        }
        EXPECT_EQ(transfer_crc::Crc16(run, 0xBEEF), crc16);
        EXPECT_EQ(transfer_crc::Crc32Update(0x12345678, run), crc32);
    }
}
