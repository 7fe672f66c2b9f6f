// HostReceiveFile: a session's receive capture, the received bytes written into a file up
// to a SUB byte. The host command channel's "receive" starts one that consumes what it
// captures (the bytes never reach the screen); the Receive ASCII command starts one that
// passes the bytes on to the interpreter as well.
//
// The session's receive pump hands each pass's new bytes to Capture before the
// interpreter runs. In BinHex mode (the host's "receive NAME BINHEX") the bytes are pairs
// of hexadecimal digits, each pair written as one byte: a byte that is no digit is passed
// over between pairs (line breaks, blanks), and marks the capture failed when it comes
// between the two digits of a pair (the first digit stays and pairs with the next digit).
// At the SUB the file is closed and its size becomes the byte count of the last file,
// which the host's "endreceive" asks for with the error flag; the SUB itself stays for the
// interpreter. A write that fails closes the file at once and sets the error flag, so no
// later byte is lost silently; the session tells the user.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "foundation/file.h"
#include "platform/types.h"

class HostReceiveFile {
public:
    static constexpr platform::BYTE SUB = 0x1A;

    // What a capture step did.
    enum class Result {
        Continues,    // every byte was written; the capture goes on
        Ended,        // a SUB ended it (or none was open)
        WriteFailed,  // the file could not be written: it was closed
    };

    HostReceiveFile() = default;
    HostReceiveFile(const HostReceiveFile&) = delete;
    HostReceiveFile& operator=(const HostReceiveFile&) = delete;
    ~HostReceiveFile();

    // Starts capturing into a file open for writing; consume says whether the captured
    // bytes are consumed (the host's "receive") or passed on (Receive ASCII). A file still
    // open is closed first (its size becomes the last byte count). The error flag and a
    // pending digit are cleared.
    void Begin(std::unique_ptr<YFile> file, bool binHex, bool consume = true);
    // Closes an open file; its size becomes the last byte count.
    void Close();
    // A receive that could not start: no file, a last byte count of 0 and the error flag
    // set, so that "endreceive" does not answer success for it.
    void Fail();

    bool IsOpen() const { return file_ != nullptr; }
    bool IsBinHex() const { return binHex_; }
    bool IsConsuming() const { return consume_; }
    bool HasError() const { return error_; }
    platform::ULONGLONG GetLastByteCount() const { return lastByteCount_; }

    // Writes the bytes before the first SUB (all of them when there is none) into the open
    // file; `count` receives their number (which the session consumes when IsConsuming).
    Result Capture(std::span<const platform::BYTE> bytes, std::size_t& count);
    // Capture for a consuming receive: the number of bytes to consume (0 when no file is
    // open).
    std::size_t TakeReceivedBytes(std::span<const platform::BYTE> bytes);

private:
    bool Write(const std::string& data);

    std::unique_ptr<YFile> file_;
    platform::ULONGLONG lastByteCount_ = 0;
    bool error_ = false;
    bool binHex_ = false;
    bool consume_ = true;
    // The first digit of a BinHex pair whose second has not arrived, or -1.
    int pendingDigit_ = -1;
};
