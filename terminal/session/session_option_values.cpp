// Typed option reads of the session.
#include "terminal/session/session_option_values.h"

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/values/profile_dword.h"
#include "linkdesk/values/text_states.h"

namespace {

// Finds an option by name and uses dynamic_cast to test whether it is stored as the wanted type; a
// null or another type gives null, which the reads turn into false, 0 or empty text and the
// setters into no change. SessionFlag tries a bool, then a tri-state, then falls back on
// SessionNumber. The global reads ask the global configuration directly.
template <class Option>
Option* SessionOptionAs(const SessionConfig& config, const char16_t* name) {
    return dynamic_cast<Option*>(const_cast<SessionConfig&>(config).GetOption(name));
}

}  // namespace

bool SessionFlag(const SessionConfig& config, const char16_t* name) {
    if (const auto* flag = SessionOptionAs<YProfile<bool>>(config, name)) {
        return flag->GetValue();
    }
    // A tri-state option decides here: any state but on reads as false, without trying the number.
    if (const auto* state = SessionOptionAs<YProfile<YTriState>>(config, name)) {
        return state->GetValue() == YTriStateOn;
    }
    // Some switches are stored as numbers.
    return SessionNumber(config, name) != 0;
}

int SessionNumber(const SessionConfig& config, const char16_t* name) {
    if (const auto* number = SessionOptionAs<YProfile<int>>(config, name)) {
        return number->GetValue();
    }
    if (const auto* number = SessionOptionAs<YProfile<unsigned int>>(config, name)) {
        // Values above the int range wrap: 4294967295 reads as -1.
        return static_cast<int>(number->GetValue());
    }
    return 0;
}

YUnicodeString SessionText(const SessionConfig& config, const char16_t* name) {
    if (const auto* text = SessionOptionAs<YProfileString>(config, name)) {
        return text->GetValue();
    }
    return YUnicodeString();
}

void SetSessionText(SessionConfig& config, const char16_t* name, const YUnicodeString& value) {
    if (auto* text = SessionOptionAs<YProfileString>(config, name)) {
        *text = value;
    }
}

// Narrower than SessionFlag: a switch stored as a tri-state or a number is left unchanged.
void SetSessionFlag(SessionConfig& config, const char16_t* name, bool value) {
    if (auto* flag = SessionOptionAs<YProfile<bool>>(config, name)) {
        *flag = value;
    }
}

void SetSessionNumber(SessionConfig& config, const char16_t* name, int value) {
    if (auto* number = SessionOptionAs<YProfile<int>>(config, name)) {
        *number = value;
    }
}

bool GlobalFlag(const char16_t* name) {
    // Some switches of the global options are stored as numbers.
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    // Either form being on is enough.
    return config->GetFlag(name) || config->GetNumber(name) != 0;
}

int GlobalNumber(const char16_t* name) {
    return GetGlobalConfig()->GetNumber(name);
}
