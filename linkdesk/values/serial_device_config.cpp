// The serial-port settings group: its members and their defaults.
#include "linkdesk/values/serial_device_config.h"

#include "platform/text.h"
#include "profile/profile_members.h"
#include "profile/profile_store.h"

namespace {

// With the prefix "X " the value name "Baud Rate" becomes "X Baud Rate", so several groups can
// share one key.
YUnicodeString Prefixed(const char16_t* prefix, const char16_t* name) {
    YUnicodeString text(prefix);
    text += YUnicodeString(name);
    return text;
}

}  // namespace

YSerialDeviceConfig::YSerialDeviceConfig(YProfileKey* key, const char16_t* prefix,
                                         const char16_t* portValueName)
    : YProfileRecord(ProfileRecordSave::Nested) {
    baudRate.Init(key, Prefixed(prefix, u"Baud Rate"), 38400);
    parity.Init(key, Prefixed(prefix, u"Parity"), 0);
    stopBits.Init(key, Prefixed(prefix, u"Stop Bits"), 0);
    dataBits.Init(key, Prefixed(prefix, u"Data Bits"), 8);
    dsrFlow.Init(key, Prefixed(prefix, u"DSR Flow"), false);
    // The default depends on the DSR value just loaded, so dsrFlow must be initialised first: 2
    // when it is on, 1 when it is off.
    dtrFlowControl.Init(key, Prefixed(prefix, u"DTR Flow Control"), dsrFlow.GetValue() ? 2 : 1);
    ctsFlow.Init(key, Prefixed(prefix, u"CTS Flow"), true);
    // This follows ctsFlow in the same way; with neither value stored, CTS is on and the default
    // here is 2.
    rtsFlowControl.Init(key, Prefixed(prefix, u"RTS Flow Control"), ctsFlow.GetValue() ? 2 : 1);
    xonFlow.Init(key, Prefixed(prefix, u"XON Flow"), false);
    // The port's value name is used as given, without the prefix.
    port.Init(key, portValueName, YUnicodeString());
    ListOwnMembers();
}

YSerialDeviceConfig::YSerialDeviceConfig(const YSerialDeviceConfig& other)
    : YProfileRecord(other),
      baudRate(other.baudRate),
      parity(other.parity),
      stopBits(other.stopBits),
      dataBits(other.dataBits),
      dsrFlow(other.dsrFlow),
      dtrFlowControl(other.dtrFlowControl),
      ctsFlow(other.ctsFlow),
      rtsFlowControl(other.rtsFlowControl),
      xonFlow(other.xonFlow),
      port(other.port) {
    // The list holds addresses of options, so the copy must list its own; those of the other
    // object would lead to the wrong options.
    ListOwnMembers();
}

YSerialDeviceConfig::~YSerialDeviceConfig() = default;

// A new option has to be added here, in the copy constructor and in Reload; GetOption searches
// only the listed members.
void YSerialDeviceConfig::ListOwnMembers() {
    ListMembers({&baudRate, &parity, &stopBits, &dataBits, &dsrFlow, &dtrFlowControl, &ctsFlow,
                 &rtsFlowControl, &xonFlow, &port});
}

YProfileData* YSerialDeviceConfig::GetOption(const char16_t* name) {
    return name ? FindProfileMember(Members(), name) : nullptr;
}

// No defaults are passed here, so those of DTR and RTS are not derived again from the reloaded DSR
// and CTS values.
void YSerialDeviceConfig::Reload(YProfileKey* key) {
    baudRate.LoadValue(key);
    parity.LoadValue(key);
    stopBits.LoadValue(key);
    dataBits.LoadValue(key);
    dsrFlow.LoadValue(key);
    dtrFlowControl.LoadValue(key);
    ctsFlow.LoadValue(key);
    rtsFlowControl.LoadValue(key);
    xonFlow.LoadValue(key);
    port.Init(key);
}
