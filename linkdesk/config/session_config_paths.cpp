// A session's paths: variables in paths and log file names.
#include <climits>

#include "foundation/path_variables.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/messages.h"
#include "platform/time.h"

namespace {

// A log file name longer than a path may be cannot be opened; it is refused before use.
constexpr int kSessionMaxLogPath = PATH_MAX - 1;

}  // namespace

// The host comes from the relevant side's configuration and stays empty when that side has none.
// The leading :: selects the free function, since this method hides it.
YUnicodeString SessionConfig::ExpandPath(const YUnicodeString& path) const {
    const ConnectConfig* config = GetRelevantConnectConfig();
    const YUnicodeString host = config != nullptr ? config->GetHostname() : YUnicodeString();
    return ::ExpandPath(path, host, name_);
}

// PathMatches gets the same host and session name that ExpandPath substitutes, so both agree on
// the variables' values.
bool SessionConfig::ExpandedPathEqual(const YUnicodeString& expanded,
                                      const YUnicodeString& other) const {
    const ConnectConfig* config = GetRelevantConnectConfig();
    const YUnicodeString host = config != nullptr ? config->GetHostname() : YUnicodeString();
    return PathMatches(expanded, other, host, name_);
}

YUnicodeString SessionConfig::GetExpandedLogFilename(IReportMessageParams* report) const {
    return GetExpandedLogFilename(Get(opt::LogFilename), report);
}

// An empty result means failure. The reason goes to the caller's report, or is dropped with
// ownReport when report is null.
YUnicodeString SessionConfig::GetExpandedLogFilename(const YUnicodeString& pattern,
                                                     IReportMessageParams* report) const {
    const ConnectConfig* config = GetRelevantConnectConfig();
    const YUnicodeString host = config != nullptr ? config->GetHostname() : YUnicodeString();
    // The time is read once, so the whole name is built from a single moment.
    platform::SYSTEMTIME now{};
    platform::GetLocalTime(&now);
    YReportMessageParams ownReport;
    IReportMessageParams& target = report != nullptr ? *report : ownReport;
    YUnicodeString result;
    if (!SubstituteVariables(result, pattern, target, host, name_, &now)) {
        return YUnicodeString();
    }
    // Both lengths count, because substitution can lengthen or shorten the text. With a PATH_MAX
    // of 4096, 4095 characters pass and 4096 are refused.
    if (pattern.GetLength() > kSessionMaxLogPath || result.GetLength() > kSessionMaxLogPath) {
        target.Reset(LDK_E_LOG_FILENAME_TOO_LONG);
        target.AddInsert(pattern.Left(64));
        return YUnicodeString();
    }
    return result;
}
