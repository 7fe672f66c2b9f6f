// A named synchronisation configuration of the file-transfer program: a counted container
// of one stored member, its SynchronizeProfile, loaded from and saved to the
// configuration's own key (below "SynchronizeDB" of the configuration store). The
// container's value name is the configuration's name.
//
// SynchronizePrePopulateInfo carries three texts that the file-transfer program hands over
// to pre-fill a new synchronisation.
#pragma once

#include "foundation/counted_object.h"
#include "linkdesk/config/synchronize_profile.h"

class SynchronizeConfig : public YUnknown<platform::IUnknown>, public YProfileData {
public:
    // Names the container and its profile `name` and loads the profile from `key`.
    SynchronizeConfig(const char16_t* name, YProfileKey* key);
    SynchronizeConfig(const SynchronizeConfig& other);
    // Copies the profile (and the name).
    SynchronizeConfig& operator=(const SynchronizeConfig& other);
    ~SynchronizeConfig() override;

    // Each operation runs on every member.
    bool Save(YProfileKey* key, bool force) override;
    bool IsModified() const override;
    void Checkpoint() override;
    void Rollback() override;
    // Takes over each member of the other container that is modified.
    void ApplyDelta(const YProfileData* source) override;
    // The member at that index (only 0), else null.
    YProfileData* Lookup(int index) override;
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
