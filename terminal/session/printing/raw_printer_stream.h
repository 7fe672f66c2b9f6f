// RawPrinterStream: pass-through printing of the bytes unchanged to the default printer of
// the application, through the spooler, as one document of one page.
//
// The document starts when the stream is made; bytes are written in chunks of at most
// kRawBufferSize, after each LF and FF, and at the end of controller mode. Releasing the
// stream writes what is left, ends the page and the document and closes the printer.
// Failures (the printer, the document, the page, a write) are reported once and fail the
// stream.
#pragma once

#include <string>

#include "platform/handles.h"
#include "terminal/session/printing/byte_printer_stream.h"
#include "terminal/session/printing/print_session.h"

class RawPrinterStream : public BytePrinterStream {
public:
    static constexpr std::size_t kRawBufferSize = 1024;

    RawPrinterStream(IPrintSession& session, std::string_view emulation, int idleEjectSeconds);
    ~RawPrinterStream() override;
    RawPrinterStream(const RawPrinterStream&) = delete;
    RawPrinterStream& operator=(const RawPrinterStream&) = delete;

    // Abandons the document: nothing of it prints.
    void Abort() override;
    // True once the stream stayed idle for its eject interval (the document goes on).
    bool Tick() override;

protected:
    bool WriteOut(std::span<const platform::BYTE> bytes) override;
    void OnOutput() override;

private:
    void Fail(const PrinterMessage& message, const std::vector<std::u16string>& inserts = {});
    void ClosePrinterHandle();

    IPrintSession& session_;
    platform::HANDLE printer_ = nullptr;
    bool pageOpen_ = false;
    int idleEjectSeconds_;
    platform::ULONGLONG lastOutput_;
};
