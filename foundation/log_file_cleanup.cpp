// Removing the daily files of a log destination that are older than the days to keep.
#include "foundation/file.h"
#include "foundation/folders.h"
#include "foundation/log_file_destination.h"
#include "foundation/paths.h"
#include "foundation/time_values.h"

using namespace platform;

namespace {

// The date of a daily file's name (prefix + "YYYYMMDD.log"): false unless all eight date
// characters are digits and no part is 0.
bool DateOfDailyName(const YUnicodeString& name, const YUnicodeString& prefix, int& year,
                     int& month, int& day) {
    if (name.GetLength() != prefix.GetLength() + 12 || name.Left(prefix.GetLength()) != prefix ||
        name.Right(4) != YUnicodeString(u".log")) {
        return false;
    }
    int parts[3] = {0, 0, 0};
    constexpr int kWidths[3] = {4, 2, 2};
    int at = prefix.GetLength();
    for (int part = 0; part < 3; ++part) {
        for (int digit = 0; digit < kWidths[part]; ++digit, ++at) {
            const char16_t c = name.GetAt(at);
            if (c < u'0' || c > u'9') {
                return false;
            }
            parts[part] = parts[part] * 10 + (c - u'0');
        }
        if (parts[part] == 0) {
            return false;
        }
    }
    year = parts[0];
    month = parts[1];
    day = parts[2];
    return true;
}

}  // namespace

void YW3CFileDestination::RemoveOldLogFiles() {
    if (daysToKeep_ == 0) {
        return;
    }
    // In 64 bits: any count of days gives a cut-off in the past.
    const YTime now(FileTimeToTime64(Now()));
    const YTime cutOff = now - YTimeSpan(static_cast<LONGLONG>(daysToKeep_) * 86400);
    YFileFinder finder;
    if (finder.Open(folder_) != 0) {
        return;
    }
    YUnicodeString name;
    while (finder.GetNextName(name)) {
        int year, month, day;
        if (!DateOfDailyName(name, prefix_, year, month, day)) {
            continue;
        }
        const YUnicodeString path = CombinePath(folder_, name);
        if (YFileStatus(path).IsDirectory()) {
            continue;
        }
        if (cutOff > YTime(year, month, day, 0, 0, 0, -1)) {
            DeleteFilePath(path);
        }
    }
}
