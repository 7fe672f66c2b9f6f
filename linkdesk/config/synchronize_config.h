// A named synchronisation configuration of the file-transfer program: a counted container
// of one stored member, its SynchronizeProfile, loaded from and saved to the
// configuration's own key (below "SynchronizeDB" of the configuration store), with the life
// cycle run over that member (YProfileRecord; a save flushes the key). The
// container's value name is the configuration's name.
//
// SynchronizePrePopulateInfo carries three texts that the file-transfer program hands over
// to pre-fill a new synchronisation.
#pragma once

#include "foundation/counted_object.h"
#include "linkdesk/config/synchronize_profile.h"
#include "profile/profile_record.h"

class SynchronizeConfig : public YUnknown<platform::IUnknown>, public YProfileRecord {
public:
    // Names the container and its profile `name` and loads the profile from `key`.
    SynchronizeConfig(const char16_t* name, YProfileKey* key);
    SynchronizeConfig(const SynchronizeConfig& other);
    // Copies the profile (and the name).
    SynchronizeConfig& operator=(const SynchronizeConfig& other);
    ~SynchronizeConfig() override;

    // Lookup(index) answers the member at that index (only 0), else null.
    using YProfileRecord::Lookup;
    // The member whose value name equals `name` without regard to case, else null.
    YProfileData* Lookup(const char16_t* name);

    SynchronizeProfile& GetProfile() { return profile_; }
    const SynchronizeProfile& GetProfile() const { return profile_; }

private:
    SynchronizeProfile profile_;
};

class SynchronizePrePopulateInfo : public YUnknown<platform::IUnknown> {
public:
    SynchronizePrePopulateInfo() = default;
    SynchronizePrePopulateInfo(const SynchronizePrePopulateInfo& other) = default;
    SynchronizePrePopulateInfo& operator=(const SynchronizePrePopulateInfo& other) = default;

    YUnicodeString first;
    YUnicodeString second;
    YUnicodeString third;
};
