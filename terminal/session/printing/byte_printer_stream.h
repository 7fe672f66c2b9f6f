// BytePrinterStream: the base of the printer streams that pass the bytes on unchanged (to
// the spooler, to a printer port) instead of drawing pages.
//
// PutChar collects bytes (a character's low 8 bits) in a buffer of a fixed capacity, which
// is written out when it is full (before the new byte goes in), after a byte that ends a
// line (given per stream), and when the end of controller mode completes in its last
// bytes: the end sequence is taken off, the rest written, and the answer is false.
// PrintReceived feeds the received bytes to PutChar until the end of controller mode.
// A failed stream writes nothing more and answers false.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/emulation/printer_stream_interface.h"
#include "terminal/session/printing/controller_end.h"

class BytePrinterStream : public IPrinterStream {
public:
    // `lineEnds`: the bytes after which the buffer is written out.
    BytePrinterStream(std::string_view emulation, std::size_t capacity, std::string lineEnds);

    void GetText(std::u16string& text) override { text.clear(); }
    bool PrintReceived(IReceiveSource& received) override;
    bool PutChar(char16_t ch, platform::BYTE attribute) override;
    // Writes out the bytes collected so far.
    void FlushLine() override;

    bool IsFailed() const { return failed_; }

protected:
    // Passes bytes on; false when they could not be (the stream has then failed).
    virtual bool WriteOut(std::span<const platform::BYTE> bytes) = 0;
    // Called with each byte put, before it is collected.
    virtual void OnOutput() {}
    // Drops the bytes collected and not yet written.
    void DiscardCollected() { buffer_.clear(); }

    const ControllerEnd controllerEnd_;
    bool failed_ = false;

private:
    void WriteBuffer();

    std::size_t capacity_;
    std::string lineEnds_;
    std::vector<platform::BYTE> buffer_;
};
