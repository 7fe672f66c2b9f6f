// HostReceiveFile: a session's receive file for the host command channel's "receive".
//
// After the host's "receive" command the session's receive pump hands the received bytes
// here instead of to the interpreter: they are written into the file up to a SUB byte, as
// they are or, in BinHex mode, as pairs of hexadecimal digits each giving one byte. At the
// SUB the file is closed and its size becomes the byte count of the last file, which the
// host's "endreceive" asks for together with the error flag (a malformed pair, a lone
// digit before the SUB or a failed write).
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "foundation/file.h"
#include "platform/types.h"

class HostReceiveFile {
public:
    static constexpr platform::BYTE SUB = 0x1A;

    HostReceiveFile() = default;
    HostReceiveFile(const HostReceiveFile&) = delete;
    HostReceiveFile& operator=(const HostReceiveFile&) = delete;
    ~HostReceiveFile();

    // Starts receiving into a file open for writing. A file still open is closed first
    // (its size becomes the last byte count). The error flag and a pending digit are
    // cleared.
    void Begin(std::unique_ptr<YFile> file, bool binHex);
    // Closes an open file; its size becomes the last byte count.
    void Close();
    // A receive that could not start: no file, a last byte count of 0 and the error flag
    // set, so that "endreceive" does not answer success for it.
    void Fail();

    bool IsOpen() const { return file_ != nullptr; }
    bool IsBinHex() const { return binHex_; }
    bool HasError() const { return error_; }
    platform::ULONGLONG GetLastByteCount() const { return lastByteCount_; }

    // Writes received bytes into the open file up to and including a SUB, which closes it;
    // returns the number of bytes taken (the session consumes them). 0 when no file is
    // open.
    std::size_t TakeReceivedBytes(std::span<const platform::BYTE> bytes);

private:
    void Write(const std::string& data);

    std::unique_ptr<YFile> file_;
    platform::ULONGLONG lastByteCount_ = 0;
    bool error_ = false;
    bool binHex_ = false;
    // The first digit of a BinHex pair whose second has not arrived, or -1.
    int pendingDigit_ = -1;
};
