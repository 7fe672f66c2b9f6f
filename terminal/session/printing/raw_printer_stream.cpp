// Raw printing through the spooler.
#include "terminal/session/printing/raw_printer_stream.h"

#include "platform/errors.h"
#include "platform/printing/printer_defaults.h"
#include "platform/printing/spooler.h"
#include "platform/window/message_clock.h"
#include "terminal/session/printing/printer_messages.h"

// Prints bytes unchanged as one spooler document holding a single page. The constructor opens the
// printer, then starts the document and the page; the destructor writes what is left and undoes
// these steps in reverse. In between, the base class collects the bytes and hands them to
// WriteOut. A null printer_ means there is nothing to write to or end, and failed_ keeps Fail to a
// single report.
RawPrinterStream::RawPrinterStream(IPrintSession& session, std::string_view emulation,
                                   int idleEjectSeconds)
    : BytePrinterStream(emulation, kRawBufferSize, "\n\f"),
      session_(session),
      idleEjectSeconds_(idleEjectSeconds),
      lastOutput_(platform::GetTickCount64()) {
    const PrintSettings settings = session.GetPrintSettings();
    platform::PrinterDefaults defaults;
    if (!platform::GetPrinterDefaults(&defaults)) {
        Fail(kPrinterDefaultsFailed);
        return;
    }
    if (!platform::OpenPrinterW(defaults.printerName.c_str(), &printer_, nullptr)) {
        printer_ = nullptr;
        Fail(kPrinterAccessFailed,
             {defaults.printerName, PrinterErrorText(platform::GetLastError())});
        return;
    }
    const platform::DOC_INFO_1W info{settings.applicationName.c_str(), nullptr, nullptr};
    if (platform::StartDocPrinterW(printer_, 1, &info) == 0) {
        Fail(kPrintJobStartFailed, {PrinterErrorText(platform::GetLastError())});
        ClosePrinterHandle();
        return;
    }
    if (!platform::StartPagePrinter(printer_)) {
        Fail(kPrintPageStartFailed, {PrinterErrorText(platform::GetLastError())});
        session_.ShowPrintMessage(kRawStartPageFailedBox);
        ClosePrinterHandle();
        return;
    }
    pageOpen_ = true;
}

RawPrinterStream::~RawPrinterStream() {
    if (printer_ == nullptr) {
        return;
    }
    // This has to run here, with the printer, document and page still open: once the base
    // destructor runs, a virtual call no longer reaches this class's WriteOut.
    FlushLine();
    if (pageOpen_) {
        platform::EndPagePrinter(printer_);
    }
    const bool ended = platform::EndDocPrinter(printer_) != platform::FALSE;
    // A failed stream has had its one report, so the end of its document is not announced as well.
    if (!failed_) {
        ReportDocumentEnd(session_, ended);
    }
    ClosePrinterHandle();
}

void RawPrinterStream::Fail(const PrinterMessage& message,
                            const std::vector<std::u16string>& inserts) {
    if (!failed_) {
        failed_ = true;
        session_.ReportPrintFailure(message, inserts);
    }
}

void RawPrinterStream::ClosePrinterHandle() {
    if (printer_ != nullptr) {
        platform::ClosePrinter(printer_);
        printer_ = nullptr;
    }
}

bool RawPrinterStream::WriteOut(std::span<const platform::BYTE> bytes) {
    if (printer_ == nullptr) {
        return false;
    }
    platform::DWORD written = 0;
    if (!platform::WritePrinter(printer_, bytes.data(), static_cast<platform::DWORD>(bytes.size()),
                                &written) ||
        written != bytes.size()) {
        session_.ShowPrintMessage(kRawWriteFailedBox);
        return false;
    }
    return true;
}

void RawPrinterStream::OnOutput() {
    lastOutput_ = platform::GetTickCount64();
}

void RawPrinterStream::Abort() {
    // Closing the printer with the document open abandons it.
    ClosePrinterHandle();
    // Makes Tick answer false from now on and keeps Fail silent.
    failed_ = true;
}

bool RawPrinterStream::Tick() {
    // An interval of zero or less turns the idle check off. With 10 seconds the answer becomes
    // true once 10000 ms have passed; the cast comes before the multiplication, so that is done in
    // 64 bits.
    return !failed_ && idleEjectSeconds_ > 0 &&
           platform::GetTickCount64() - lastOutput_ >=
               static_cast<platform::ULONGLONG>(idleEjectSeconds_) * 1000;
}
