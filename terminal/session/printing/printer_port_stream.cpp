// Pass-through printing to a printer port, and the printer's answers to the host.
#include "terminal/session/printing/printer_port_stream.h"

#include <chrono>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/text.h"
#include "terminal/session/printing/printer_messages.h"

PrinterPortStream::PrinterPortStream(IPrintSession& session, std::u16string_view portName,
                                     const platform::DCB* settings, TermStream* connection,
                                     std::string_view emulation)
    : BytePrinterStream(emulation, kPortBufferSize, "\n"), connection_(connection) {
    if (connection_ != nullptr) {
        connection_->AddRef();
        connection_->AddSink(this);
    }
    if (portName.empty()) {
        failed_ = true;
        return;
    }
    port_ = platform::PrinterPort::Open(portName, settings);
    if (!port_) {
        failed_ = true;
        session.ReportPrintFailure(
            kPrinterPortOpenFailed,
            {std::u16string(portName), PrinterErrorText(platform::GetLastError())});
        return;
    }
    if (connection_ != nullptr) {
        reader_ = std::thread([this] { ReadPort(); });
    }
}

PrinterPortStream::~PrinterPortStream() {
    FlushLine();
    StopReader();
    if (port_ && !port_->Close()) {
        const platform::DWORD error = platform::GetLastError();
        if (error != platform::ERROR_IO_PENDING && connection_ != nullptr) {
            const std::u16string number =
                platform::ToUtf16(std::to_string(error), platform::CP_UTF8);
            connection_->WriteDiagnostic(1, kPrinterPortCloseFailed.text, {number.c_str()});
        }
    }
    if (connection_ != nullptr) {
        connection_->RemoveSink(this);
        connection_->Release();
    }
}

void PrinterPortStream::StopReader() {
    if (!reader_.joinable()) {
        return;
    }
    port_->Interrupt();
    std::unique_lock lock(wakeMutex_);
    stopping_ = true;
    wake_.notify_all();
    const bool stopped = wake_.wait_for(lock, std::chrono::milliseconds(kReaderStopTimeoutMs),
                                        [this] { return readerDone_; });
    lock.unlock();
    if (!stopped && connection_ != nullptr) {
        connection_->WriteDiagnostic(1, kPrinterPortThreadWaitFailed.text, {u"258"});
    }
    // The reader uses this object: it is always waited for, however long it takes.
    reader_.join();
}

bool PrinterPortStream::WriteOut(std::span<const platform::BYTE> bytes) {
    if (!port_ || !port_->Write(bytes)) {
        // The port's use ends here: the reader stops, and the port closes with the stream.
        if (port_) {
            port_->Interrupt();
        }
        return false;
    }
    return true;
}

bool PrinterPortStream::PrintReceived(IReceiveSource& source) {
    FlushLine();
    const std::span<const platform::BYTE> received = source.Read();
    const ControllerEnd::Match end = controllerEnd_.Find(received);
    const bool ended = end.length > 0;
    // Without an end, a tail that may begin one waits in the receive buffer for the rest.
    const std::size_t printed =
        ended ? end.position : received.size() - controllerEnd_.PartialTail(received);
    if (printed > 0 && !failed_ && !WriteOut(received.first(printed))) {
        failed_ = true;
    }
    source.Consume(printed + end.length);
    return !ended;
}

void PrinterPortStream::OnStreamReady() {
    std::lock_guard guard(wakeMutex_);
    woken_ = true;
    wake_.notify_all();
}

bool PrinterPortStream::SendToConnection(const platform::BYTE* bytes, int count) {
    while (count > 0) {
        {
            std::unique_lock lock(wakeMutex_);
            if (stopping_) {
                return false;
            }
            woken_ = false;
        }
        const int taken = connection_->CanSend()
                              ? connection_->Write(reinterpret_cast<const char*>(bytes), count)
                              : 0;
        if (taken > 0) {
            bytes += taken;
            count -= taken;
            continue;
        }
        // Waits for the connection's readiness to change; now and then it asks again, so
        // that a notice that came before the wait is not missed for long.
        std::unique_lock lock(wakeMutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(100),
                       [this] { return woken_ || stopping_; });
    }
    return true;
}

void PrinterPortStream::ReadPort() {
    std::vector<platform::BYTE> answer(kPortReadSize);
    for (;;) {
        const int count = port_->Read(answer.data(), kPortReadSize);
        if (count <= 0 || !SendToConnection(answer.data(), count)) {
            break;
        }
    }
    std::lock_guard guard(wakeMutex_);
    readerDone_ = true;
    wake_.notify_all();
}
