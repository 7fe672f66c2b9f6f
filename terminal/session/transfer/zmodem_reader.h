// ZmodemReader: Zmodem frames as they are received, read from the front of the received
// bytes. XON and XOFF, with or without the high bit, are skipped everywhere.
//
// A header is read whole or not at all: when the bytes end within it, nothing of it is
// taken and the call is made again when more arrived. A data subpacket is decoded as its
// bytes come: every byte given is taken and what it decodes to is kept until the
// subpacket ends, so a subpacket of any length (lrzsz sends 8 KiB ones, escaped up to
// twice that) never needs more received bytes at once than the connection hands over.
//
// - Header search: bytes up to a ZDLE are skipped (and taken); after ZDLE, "A" starts a
//   binary header with CRC-16, "B" a hex header, "C" a binary header with CRC-32, and any
//   other byte is skipped. A hex header is 14 hex digits (either case), then an optional
//   CR and LF, either with or without the high bit (a byte after the CR that is no LF
//   stays unread): a data subpacket may follow at once.
// - In a binary header a ZDLE is followed by a byte below 0x20, from 0x40 to 0x5F, 0x80 to
//   0x9F or 0xC0 to 0xDF (which gives the byte XOR 0x40), "l" (0x7F) or "m" (0xFF); any
//   other byte is an illegal escape.
// - In a data subpacket a ZDLE starts an escape; up to two further ZDLE bytes right after
//   it are skipped; "h" to "k" end the subpacket, "l" gives 0x7F, "m" 0xFF and anything
//   else the byte XOR 0x40.
// - Four ZDLE (CAN) bytes in a row and the byte after them, whatever it is, are the remote's
//   cancel, in a header search and in a subpacket alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "terminal/session/transfer/zmodem_frames.h"

namespace zmodem {

// The most data bytes a subpacket may carry: lrzsz sends 8 KiB subpackets when asked to
// (and our receiver announces no buffer limit); more is a damaged frame.
inline constexpr std::size_t kMaxSubpacketData = 8192;

enum class ReadResult {
    kNeedMore,       // the bytes ended within the frame (a header: nothing of it was taken;
                     // a subpacket: all of them were, and its decoding goes on)
    kFrame,          // a header or subpacket that checks
    kBadCheck,       // a header or subpacket whose check failed
    kIllegalEscape,  // a binary header with an escape that means nothing
    kTooLong,        // a subpacket longer than kMaxSubpacketData
    kRemoteCancel,   // four CAN and one more byte
    kFallback,       // (header search with watchFallback) a "C" or NAK: the remote fell back
                     // to Xmodem or Ymodem
};

class ZmodemReader {
public:
    // Searches from `at` for a header and reads it; `at` moves past what was taken. On
    // kFrame `header` holds it and `crc32` tells its CRC kind.
    ReadResult ReadHeader(std::span<const std::uint8_t> bytes, std::size_t& at, Header& header,
                          bool& crc32, bool watchFallback) const;
    // Goes on decoding the current data subpacket from `at`; `at` moves past what was
    // taken (every byte on kNeedMore). Any other result ends the subpacket, and the next
    // call starts a new one; on kFrame Subpacket() and SubpacketEnd() hold it until then.
    ReadResult ReadSubpacket(std::span<const std::uint8_t> bytes, std::size_t& at, bool crc32);
    const std::vector<std::uint8_t>& Subpacket() const { return data_; }
    std::uint8_t SubpacketEnd() const { return end_; }
    // Forgets a subpacket partly decoded: the next ReadSubpacket starts a new one.
    void StartSubpacket();
    // Takes every byte from `at`: true when they hold the remote's cancel.
    static bool SkipHoldsCancel(std::span<const std::uint8_t> bytes, std::size_t& at);

private:
    // Ends the subpacket with this result.
    ReadResult EndSubpacket(ReadResult result);

    // The subpacket being decoded: its data, how many ZDLE bytes in a row the bytes so
    // far ended with (0: none; an escape is open), its frame end once read and the check
    // bytes read after it.
    std::vector<std::uint8_t> data_;
    int zdleRun_ = 0;
    bool ended_ = false;
    std::uint8_t end_ = 0;
    std::uint8_t check_[4] = {};
    std::size_t checkRead_ = 0;
    // The last call ended the subpacket: the next starts a new one.
    bool complete_ = false;
};

}  // namespace zmodem
