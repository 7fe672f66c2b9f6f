// Where the program keeps the log file name it proposes when a log has none: the global
// option "Terminal Log File". The session log stores there the file the user chose in
// its dialog, so that the choice is proposed next time.
#pragma once

#include "foundation/strings.h"

class ILogFileNameStore {
public:
    virtual ~ILogFileNameStore() = default;
    virtual YUnicodeString GetLogFileName() = 0;
    virtual void SetLogFileName(const YUnicodeString& name) = 0;
};

// The store over the process's global configuration (under the configuration lock).
class GlobalLogFileNameStore : public ILogFileNameStore {
public:
    YUnicodeString GetLogFileName() override;
    void SetLogFileName(const YUnicodeString& name) override;
};
