// Colour schemes: the 68-byte scheme record (four flag bytes, eight foreground and eight
// background colours) and the option that stores one named scheme as a binary value.
//
// A stored scheme that cannot be read (a value of another length than the record, written
// by a later version) is kept as it is: the option shows the default record, and its bytes
// are saved back unchanged until the user edits that scheme.
#pragma once

#include <vector>

#include "linkdesk/values/profile_records.h"
#include "profile/profile2.h"

struct ColorScheme {
    platform::BYTE flags[4];
    platform::COLORREF foreground[8];
    platform::COLORREF background[8];

    // Black on white.
    ColorScheme() : ColorScheme(0x000000, 0xFFFFFF) {}
    // The flag bytes 0, 1, 1, 1; every foreground one colour, every background the other.
    ColorScheme(platform::COLORREF foregroundColor, platform::COLORREF backgroundColor);

    // Every byte.
    friend bool operator==(const ColorScheme& a, const ColorScheme& b);
};
static_assert(sizeof(ColorScheme) == 68);

// One named scheme: the value name is the scheme's name.
class ProfileColorScheme : public YProfile2<ColorScheme, YProfileBinary> {
public:
    ProfileColorScheme() = default;
    // A new scheme, marked modified so that the next save writes it.
    ProfileColorScheme(const YUnicodeString& name, const ColorScheme& scheme);
    ProfileColorScheme(const ProfileColorScheme& other) = default;
    ProfileColorScheme& operator=(const ProfileColorScheme& other) = default;
    using YProfile2::operator=;

    // Loads the value `name` of the key. A readable value becomes the scheme, unmodified;
    // an unreadable one keeps its bytes and shows the default record, unmodified; an absent
    // one gives the default record, marked modified.
    void Load(YProfileKey& key, const YUnicodeString& name);
    // The stored bytes are written back as they were while the scheme is unreadable and
    // unedited; an edited scheme is written as a record.
    bool Save(YProfileKey* key, bool force) override;
    // Puts other colours into the current value (the system colours of "Windows"); an
    // unreadable scheme takes them as its checkpoint too, so its stored bytes stay.
    void ShowColors(const ColorScheme& scheme);

    // True while the scheme holds stored bytes it could not read.
    bool IsUnreadable() const { return !keptBytes_.empty(); }

private:
    std::vector<platform::BYTE> keptBytes_;
};
