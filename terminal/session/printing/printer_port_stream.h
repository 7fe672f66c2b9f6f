// PrinterPortStream: pass-through printing to a printer reached through a port (a serial
// or parallel line, a file), with the printer's answers sent back to the host.
//
// The port is opened when the stream is made (printer_port.h: a name without '/' is a
// device of /dev), with the session's line settings for a terminal device. A port that
// cannot be opened is reported once; the stream then writes nothing and discards what it
// is given until the end of controller mode. Without a port name it is such a stream from
// the start, unreported.
//
// Writing: PutChar collects bytes (kPortBufferSize at most) and writes them after each LF,
// when full, and at the end of controller mode; PrintReceived writes the received bytes up
// to the end of controller mode at once, holding back a tail that may begin the end
// sequence until the rest of it arrives. A failed write ends the port's use for good.
//
// Reading: while a connection is given, a reader thread reads what the printer answers
// (up to kPortReadSize bytes at a time) and writes it to the connection, waiting while the
// connection cannot take more until the connection's readiness changes (the stream is one
// of its observers). The reader ends when a read fails or the port reaches its end.
//
// Releasing the stream stops the reader, closes the port (writing the connection's
// diagnostic when closing or the wait for the reader fails) and leaves the connection.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/comm_state.h"
#include "platform/printing/printer_port.h"
#include "terminal/session/connection/term_stream.h"
#include "terminal/session/printing/byte_printer_stream.h"
#include "terminal/session/printing/print_session.h"

class PrinterPortStream : public BytePrinterStream, private ITermStreamSink {
public:
    static constexpr std::size_t kPortBufferSize = 1040;
    static constexpr int kPortReadSize = 8192;
    // How long release waits for the reader thread.
    static constexpr int kReaderStopTimeoutMs = 10000;

    // `portName` empty: no port. `settings` (may be null) for a terminal device;
    // `connection` (may be null) is held with a reference until the stream goes.
    PrinterPortStream(IPrintSession& session, std::u16string_view portName,
                      const platform::DCB* settings, TermStream* connection,
                      std::string_view emulation);
    ~PrinterPortStream() override;
    PrinterPortStream(const PrinterPortStream&) = delete;
    PrinterPortStream& operator=(const PrinterPortStream&) = delete;

    bool PrintReceived(IReceiveSource& received) override;
    // Drops the bytes collected and not yet written.
    void Abort() override { DiscardCollected(); }
    // A port has no page to eject.
    bool Tick() override { return false; }

protected:
    bool WriteOut(std::span<const platform::BYTE> bytes) override;

private:
    void OnStreamReady() override;
    void ReadPort();
    // Writes the bytes to the connection, waiting while it cannot take them; false when
    // the stream stops first.
    bool SendToConnection(const platform::BYTE* bytes, int count);
    void StopReader();

    std::unique_ptr<platform::PrinterPort> port_;
    TermStream* connection_;
    std::thread reader_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    bool stopping_ = false;
    bool readerDone_ = false;
};
