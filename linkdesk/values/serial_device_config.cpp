// The serial-port settings group: its members, their defaults and the forwarded life cycle.
#include "linkdesk/values/serial_device_config.h"

#include "platform/text.h"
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
    bool saved = true;
    for (YProfileData* member : Members()) {
        saved = member->Save(key, force) && saved;
    }
    return saved;
}

bool YSerialDeviceConfig::IsModified() const {
    for (const YProfileData* member : Members()) {
        if (member->IsModified()) {
            return true;
        }
    }
    return false;
}

void YSerialDeviceConfig::Checkpoint() {
    for (YProfileData* member : Members()) {
        member->Checkpoint();
    }
}

void YSerialDeviceConfig::Rollback() {
    for (YProfileData* member : Members()) {
        member->Rollback();
    }
}

void YSerialDeviceConfig::ApplyDelta(const YProfileData* source) {
    const auto* group = dynamic_cast<const YSerialDeviceConfig*>(source);
    if (!group) {
        return;
    }
    const auto sources = group->Members();
    const auto members = Members();
    for (int i = 0; i < kMemberCount; ++i) {
        if (sources[i]->IsModified()) {
            members[i]->ApplyDelta(sources[i]);
        }
    }
}

YProfileData* YSerialDeviceConfig::Lookup(int index) {
    return index >= 0 && index < kMemberCount ? Members()[index] : nullptr;
}

YProfileData* YSerialDeviceConfig::GetOption(const char16_t* name) {
    for (YProfileData* member : Members()) {
        if (name && member->GetName().CompareNoCase(name) == 0) {
            return member;
        }
    }
    return nullptr;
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
