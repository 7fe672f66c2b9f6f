// GetCommState and SetCommState over termios, with each handle's last written block kept
// for the settings termios cannot hold (comm_state.h).
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/comm_state.h"
#include "platform/errors.h"

namespace platform {

namespace {

// Translates a DCB to terminal settings and back. Both calls begin with ReadTerminal, which finds
// the descriptor and its current termios. SetCommState edits those settings, applies them and then
// remembers the DCB in a map shared by all threads. GetCommState starts from the remembered block,
// or from defaults, and overwrites what termios can answer, so the device's real state wins and
// the other fields keep their last written value. The map is touched only while ShadowLock is
// held.
struct BaudSpeed {
    DWORD rate;
    speed_t speed;
};

// The B constants are codes and need not equal the rate, hence the pairs. SetCommState refuses a
// rate that is not listed here.
constexpr BaudSpeed kBaudSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// Indexed by ByteSize - 5, so 8 bits take entry 3, CS8. SetCommState checks the range 5 to 8
// before using it.
constexpr tcflag_t kByteSizes[] = {CS5, CS6, CS7, CS8};

// The block last written through each handle, with the object it was written to (handle
// values are never reused, but a closed handle's entry is dropped when next seen).
struct CommShadow {
    // Weak, so that remembering a block does not keep a closed handle's object alive.
    std::weak_ptr<KernelObject> object;
    DCB dcb;
};

std::mutex& ShadowLock() {
    static std::mutex lock;
    return lock;
}

std::map<HANDLE, CommShadow>& Shadows() {
    static std::map<HANDLE, CommShadow> shadows;
    return shadows;
}

DCB ShadowOf(HANDLE file, const std::shared_ptr<KernelObject>& object) {
    std::lock_guard<std::mutex> guard(ShadowLock());
    for (auto it = Shadows().begin(); it != Shadows().end();) {
        // Every lookup sweeps the whole map for objects that are gone. erase returns the next
        // entry, which keeps the iteration valid.
        it = it->second.object.expired() ? Shadows().erase(it) : std::next(it);
    }
    const auto found = Shadows().find(file);
    // The handle value alone is not enough: the block counts only if it was written to this same
    // object.
    if (found != Shadows().end() && found->second.object.lock() == object) {
        return found->second.dcb;
    }
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    dcb.fBinary = 1;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    return dcb;
}

// The terminal descriptor behind the handle and its settings, or -1 with the last error
// set.
int ReadTerminal(HANDLE file, std::shared_ptr<KernelObject>* object, termios* settings) {
    *object = LookupHandle(file);
    // The last error is left as LookupHandle set it. On success the caller's shared pointer keeps
    // the object alive while the descriptor is in use.
    if (!*object) {
        return -1;
    }
    const int descriptor = (*object)->NativeDescriptor();
    // The negative case is tested first so isatty sees only real descriptors. Files and pipes end
    // here as not supported.
    if (descriptor < 0 || !isatty(descriptor)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return -1;
    }
    if (tcgetattr(descriptor, settings) != 0) {
        SetLastErrorFromErrno();
        return -1;
    }
    return descriptor;
}

void SetFlag(tcflag_t& flags, tcflag_t flag, bool on) {
    flags = on ? (flags | flag) : (flags & ~flag);
}

// Raises or drops a modem line where the device has one; a device without modem lines
// (a pseudo-terminal) ignores it.
void SetModemLine(int descriptor, int line, DWORD control) {
    // Serves RTS as well as DTR, which works because the enable and disable values are the same
    // for both. Any other value, such as handshake, leaves the line alone.
    if (control == DTR_CONTROL_ENABLE || control == DTR_CONTROL_DISABLE) {
        ioctl(descriptor, control == DTR_CONTROL_ENABLE ? TIOCMBIS : TIOCMBIC, &line);
    }
}

}  // namespace

BOOL GetCommState(HANDLE file, DCB* dcb) {
    std::shared_ptr<KernelObject> object;
    termios settings{};
    if (ReadTerminal(file, &object, &settings) < 0) {
        return FALSE;
    }
    if (!dcb) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DCB result = ShadowOf(file, object);
    for (const BaudSpeed& baud : kBaudSpeeds) {
        // A speed missing from the table leaves the remembered rate in place, which is 0 when
        // nothing was written through this handle.
        if (baud.speed == cfgetospeed(&settings)) {
            result.BaudRate = baud.rate;
        }
    }
    const tcflag_t size = settings.c_cflag & CSIZE;
    result.ByteSize = static_cast<BYTE>(size == CS5 ? 5 : size == CS6 ? 6 : size == CS7 ? 7 : 8);
    const tcflag_t parity = settings.c_cflag & (PARENB | PARODD | CMSPAR);
    // CMSPAR turns odd into mark and even into space, but only while PARENB is on; without PARENB
    // the other two bits mean nothing.
    result.Parity = !(parity & PARENB)  ? NOPARITY
                    : (parity & CMSPAR) ? ((parity & PARODD) ? MARKPARITY : SPACEPARITY)
                    : (parity & PARODD) ? ODDPARITY
                                        : EVENPARITY;
    if (!(settings.c_cflag & CSTOPB)) {
        result.StopBits = ONESTOPBIT;
    } else if (result.StopBits != ONE5STOPBITS) {
        result.StopBits = TWOSTOPBITS;
    }
    result.fParity = (settings.c_iflag & INPCK) ? 1 : 0;
    const bool hardwareFlow = (settings.c_cflag & CRTSCTS) != 0;
    // CRTSCTS is one switch for both directions, while the DCB has two fields. When it is off,
    // neither field may claim flow control; when it is on, a remembered block that uses just one
    // of them is returned as written, and both are set only if it uses neither.
    if (!hardwareFlow) {
        result.fOutxCtsFlow = 0;
        if (result.fRtsControl == RTS_CONTROL_HANDSHAKE) {
            result.fRtsControl = RTS_CONTROL_ENABLE;
        }
    } else if (!result.fOutxCtsFlow && result.fRtsControl != RTS_CONTROL_HANDSHAKE) {
        result.fOutxCtsFlow = 1;
        result.fRtsControl = RTS_CONTROL_HANDSHAKE;
    }
    result.fOutX = (settings.c_iflag & IXON) ? 1 : 0;
    result.fInX = (settings.c_iflag & IXOFF) ? 1 : 0;
    result.XonChar = static_cast<char>(settings.c_cc[VSTART]);
    result.XoffChar = static_cast<char>(settings.c_cc[VSTOP]);
    *dcb = result;
    return TRUE;
}

BOOL SetCommState(HANDLE file, const DCB* dcb) {
    std::shared_ptr<KernelObject> object;
    termios settings{};
    const int descriptor = ReadTerminal(file, &object, &settings);
    if (descriptor < 0) {
        return FALSE;
    }
    const BaudSpeed* baud = nullptr;
    for (const BaudSpeed& candidate : kBaudSpeeds) {
        // `dcb` is tested inside the loop because the null check comes only after it.
        if (dcb && candidate.rate == dcb->BaudRate) {
            baud = &candidate;
        }
    }
    if (!dcb || !baud || dcb->ByteSize < 5 || dcb->ByteSize > 8 || dcb->Parity > SPACEPARITY ||
        dcb->StopBits > TWOSTOPBITS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    cfsetspeed(&settings, baud->speed);
    settings.c_cflag = (settings.c_cflag & ~CSIZE) | kByteSizes[dcb->ByteSize - 5];
    SetFlag(settings.c_cflag, PARENB, dcb->Parity != NOPARITY);
    SetFlag(settings.c_cflag, PARODD, dcb->Parity == ODDPARITY || dcb->Parity == MARKPARITY);
    // Mark parity sets PARENB, PARODD and CMSPAR, space parity the same without PARODD, which is
    // how GetCommState tells them apart.
    SetFlag(settings.c_cflag, CMSPAR, dcb->Parity == MARKPARITY || dcb->Parity == SPACEPARITY);
    // 1.5 and 2 stop bits both set the flag; the difference survives only in the remembered block.
    SetFlag(settings.c_cflag, CSTOPB, dcb->StopBits != ONESTOPBIT);
    SetFlag(settings.c_iflag, INPCK, dcb->fParity != 0);
    SetFlag(settings.c_cflag, CRTSCTS,
            dcb->fOutxCtsFlow || dcb->fRtsControl == RTS_CONTROL_HANDSHAKE);
    SetFlag(settings.c_iflag, IXON, dcb->fOutX != 0);
    SetFlag(settings.c_iflag, IXOFF, dcb->fInX != 0);
    settings.c_cc[VSTART] = static_cast<cc_t>(dcb->XonChar);
    settings.c_cc[VSTOP] = static_cast<cc_t>(dcb->XoffChar);
    if (tcsetattr(descriptor, TCSANOW, &settings) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    // The modem lines are changed only after the settings were accepted, so a refused block does
    // not move them.
    SetModemLine(descriptor, TIOCM_DTR, dcb->fDtrControl);
    SetModemLine(descriptor, TIOCM_RTS, dcb->fRtsControl);
    std::lock_guard<std::mutex> guard(ShadowLock());
    // Stored last, so after a failed call GetCommState still builds on the previous block.
    Shadows()[file] = CommShadow{object, *dcb};
    return TRUE;
}

}  // namespace platform
