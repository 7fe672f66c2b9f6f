// Support for the tests of the transfer engines.
#include "terminal/session/transfer/tests/transfer_test_support.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "platform/window/message_queue.h"

using namespace zmodem;

// Lets transfer engines run in one thread without a connection or real time. RunLink carries bytes
// between two engines, tells them they may send, dispatches their messages and moves the virtual
// clock when nothing is under way; the message loop here runs until the queue is empty, so it also
// delivers what a handler posts meanwhile. ZmodemFarEnd plays a remote by building frames with its
// writer, and Read turns an engine's output back into lines, where each header decides whether a
// subpacket is expected next.
void DispatchWaitingMessages() {
    platform::MSG message{};
    while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE) !=
           platform::FALSE) {
        platform::DispatchMessageW(&message);
    }
}

std::vector<std::string> TransferTest::FilesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Native(folder))) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no specified order, so the names are sorted to
    // compare with fixed lists.
    std::sort(names.begin(), names.end());
    return names;
}

// The caller begins both engines first. `quiet` is not reset when traffic resumes, so quietSeconds
// bounds the quiet time of the whole run and not a single pause.
bool TransferTest::RunLink(FileTransfer& first, RecordingTransferSession& firstSession,
                           FileTransfer& second, RecordingTransferSession& secondSession,
                           const LinkDamage& damage, int quietSeconds) {
    StringReceiveSource toFirst;
    StringReceiveSource toSecond;
    // Hands what `from` wrote to `to`; true when there was something.
    const auto carry = [&](RecordingTransferSession& from, StringReceiveSource& source,
                           FileTransfer& to) {
        std::string bytes = from.TakeWritten();
        if (bytes.empty()) {
            return false;
        }
        // An empty function, the default argument, leaves the bytes as they are.
        if (damage) {
            damage(bytes);
        }
        source.Append(bytes);
        // Bytes for a finished engine are still taken and counted as carried, but it is no longer
        // called with them.
        if (!to.IsFinished()) {
            to.OnDataReceived(source);
        }
        return true;
    };
    for (int quiet = 0; quiet <= quietSeconds;) {
        // Both directions are carried on every round.
        const bool carriedToSecond = carry(firstSession, toSecond, second);
        const bool carriedToFirst = carry(secondSession, toFirst, first);
        // The two results are combined after both calls, because `||` between the calls themselves
        // would skip the second whenever the first carried something.
        const bool carried = carriedToSecond || carriedToFirst;
        for (FileTransfer* transfer : {&first, &second}) {
            if (!transfer->IsFinished()) {
                // Gives an engine the chance to go on with a block the connection took in part.
                transfer->OnReadyToSend();
            }
        }
        DispatchWaitingMessages();
        if (first.IsFinished() && second.IsFinished()) {
            return true;
        }
        // The engines may have written in response to the calls above. Time stands still while
        // such bytes wait, or timeouts would run out on a link that is still working.
        if (!carried && firstSession.written.empty() && secondSession.written.empty()) {
            Advance(1000);
            ++quiet;
        }
    }
    return false;
}

std::string ZmodemFrameName(std::uint8_t type) {
    // Indexed by the frame type, so the order must follow the protocol's numbers from 0 to 18. A
    // type of 19 gives "type 19".
    static const char* const kNames[] = {"ZRQINIT", "ZRINIT", "ZSINIT",   "ZACK",    "ZFILE",
                                         "ZSKIP",   "ZNAK",   "ZABORT",   "ZFIN",    "ZRPOS",
                                         "ZDATA",   "ZEOF",   "ZFERR",    "ZCRC",    "ZCHALLENGE",
                                         "ZCOMPL",  "ZCAN",   "ZFREECNT", "ZCOMMAND"};
    return type < std::size(kNames) ? kNames[type] : "type " + std::to_string(type);
}

std::string ZmodemFarEnd::Hex(std::uint8_t type, std::uint32_t position) const {
    std::string out;
    writer.AppendHexHeader(out, Header::At(type, position));
    return out;
}

// The protocol puts ZF0 in the last of the four header bytes, so a flag value of 0x23 reads back
// as "00000023".
std::string ZmodemFarEnd::HexFlags(std::uint8_t type, std::uint8_t zf0) const {
    std::string out;
    writer.AppendHexHeader(out, Header::WithFlags(type, zf0));
    return out;
}

std::string ZmodemFarEnd::Binary(std::uint8_t type, std::uint32_t position, bool crc32) const {
    std::string out;
    writer.AppendBinaryHeader(out, Header::At(type, position), crc32);
    return out;
}

std::string ZmodemFarEnd::BinaryFlags(std::uint8_t type, std::uint8_t zf0, bool crc32) const {
    std::string out;
    writer.AppendBinaryHeader(out, Header::WithFlags(type, zf0), crc32);
    return out;
}

// The CRC kind must match that of the binary header before it, since the reader checks subpackets
// as the header announced.
std::string ZmodemFarEnd::Subpacket(std::string_view bytes, std::uint8_t end, bool crc32) const {
    std::string out;
    writer.AppendSubpacket(out,
                           std::span<const std::uint8_t>(
                               reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                           end, crc32);
    return out;
}

std::string ZmodemFarEnd::File(std::string_view name, std::uint64_t size, std::uint8_t zf0) const {
    std::string info(name);
    info.push_back('\0');
    // For "a.bin" with size 3 the subpacket holds "a.bin", a NUL, "3 0 100644" and a NUL: length,
    // modification time (0 for unknown) and octal mode.
    info += std::to_string(size) + " 0 100644";
    info.push_back('\0');
    return BinaryFlags(ZFILE, zf0) + Subpacket(info, ZCRCW);
}

// The wire must begin at a header and not within a frame, as each call starts with a new reader. A
// header cut off at the end adds no line, but a cut-off subpacket adds "bad". `data` keeps growing
// over several calls.
std::vector<std::string> ZmodemFarEnd::Read(const std::string& wire) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(wire.data()),
                                              wire.size());
    std::vector<std::string> lines;
    ZmodemReader reader;
    std::size_t at = 0;
    bool inData = false;
    bool dataCrc32 = false;
    while (at < bytes.size()) {
        if (wire.compare(at, 2, "OO") == 0) {
            lines.emplace_back("OO");
            at += 2;
            continue;
        }
        if (inData) {
            const ReadResult result = reader.ReadSubpacket(bytes, at, dataCrc32);
            const std::vector<std::uint8_t>& subpacket = reader.Subpacket();
            const std::uint8_t end = reader.SubpacketEnd();
            if (result != ReadResult::kFrame) {
                lines.emplace_back("bad");
                break;
            }
            lines.push_back("data " + std::to_string(subpacket.size()) + " " +
                            static_cast<char>(end));
            data.append(subpacket.begin(), subpacket.end());
            // ZCRCG and ZCRCQ announce another subpacket in the same frame. After the other ends a
            // header comes next.
            inData = end == ZCRCG || end == ZCRCQ;
            continue;
        }
        Header header;
        bool crc32 = false;
        const ReadResult result = reader.ReadHeader(bytes, at, header, crc32, false);
        if (result == ReadResult::kRemoteCancel) {
            lines.emplace_back("cancel");
            // The rest of the sequence: further CAN, the backspaces and the NUL.
            while (at < bytes.size() &&
                   (bytes[at] == ZDLE || bytes[at] == 0x08 || bytes[at] == 0)) {
                ++at;
            }
            continue;
        }
        if (result != ReadResult::kFrame) {
            if (result != ReadResult::kNeedMore) {
                lines.emplace_back("bad");
            }
            break;
        }
        char position[16];
        std::snprintf(position, sizeof position, "%02x%02x%02x%02x", header.bytes[0],
                      header.bytes[1], header.bytes[2], header.bytes[3]);
        lines.push_back(ZmodemFrameName(header.type) + " " + position);
        // A hex header of these types ends with XON (0x11) and is taken to carry no data. After a
        // binary one, subpackets follow with the CRC kind of that header.
        if (wire[at - 1] != '\x11' && (header.type == ZFILE || header.type == ZDATA ||
                                       header.type == ZSINIT || header.type == ZCOMMAND)) {
            inData = true;
            dataCrc32 = crc32;
        }
    }
    return lines;
}

LinkDamage FlipBitsInSomeChunks(int every, unsigned seed) {
    // Copies of a std::function copy what it captured. The shared generator keeps them on one
    // random sequence, which the seed makes repeatable.
    auto random = std::make_shared<std::mt19937>(seed);
    return [random, every](std::string& bytes) {
        // Single-byte answers stay whole: an Xmodem sender takes any other byte after its EOT
        // for the receiver's end.
        if (bytes.size() > 1 && (*random)() % static_cast<unsigned>(every) == 0) {
            // Picks one bit of the whole chunk: bit 19 is bit 3 of byte 2.
            const std::size_t bit = (*random)() % (bytes.size() * 8);
            bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
        }
    };
}
