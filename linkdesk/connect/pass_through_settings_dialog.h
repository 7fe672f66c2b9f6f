// PassThroughSettingsDialog (template 11417): the serial settings of the port that
// pass-through printing writes to, the "Printer " group of the global or a session's
// configuration: baud rate, data bits, parity, stop bits and the DTR/DSR, RTS/CTS and
// XON/XOFF flow controls. OK writes the choices into the group; Cancel leaves it alone.
//
// A stored baud rate the list does not offer is shown as an extra entry at its end and
// written back unchanged; a stored data-bits, parity or stop-bits value outside its list
// selects nothing, and OK then asks for a choice instead of writing a value no list holds.
#pragma once

#include "foundation_ui/y_dialog.h"

class YSerialDeviceConfig;

class PassThroughSettingsDialog : public YPluginDialog {
public:
    // The baud rates offered, in order.
    static constexpr int kBaudRates[] = {110,   300,   600,   1200,  2400,   4800,  9600,
                                         14400, 19200, 38400, 57600, 115200, 230000};

    PassThroughSettingsDialog(YSerialDeviceConfig* settings, platform::Wnd* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    YSerialDeviceConfig* settings_;
    int storedBaudRate_;
    int baudIndex_;      // into kBaudRates, or its size for the stored rate's extra entry
    int dataBitsIndex_;  // -1: the stored value is in no list
    int parityIndex_;
    int stopBitsIndex_;
    bool dtrDsr_;
    bool rtsCts_;
    bool xonXoff_;
};
