// InstallConfig: the product's install folder as the settings export records it, the
// string value "Main Directory" of the key "Install".
#pragma once

#include <array>

#include "foundation/counted_object.h"
#include "profile/profile2.h"
#include "profile/profile_struct.h"

class InstallConfig : public YProfileStruct<InstallConfig>, public YUnknown<platform::IUnknown> {
public:
    // Reads "Main Directory" from the key (the caller opens "Install" or a path ending in
    // it; null reads nothing). An absent value leaves the empty string, not modified. The
    // object holds one reference: hold it in a YUnknownPointer<InstallConfig> made with
    // attach.
    explicit InstallConfig(YProfileKey* key);

    YProfile2<YUnicodeString, YProfileSz> MainDirectory;

    static const std::array<Member, 1> Members;
};
