// Putting the serial settings on an open port through its device-control block.
#include "linkdesk/values/serial_device_config.h"
#include "platform/comm_state.h"

// Reads the port's current device-control block, overlays the stored settings and writes it back,
// so the fields that FillCommState leaves alone keep the values the port reported. A failed read
// returns before anything is written.
bool YSerialDeviceConfig::ApplyToPort(platform::HANDLE handle) const {
    platform::DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!platform::GetCommState(handle, &dcb)) {
        return false;
    }
    FillCommState(dcb);
    return platform::SetCommState(handle, &dcb);
}

void YSerialDeviceConfig::FillCommState(platform::DCB& dcb) const {
    dcb.BaudRate = static_cast<platform::DWORD>(baudRate.GetValue());
    dcb.Parity = static_cast<platform::BYTE>(parity.GetValue());
    dcb.StopBits = static_cast<platform::BYTE>(stopBits.GetValue());
    dcb.ByteSize = static_cast<platform::BYTE>(dataBits.GetValue());
    // Windows supports only binary transfers, so this flag has to be set.
    dcb.fBinary = 1;
    dcb.fParity = 1;
    dcb.fOutxCtsFlow = ctsFlow.GetValue() ? 1 : 0;
    dcb.fOutxDsrFlow = dsrFlow.GetValue() ? 1 : 0;
    dcb.fDsrSensitivity = dsrFlow.GetValue() ? 1 : 0;
    // The mask keeps the value inside a two-bit field: 2 stays 2, while 5 would become 1.
    dcb.fDtrControl = static_cast<platform::DWORD>(dtrFlowControl.GetValue()) & 3;
    dcb.fOutX = xonFlow.GetValue() ? 1 : 0;
    dcb.fInX = xonFlow.GetValue() ? 1 : 0;
    dcb.fRtsControl = static_cast<platform::DWORD>(rtsFlowControl.GetValue()) & 3;
    dcb.fAbortOnError = 0;
    dcb.XonLim = 64;
    dcb.XoffLim = 64;
    dcb.XonChar = 17;
    dcb.XoffChar = 19;
}
