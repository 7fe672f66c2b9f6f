// The named synchronisation configuration: a container over its one profile.
#include "linkdesk/config/synchronize_config.h"

#include "profile/profile_members.h"

SynchronizeConfig::SynchronizeConfig(const char16_t* name, YProfileKey* key) {
    const YUnicodeString valueName(name ? name : u"");
    SetName(valueName);
    profile_.Load(key, valueName);
}

SynchronizeConfig::SynchronizeConfig(const SynchronizeConfig& other)
    : YUnknown(other), YProfileData(other), profile_(other.profile_) {}

SynchronizeConfig& SynchronizeConfig::operator=(const SynchronizeConfig& other) {
    if (&other != this) {
        SetName(other.GetName());
        profile_ = other.profile_;
    }
    return *this;
}

SynchronizeConfig::~SynchronizeConfig() = default;

bool SynchronizeConfig::Save(YProfileKey* key, bool force) {
    SaveHook(key, force);
    return key != nullptr && FinishProfileSave(*key, profile_.Save(key, force));
}

bool SynchronizeConfig::IsModified() const {
    return profile_.IsModified();
}

void SynchronizeConfig::Checkpoint() {
    profile_.Checkpoint();
}

void SynchronizeConfig::Rollback() {
    profile_.Rollback();
}

void SynchronizeConfig::ApplyDelta(const YProfileData* source) {
    const auto* other = dynamic_cast<const SynchronizeConfig*>(source);
    if (other && other != this && other->profile_.IsModified()) {
        profile_.ApplyDelta(&other->profile_);
    }
}

YProfileData* SynchronizeConfig::Lookup(int index) {
    return index == 0 ? &profile_ : nullptr;
}

YProfileData* SynchronizeConfig::Lookup(const char16_t* name) {
    return name && profile_.GetName().CompareNoCase(name) == 0 ? &profile_ : nullptr;
}
