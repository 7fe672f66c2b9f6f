// A printer port: a device (a serial or parallel line, a pseudo-terminal) or a file that a
// printer is reached through, written to and read from at the same time by two threads.
//
// A port name without '/' names a device of /dev ("ttyS0", "lp0"); any other name is a
// path. The port must exist; it is opened for reading and writing without becoming the
// process's controlling terminal and without waiting for a carrier. A terminal device is
// switched to raw bytes (no echo, no line editing, no translation) and then takes the
// given line settings (comm_state.h), when there are any.
//
// Read waits until the device has bytes and takes what it has (up to the given size),
// or until Interrupt, which ends every wait for good. Write moves all the bytes or fails
// when the device takes nothing for kPortWriteTimeoutMs. Close closes the port; Read and
// Write must have returned (Interrupt first).
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/comm_state.h"
#include "platform/handles.h"
#include "platform/types.h"

namespace platform {

inline constexpr int kPortWriteTimeoutMs = 5000;

class PrinterPort {
public:
    // Null with the last error when the port cannot be opened or set up.
    static std::unique_ptr<PrinterPort> Open(std::u16string_view name, const DCB* settings);
    ~PrinterPort();
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    // The count read (above 0); 0 when interrupted or at the end of a file; -1 with the
    // last error when the read failed.
    int Read(BYTE* buffer, int size);
    // False with the last error (ERROR_TIMEOUT when the device took nothing in time).
    bool Write(std::span<const BYTE> bytes);
    // Ends the current and every later wait of Read and Write. Callable from any thread.
    void Interrupt();
    // Closes the port; false with the last error when closing failed.
    bool Close();

private:
    PrinterPort(HANDLE handle, int descriptor, int wakeRead, int wakeWrite);
    // Waits for the descriptor to be ready for `events`; false when interrupted or timed
    // out (the last error then says which) or on failure.
    bool WaitReady(short events, int timeoutMs);

    HANDLE handle_;
    int descriptor_;
    int wakeRead_;
    int wakeWrite_;
};

}  // namespace platform
