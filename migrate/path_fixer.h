// Rewriting stored paths for a new configuration folder.
//
// FixPath moves a value that lies inside the old folder to the same place inside the new
// one. The comparison is by text and case-sensitive, and the old folder must be followed
// by a separator (or end the value), so "/old2/x" is not inside "/old".
//
// FixPathWithCopy handles values that point below a "program files" folder (tested on a
// lower-case copy): they are pointed at <base>/<subfolder> (plus the file name when a file
// is copied there). A file is copied with its own name and case; a file already at the
// target is first moved aside to a free "ylt_<name>" ("ylt_<name>.1", ... when that is
// taken), so an earlier backup is never lost. Other values go to FixPath.
//
// Every change is reported as 0x610D0014 and every failed copy as 0x610D0015 (topic 102).
#pragma once

#include "foundation/strings.h"

class PathFixer {
public:
    PathFixer(const YUnicodeString& oldFolder, const YUnicodeString& newFolder);
    virtual ~PathFixer() = default;

    void FixPath(const YUnicodeString& label, YUnicodeString& value) const;
    void FixPathWithCopy(const YUnicodeString& label, YUnicodeString& value, bool copyFile,
                         const YUnicodeString& baseFolder, const YUnicodeString& subfolder) const;

private:
    YUnicodeString oldFolder_;
    YUnicodeString newFolder_;
};

class YProfileKey;

// The global options of the new folder (the default store's), saved afterwards.
void FixGlobalPaths(const PathFixer& fixer, const YUnicodeString& programFolder);

// What the session step needs besides the session.
struct SessionStepContext {
    YUnicodeString oldFolder;
    YUnicodeString newFolder;
    YUnicodeString programFolder;
};
// The step SessionDatabase::EnumAllSessions runs for each session (context: a
// SessionStepContext).
void FixSessionPaths(YProfileKey& key, const YUnicodeString& path, const YUnicodeString& name,
                     void* context);
