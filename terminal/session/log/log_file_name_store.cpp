// The global log file name.
#include "terminal/session/log/log_file_name_store.h"

#include "foundation/locks.h"
#include "linkdesk/config/global_config.h"

namespace {

constexpr const char16_t* kLogFileNameOption = u"Terminal Log File";

}  // namespace

YUnicodeString GlobalLogFileNameStore::GetLogFileName() {
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    YLock lock(config.Get());
    return config->GetText(kLogFileNameOption);
}

void GlobalLogFileNameStore::SetLogFileName(const YUnicodeString& name) {
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    YLock lock(config.Get());
    config->SetText(kLogFileNameOption, name);
}
