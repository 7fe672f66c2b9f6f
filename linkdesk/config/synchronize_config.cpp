// The named synchronisation configuration: a container over its one profile.
#include "linkdesk/config/synchronize_config.h"

// Registers one profile with the record base, which runs its life cycle over the listed members.
// Both constructors list their own profile_, so a copy works on its own profile and not its
// source's; assignment copies only the name and the profile.
SynchronizeConfig::SynchronizeConfig(const char16_t* name, YProfileKey* key)
    : YProfileRecord(ProfileRecordSave::Whole) {
    ListMembers({&profile_});
    const YUnicodeString valueName(name ? name : u"");
    SetName(valueName);
    profile_.Load(key, valueName);
}

SynchronizeConfig::SynchronizeConfig(const SynchronizeConfig& other)
    : YUnknown(other), YProfileRecord(other), profile_(other.profile_) {
    ListMembers({&profile_});
}

SynchronizeConfig& SynchronizeConfig::operator=(const SynchronizeConfig& other) {
    if (&other != this) {
        SetName(other.GetName());
        profile_ = other.profile_;
    }
    return *this;
}

SynchronizeConfig::~SynchronizeConfig() = default;

YProfileData* SynchronizeConfig::Lookup(const char16_t* name) {
    // A null name is answered with null before any comparison.
    return name && profile_.GetName().CompareNoCase(name) == 0 ? &profile_ : nullptr;
}
