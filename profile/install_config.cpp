// The install folder record of the settings export.
#include "profile/install_config.h"

const std::array<InstallConfig::Member, 1> InstallConfig::Members = {{
    {[](InstallConfig& config) -> YProfileData& { return config.MainDirectory; },
     u"Main Directory"},
}};

InstallConfig::InstallConfig(YProfileKey* key) {
    SetMemberNames();
    MainDirectory = YUnicodeString();
    MainDirectory.Init(key);
}
