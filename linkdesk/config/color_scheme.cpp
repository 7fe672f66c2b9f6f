// The colour-scheme record and the option of one named scheme.
#include "linkdesk/config/color_scheme.h"

#include <cstring>

#include "profile/profile_store.h"

// Fills, compares, loads and saves one scheme record. Load tries the value as a record first, then
// as raw bytes to be kept, and last falls back to the default record. Save tells an untouched
// unreadable scheme from an edited one by comparing value_ with previous_ and checking the
// modified flag, so code that sets value_ on such a scheme also decides, through previous_,
// whether the kept bytes survive.
ColorScheme::ColorScheme(platform::COLORREF foregroundColor, platform::COLORREF backgroundColor)
    : flags{0, 1, 1, 1} {
    for (int i = 0; i < 8; ++i) {
        foreground[i] = foregroundColor;
        background[i] = backgroundColor;
    }
}

// The members fill the record, 4 + 8 * 4 + 8 * 4 = 68 bytes, so there is no padding that could
// make equal schemes differ.
bool operator==(const ColorScheme& a, const ColorScheme& b) {
    return std::memcmp(&a, &b, sizeof(ColorScheme)) == 0;
}

ProfileColorScheme::ProfileColorScheme(const YUnicodeString& name, const ColorScheme& scheme) {
    SetName(name);
    value_ = scheme;
    previous_ = scheme;
    SetModified(true);
}

void ProfileColorScheme::Load(YProfileKey& key, const YUnicodeString& name) {
    SetName(name);
    keptBytes_.clear();
    if (Init(&key)) {
        return;
    }
    platform::DWORD size = 0;
    // The null buffer asks for the length alone. An empty value goes on to the default record,
    // since empty keptBytes_ means "readable".
    if (key.GetBinary(name, nullptr, size) && size > 0) {
        std::vector<platform::BYTE> bytes(size);
        if (key.GetBinary(name, bytes.data(), size)) {
            bytes.resize(size);
            keptBytes_ = std::move(bytes);
            value_ = ColorScheme();
            previous_ = value_;
            SetModified(false);
            return;
        }
    }
    Init(&key, ColorScheme());
}

bool ProfileColorScheme::Save(YProfileKey* key, bool force) {
    if (IsUnreadable()) {
        if (value_ == previous_ && !IsModifiedFlag()) {
            if (!force) {
                return true;
            }
            const bool written =
                key && key->SetBinary(GetName(), keptBytes_.data(),
                                      static_cast<platform::DWORD>(keptBytes_.size()));
            return FinishSave(written);
        }
        keptBytes_.clear();
    }
    return YProfile2::Save(key, force);
}

void ProfileColorScheme::ShowColors(const ColorScheme& scheme) {
    value_ = scheme;
    if (IsUnreadable()) {
        previous_ = scheme;
    }
}
