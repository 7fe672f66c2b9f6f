// The option objects of the global configuration, made from catalogue entries, and the
// number option that keeps a stored value outside its range.
#pragma once

#include <memory>

#include "linkdesk/config/global_options.h"
#include "linkdesk/values/profile_dword.h"

// A number with a range (or a set of known values): a stored number outside it is used as
// the value the range gives, and the stored number is written back as it was by every save
// until the value is changed.
class GlobalRangedNumber : public YProfile<int> {
public:
    explicit GlobalRangedNumber(const GlobalOptionEntry& entry) : entry_(entry) {}
    GlobalRangedNumber(const GlobalRangedNumber&) = default;
    using YProfile<int>::operator=;

    bool Save(YProfileKey* key, bool force) override;
    // The value the range gives for a stored number.
    int Adjust(int stored) const;

protected:
    bool LoadBinaryData(YProfileKey* key) override;

private:
    const GlobalOptionEntry& entry_;
    bool keepsStored_ = false;
    int stored_ = 0;
    int adjusted_ = 0;
};

// What decides the defaults that are not constants.
struct GlobalOptionContext {
    bool versionExisted = false;  // the key held "Version" before loading
    platform::DWORD now = 0;      // seconds since 1970
};

// A new option for the entry, named `name` and loaded from `key` (null: the default).
std::unique_ptr<YProfileData> MakeGlobalOption(const GlobalOptionEntry& entry, const char16_t* name,
                                               YProfileKey* key,
                                               const GlobalOptionContext& context);
// Reads the entry's value from `key` again when the key holds it, unmodified at that
// value; false when it does not (the option keeps its value).
bool ReloadGlobalOption(const GlobalOptionEntry& entry, YProfileData& option, YProfileKey& key);
