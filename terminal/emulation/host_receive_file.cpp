// HostReceiveFile: writing received data into the host's receive file.
#include "terminal/emulation/host_receive_file.h"

#include <string>

#include "platform/hex_digits.h"

using platform::BYTE;

HostReceiveFile::~HostReceiveFile() {
    Close();
}

void HostReceiveFile::Begin(std::unique_ptr<YFile> file, bool binHex) {
    Close();
    file_ = std::move(file);
    binHex_ = binHex;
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

std::size_t HostReceiveFile::TakeReceivedBytes(std::span<const BYTE> bytes) {
    if (!file_) {
        return 0;
    }
    std::string data;
    std::size_t taken = 0;
    bool ended = false;
    for (; taken < bytes.size() && !ended; ++taken) {
        const BYTE b = bytes[taken];
        if (b == SUB) {
            ended = true;
        } else if (!binHex_) {
            data += static_cast<char>(b);
        } else {
            const int digit = platform::HexDigitValue(b);
            if (digit < 0) {
                // The pair is malformed: it is dropped and the file marked as failed.
                error_ = true;
                pendingDigit_ = -1;
            } else if (pendingDigit_ < 0) {
                pendingDigit_ = digit;
            } else {
                data += static_cast<char>(pendingDigit_ * 16 + digit);
                pendingDigit_ = -1;
            }
        }
    }
    Write(data);
    if (ended) {
        Close();
    }
    return taken;
}

void HostReceiveFile::Write(const std::string& data) {
    if (data.empty()) {
        return;
    }
    platform::DWORD written = 0;
    if (!file_->Write(data.data(), static_cast<platform::DWORD>(data.size()), &written) ||
        written != data.size()) {
        error_ = true;
    }
}
