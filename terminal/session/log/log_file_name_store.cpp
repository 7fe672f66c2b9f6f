// The global log file name.
#include "terminal/session/log/log_file_name_store.h"

#include "foundation/locks.h"
#include "linkdesk/config/global_config.h"

// Reads and writes the one global option that holds the proposed log file name; each call fetches
// the configuration anew and keeps it locked until the name is copied.
YUnicodeString GlobalLogFileNameStore::GetLogFileName() {
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    YLock lock(config.Get());
    return config->Get(opt::global::TerminalLogFile);
}

void GlobalLogFileNameStore::SetLogFileName(const YUnicodeString& name) {
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    YLock lock(config.Get());
    config->Set(opt::global::TerminalLogFile, name);
}
