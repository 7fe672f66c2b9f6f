// The settings of a serial port as one composite option: nine numbers and flags stored as
// prefix + member name ("Printer Baud Rate", ...) and the port's name stored under its own
// value name ("Printer Port"), with the life cycle run over the members in table order
// (YProfileRecord).
//
// Defaults: 38400 baud, no parity (0), one stop bit (0), 8 data bits, DSR flow off, DTR
// flow control 2 when DSR flow is on else 1, CTS flow on, RTS flow control 2 when CTS flow
// is on else 1, XON flow off, an empty port. The flow-control defaults follow the flags as
// loaded, so a store holding only the older flags gains matching values at the next save.
//
// ApplyDelta copies only the members that the source reports modified (changed since its
// last load, checkpoint or save): a source checkpointed after its change contributes
// nothing. The group has no text and no VARIANT form.
#pragma once

#include "linkdesk/values/profile_dword.h"
#include "platform/handles.h"
#include "profile/profile_record.h"

namespace platform {
struct DCB;
}

class YSerialDeviceConfig : public YProfileRecord {
public:
    static constexpr int kMemberCount = 10;

    YSerialDeviceConfig(YProfileKey* key, const char16_t* prefix, const char16_t* portValueName);
    YSerialDeviceConfig(const YSerialDeviceConfig& other);
    YSerialDeviceConfig& operator=(const YSerialDeviceConfig&) = delete;
    ~YSerialDeviceConfig() override;

    // Lookup(index) answers member `index` (0-9 in table order); null outside.

    // The member whose value name equals `name` without regard to case; null when none does.
    virtual YProfileData* GetOption(const char16_t* name);
    // Each member whose value the key holds reads it again (unmodified at the stored
    // value); the others keep their values.
    void Reload(YProfileKey* key);

    // Puts the settings on an open serial port through its device-control block; true when
    // the port took them. Reads the block first (a handle that is not a port fails there
    // and nothing is written).
    bool ApplyToPort(platform::HANDLE port) const;
    // Writes the settings into a device-control block (the fields they decide).
    void FillCommState(platform::DCB& dcb) const;

    YProfile<int> baudRate;
    YProfile<int> parity;
    YProfile<int> stopBits;
    YProfile<int> dataBits;
    YProfile<bool> dsrFlow;
    YProfile<int> dtrFlowControl;
    YProfile<bool> ctsFlow;
    YProfile<int> rtsFlowControl;
    YProfile<bool> xonFlow;
    YProfile2<YUnicodeString, YProfileSz> port;

private:
    // Lists the members in table order.
    void ListOwnMembers();
};
