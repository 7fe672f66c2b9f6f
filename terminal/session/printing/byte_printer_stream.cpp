// Collecting and passing on the bytes of a raw printer or printer port.
#include "terminal/session/printing/byte_printer_stream.h"

#include "terminal/session/printing/received_printing.h"

BytePrinterStream::BytePrinterStream(std::string_view emulation, std::size_t capacity,
                                     std::string lineEnds)
    : controllerEnd_(emulation), capacity_(capacity), lineEnds_(std::move(lineEnds)) {
    buffer_.reserve(capacity_);
}

void BytePrinterStream::WriteBuffer() {
    if (!buffer_.empty() && !failed_ && !WriteOut(buffer_)) {
        failed_ = true;
    }
    buffer_.clear();
}

void BytePrinterStream::FlushLine() {
    WriteBuffer();
}

bool BytePrinterStream::PutChar(char16_t ch, platform::BYTE /*attribute*/) {
    if (failed_) {
        return false;
    }
    OnOutput();
    const auto byte = static_cast<platform::BYTE>(ch & 0xFF);
    if (buffer_.size() >= capacity_) {
        // A tail that may begin the end sequence stays, so that the sequence is found
        // whole when the rest comes.
        const std::size_t keep = controllerEnd_.PartialTail(buffer_);
        if (!failed_ && !WriteOut(std::span(buffer_).first(buffer_.size() - keep))) {
            failed_ = true;
        }
        buffer_.erase(buffer_.begin(), buffer_.end() - static_cast<std::ptrdiff_t>(keep));
    }
    buffer_.push_back(byte);
    if (const std::size_t end = controllerEnd_.EndingAt(buffer_)) {
        buffer_.resize(buffer_.size() - end);
        WriteBuffer();
        return false;
    }
    if (lineEnds_.find(static_cast<char>(byte)) != std::string::npos) {
        WriteBuffer();
    }
    return !failed_;
}

bool BytePrinterStream::PrintReceived(IReceiveSource& received) {
    return PrintReceivedByCharacters(*this, received);
}
