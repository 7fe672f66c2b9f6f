// Serial ports: the platform's device-control block (DCB) and GetCommState/SetCommState,
// over the termios settings of a terminal device (a serial port, or a pseudo-terminal in
// tests).
//
// What reaches the device (termios):
// - BaudRate (the standard rates from 50 to 4000000; others are refused), ByteSize 5-8,
//   Parity (PARENB, PARODD, and CMSPAR for mark and space), StopBits (CSTOPB);
// - fParity as input parity checking (INPCK);
// - fOutxCtsFlow and fRtsControl handshake together as CRTSCTS (Linux has one switch for
//   both directions of hardware flow control);
// - fOutX and fInX (IXON, IXOFF) with XonChar and XoffChar (VSTART, VSTOP);
// - fDtrControl and fRtsControl enable/disable as the DTR and RTS line levels (TIOCMBIS,
//   TIOCMBIC) where the device has modem lines; a pseudo-terminal has none.
// What cannot reach the device on Linux, and is only kept: DSR flow control
// (fOutxDsrFlow, fDsrSensitivity), DTR handshake, RTS toggle, CTS and RTS flow control
// apart from each other, one and a half stop bits (set as two), XonLim and XoffLim,
// fErrorChar and ErrorChar, fNull, EofChar, EvtChar, fAbortOnError, fTXContinueOnXoff and
// fBinary (the device is always binary). Each handle keeps the last block written through
// it, so GetCommState gives back what SetCommState wrote; the fields the device holds are
// read from the device. A device may ignore part of its termios settings without failing:
// a pseudo-terminal always keeps 8 data bits without parity (its driver resets CSIZE and
// PARENB), and GetCommState then reports what the device holds.
//
// A handle that is not a terminal fails with ERROR_NOT_SUPPORTED and nothing is changed; a
// block with a field out of range fails with ERROR_INVALID_PARAMETER.
#pragma once

#include "platform/handles.h"
#include "platform/types.h"

namespace platform {

struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
static_assert(sizeof(DCB) == 28);

constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE MARKPARITY = 3;
constexpr BYTE SPACEPARITY = 4;
constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE ONE5STOPBITS = 1;
constexpr BYTE TWOSTOPBITS = 2;
constexpr DWORD DTR_CONTROL_DISABLE = 0;
constexpr DWORD DTR_CONTROL_ENABLE = 1;
constexpr DWORD DTR_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_DISABLE = 0;
constexpr DWORD RTS_CONTROL_ENABLE = 1;
constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_TOGGLE = 3;

BOOL GetCommState(HANDLE file, DCB* dcb);
BOOL SetCommState(HANDLE file, const DCB* dcb);

}  // namespace platform
