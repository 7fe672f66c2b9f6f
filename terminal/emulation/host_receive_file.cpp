// HostReceiveFile: writing received data into a session's receive file.
#include "terminal/emulation/host_receive_file.h"

#include <string>

#include "platform/hex_digits.h"

using platform::BYTE;

HostReceiveFile::~HostReceiveFile() {
    Close();
}

void HostReceiveFile::Begin(std::unique_ptr<YFile> file, bool binHex, bool consume) {
    Close();
    file_ = std::move(file);
    binHex_ = binHex;
    consume_ = consume;
    error_ = false;
    pendingDigit_ = -1;
}

void HostReceiveFile::Close() {
    if (!file_) {
        return;
    }
    const platform::ULONGLONG size = file_->GetSize();
    if (size == YFile::kInvalidSize) {
        error_ = true;
        lastByteCount_ = 0;
    } else {
        lastByteCount_ = size;
    }
    if (pendingDigit_ >= 0) {
        // A lone digit before the end is a malformed pair.
        error_ = true;
        pendingDigit_ = -1;
    }
    file_->Close();
    file_.reset();
}

void HostReceiveFile::Fail() {
    Close();
    lastByteCount_ = 0;
    error_ = true;
}

HostReceiveFile::Result HostReceiveFile::Capture(std::span<const BYTE> bytes, std::size_t& count) {
    count = 0;
    if (!file_) {
        return Result::Ended;
    }
    std::string data;
    bool ended = false;
    for (; count < bytes.size(); ++count) {
        const BYTE b = bytes[count];
        if (b == SUB) {
            ended = true;
            break;
        }
        if (!binHex_) {
            data += static_cast<char>(b);
            continue;
        }
        const int digit = platform::HexDigitValue(b);
        if (digit < 0) {
            // Between pairs a byte that is no digit is passed over; inside a pair it
            // makes the pair malformed, and the first digit waits for the next digit.
            error_ = error_ || pendingDigit_ >= 0;
        } else if (pendingDigit_ < 0) {
            pendingDigit_ = digit;
        } else {
            data += static_cast<char>(pendingDigit_ * 16 + digit);
            pendingDigit_ = -1;
        }
    }
    if (!Write(data)) {
        Close();
        error_ = true;
        return Result::WriteFailed;
    }
    if (ended) {
        Close();
        return Result::Ended;
    }
    return Result::Continues;
}

std::size_t HostReceiveFile::TakeReceivedBytes(std::span<const BYTE> bytes) {
    std::size_t count = 0;
    Capture(bytes, count);
    return count;
}

bool HostReceiveFile::Write(const std::string& data) {
    if (data.empty()) {
        return true;
    }
    platform::DWORD written = 0;
    return file_->Write(data.data(), static_cast<platform::DWORD>(data.size()), &written) &&
           written == data.size();
}
