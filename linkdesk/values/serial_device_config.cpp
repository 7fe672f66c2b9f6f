// The serial-port settings group: its members, their defaults and the forwarded life cycle.
#include "linkdesk/values/serial_device_config.h"

#include "platform/text.h"
#include "profile/profile_members.h"
#include "profile/profile_store.h"

namespace {

YUnicodeString Prefixed(const char16_t* prefix, const char16_t* name) {
    YUnicodeString text(prefix);
    text += YUnicodeString(name);
    return text;
}

}  // namespace

YSerialDeviceConfig::YSerialDeviceConfig(YProfileKey* key, const char16_t* prefix,
                                         const char16_t* portValueName) {
    baudRate.Init(key, Prefixed(prefix, u"Baud Rate"), 38400);
    parity.Init(key, Prefixed(prefix, u"Parity"), 0);
    stopBits.Init(key, Prefixed(prefix, u"Stop Bits"), 0);
    dataBits.Init(key, Prefixed(prefix, u"Data Bits"), 8);
    dsrFlow.Init(key, Prefixed(prefix, u"DSR Flow"), false);
    dtrFlowControl.Init(key, Prefixed(prefix, u"DTR Flow Control"), dsrFlow.GetValue() ? 2 : 1);
    ctsFlow.Init(key, Prefixed(prefix, u"CTS Flow"), true);
    rtsFlowControl.Init(key, Prefixed(prefix, u"RTS Flow Control"), ctsFlow.GetValue() ? 2 : 1);
    xonFlow.Init(key, Prefixed(prefix, u"XON Flow"), false);
    port.Init(key, portValueName, YUnicodeString());
}

YSerialDeviceConfig::YSerialDeviceConfig(const YSerialDeviceConfig& other) = default;

YSerialDeviceConfig::~YSerialDeviceConfig() = default;

std::array<YProfileData*, YSerialDeviceConfig::kMemberCount> YSerialDeviceConfig::Members() {
    return {&baudRate,       &parity,  &stopBits,       &dataBits, &dsrFlow,
            &dtrFlowControl, &ctsFlow, &rtsFlowControl, &xonFlow,  &port};
}

std::array<const YProfileData*, YSerialDeviceConfig::kMemberCount> YSerialDeviceConfig::Members()
    const {
    return {&baudRate,       &parity,  &stopBits,       &dataBits, &dsrFlow,
            &dtrFlowControl, &ctsFlow, &rtsFlowControl, &xonFlow,  &port};
}

bool YSerialDeviceConfig::Save(YProfileKey* key, bool force) {
    SaveHook(key, force);
    return SaveProfileMembers(Members(), key, force);
}

bool YSerialDeviceConfig::IsModified() const {
    return AnyProfileMemberModified(Members());
}

void YSerialDeviceConfig::Checkpoint() {
    CheckpointProfileMembers(Members());
}

void YSerialDeviceConfig::Rollback() {
    RollbackProfileMembers(Members());
}

void YSerialDeviceConfig::ApplyDelta(const YProfileData* source) {
    const auto* group = dynamic_cast<const YSerialDeviceConfig*>(source);
    if (!group) {
        return;
    }
    ApplyModifiedProfileMembers(Members(), group->Members());
}

YProfileData* YSerialDeviceConfig::Lookup(int index) {
    return ProfileMemberAt(Members(), index);
}

YProfileData* YSerialDeviceConfig::GetOption(const char16_t* name) {
    return name ? FindProfileMember(Members(), name) : nullptr;
}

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
