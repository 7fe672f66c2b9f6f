// Typed reads and writes of a session's options by name.
#include "linkdesk/config/session_config.h"
#include "linkdesk/values/profile_dword.h"
#include "linkdesk/values/text_states.h"

namespace {

// Reads and writes a session's options by name, where the option's type is known only at run time.
// Each accessor asks GetOption for the option and tries dynamic_cast against the types it can
// handle. When none fits, a getter gives false, 0 or an empty string and a setter changes nothing.
template <class Option>
Option* SessionConfigOptionAs(const SessionConfig& config, const char16_t* name) {
    return dynamic_cast<Option*>(const_cast<SessionConfig&>(config).GetOption(name));
}

}  // namespace

bool SessionConfig::GetFlag(const char16_t* name) const {
    if (const auto* flag = SessionConfigOptionAs<YProfile<bool>>(*this, name)) {
        return flag->GetValue();
    }
    if (const auto* state = SessionConfigOptionAs<YProfile<YTriState>>(*this, name)) {
        return state->GetValue() == YTriStateOn;
    }
    // A numeric option counts as set unless it is 0, so 2 gives true; a name that fits no type
    // comes back as 0 and gives false.
    return GetNumber(name) != 0;
}

void SessionConfig::SetFlag(const char16_t* name, bool value) {
    // Takes effect on bool options only; a tri-state or numeric option that GetFlag can read keeps
    // its value.
    if (auto* flag = SessionConfigOptionAs<YProfile<bool>>(*this, name)) {
        *flag = value;
    }
}

int SessionConfig::GetNumber(const char16_t* name) const {
    if (const auto* number = SessionConfigOptionAs<YProfile<int>>(*this, name)) {
        return number->GetValue();
    }
    if (const auto* number = SessionConfigOptionAs<YProfile<unsigned int>>(*this, name)) {
        // Values above the int range come out negative: 0xFFFFFFFF is returned as -1.
        return static_cast<int>(number->GetValue());
    }
    return 0;
}

void SessionConfig::SetNumber(const char16_t* name, int value) {
    if (auto* number = SessionConfigOptionAs<YProfile<int>>(*this, name)) {
        *number = value;
    }
}

YUnicodeString SessionConfig::GetText(const char16_t* name) const {
    if (const auto* text = SessionConfigOptionAs<YProfileString>(*this, name)) {
        return text->GetValue();
    }
    return YUnicodeString();
}

void SessionConfig::SetText(const char16_t* name, const YUnicodeString& value) {
    if (auto* text = SessionConfigOptionAs<YProfileString>(*this, name)) {
        *text = value;
    }
}
