// Printer ports over files and terminal devices.
#include "platform/printing/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/security.h"

namespace platform {
namespace {

// Carries bytes to and from a printer's device or file, with poll deciding when each direction may
// go on. Open turns the name into a path, opens it, sets up a terminal and makes a wake pipe; Read
// and Write then pass through WaitReady, which polls the port and the pipe's read end together.
// Interrupt puts a byte into the pipe that nothing takes out, so later waits end too. Close clears
// handle_ and descriptor_ without a lock, which is why both threads must be out of Read and Write
// by then.
std::u16string PortPath(std::u16string_view name) {
    if (name.find(u'/') == std::u16string_view::npos) {
        return u"/dev/" + std::u16string(name);
    }
    return std::u16string(name);
}

// Raw bytes on a terminal device: no echo, no line editing, no translation.
bool MakePortRaw(int descriptor) {
    termios settings{};
    if (::tcgetattr(descriptor, &settings) != 0) {
        SetLastErrorFromErrno();
        return false;
    }
    ::cfmakeraw(&settings);
    // With VMIN 1 and VTIME 0 a terminal read has no timer: it blocks until there is at least one
    // byte.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    if (::tcsetattr(descriptor, TCSANOW, &settings) != 0) {
        SetLastErrorFromErrno();
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<PrinterPort> PrinterPort::Open(std::u16string_view name, const DCB* settings) {
    const std::u16string path = PortPath(name);
    HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    std::shared_ptr<KernelObject> object = LookupHandle(handle);
    const int descriptor = object ? object->NativeDescriptor() : -1;
    int wake[2] = {-1, -1};
    bool ready = descriptor >= 0;
    if (!ready) {
        SetLastError(ERROR_INVALID_HANDLE);
    } else if (::isatty(descriptor)) {
        // Raw mode goes first because cfmakeraw sets eight data bits and no parity; the other way
        // round it would undo those parts of the caller's settings.
        ready = MakePortRaw(descriptor) && (settings == nullptr || SetCommState(handle, settings));
    }
    if (ready && ::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        SetLastErrorFromErrno();
        ready = false;
    }
    if (!ready) {
        // Kept across CloseHandle, so that the caller gets the reason the set-up failed whatever
        // closing does to the last error.
        const DWORD error = GetLastError();
        CloseHandle(handle);
        SetLastError(error);
        return nullptr;
    }
    return std::unique_ptr<PrinterPort>(new PrinterPort(handle, descriptor, wake[0], wake[1]));
}

PrinterPort::PrinterPort(HANDLE handle, int descriptor, int wakeRead, int wakeWrite)
    : handle_(handle), descriptor_(descriptor), wakeRead_(wakeRead), wakeWrite_(wakeWrite) {}

PrinterPort::~PrinterPort() {
    Close();
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

bool PrinterPort::WaitReady(short events, int timeoutMs) {
    pollfd waits[2] = {{descriptor_, events, 0}, {wakeRead_, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(waits, 2, timeoutMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            SetLastErrorFromErrno();
            return false;
        }
        if (ready == 0) {
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
        // The pipe is looked at before the port, so an interrupt wins when both are ready. An
        // error or hang-up on the port also counts as ready and is left for the read or write that
        // follows.
        if (waits[1].revents != 0) {
            SetLastError(ERROR_OPERATION_ABORTED);
            return false;
        }
        return true;
    }
}

int PrinterPort::Read(BYTE* buffer, int size) {
    if (descriptor_ < 0 || !WaitReady(POLLIN, -1)) {
        return GetLastError() == ERROR_OPERATION_ABORTED ? 0 : -1;
    }
    for (;;) {
        const ssize_t count = ::read(descriptor_, buffer, static_cast<std::size_t>(size));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            SetLastErrorFromErrno();
            return -1;
        }
        return static_cast<int>(count);
    }
}

bool PrinterPort::Write(std::span<const BYTE> bytes) {
    while (!bytes.empty()) {
        // The time limit starts again for each round, so a slow device that keeps taking a few
        // bytes never times out, however long the whole write lasts.
        if (descriptor_ < 0 || !WaitReady(POLLOUT, kPortWriteTimeoutMs)) {
            return false;
        }
        const ssize_t count = ::write(descriptor_, bytes.data(), bytes.size());
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (count < 0) {
            SetLastErrorFromErrno();
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
    return true;
}

void PrinterPort::Interrupt() {
    const char wake = 1;
    // The pipe does not block, so a full one only makes this write fail; the bytes already in it
    // keep the waits ending, and the result can be ignored.
    [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite_, &wake, 1);
}

bool PrinterPort::Close() {
    if (handle_ == nullptr) {
        return true;
    }
    HANDLE handle = handle_;
    // Cleared before closing, so a second Close, such as the destructor's, answers true and does
    // not close the handle twice.
    handle_ = nullptr;
    descriptor_ = -1;
    return CloseHandle(handle) != FALSE;
}

}  // namespace platform
