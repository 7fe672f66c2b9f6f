// The migration log "MigrateLog.txt" in the new configuration folder.
//
// The file is UTF-8 with a byte-order mark when it is new; an existing file keeps the
// encoding its mark announces, and each run appends to it. It is opened once without
// sharing (so a file another program holds open fails the open), then again shared for
// reading, and appended to. While open the destination is registered with the program's
// router for the topics 100, 101 and 102 (not 104, which only the wizard shows) and writes
// each report's text as it is. Closing (the destructor) appends an empty line pair, closes
// the file and unregisters the destination.
#pragma once

#include <mutex>

#include "foundation/report_destination.h"
#include "foundation/strings.h"
#include "foundation/text_file.h"

class YReportMessageRouter;

class LogFileDestination : public YReportMessageDestination {
public:
    static constexpr const char16_t* kFileName = u"MigrateLog.txt";

    explicit LogFileDestination(YReportMessageRouter* router);
    ~LogFileDestination() override;

    // Opens the log in the folder and registers the destination; false (nothing
    // registered) when the file cannot be opened.
    bool Open(const YUnicodeString& folder);
    const YUnicodeString& GetPath() const { return path_; }

    void OnReport(IReportMessageParams* report) override;
    void OnLogEvent(ILogEvent*) override {}

private:
    YReportMessageRouter* router_;
    YUnicodeString path_;
    YTextFile file_;
    std::mutex lock_;
    bool registered_ = false;
};
