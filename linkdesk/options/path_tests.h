// Questions about a path a user typed (a log file's folder, a configuration folder): does it
// exist, is it a folder, what are its folder and file parts, which part of it exists already
// and may be written to. Free functions on native paths; they keep no state and report
// nothing (every failure is a false result, which the callers turn into their messages).
//
// On this system the one drive root is "/", which always exists. A network share root is
// written "//server/share" (with an optional final '/'); no path here reaches a network
// merely by being looked at, so whether a share root exists is the file system's answer,
// like any other path's. A colon is an ordinary character of a name.
#pragma once

#include "foundation/strings.h"
#include "platform/find_files.h"

// True for exactly "//server/share" or "//server/share/"; the share's name without
// separators into `shareName` (when given).
bool IsUncShareRoot(const YUnicodeString& path, YUnicodeString* shareName = nullptr);
// IsUncShareRoot, then a folder's find record named after the share (other fields zero).
bool GetShareRootFindData(const YUnicodeString& path, platform::WIN32_FIND_DATAW& data);

// Whether the path names an existing entry (with `mustBeFolder`, a folder); `data` (when
// given) describes it. A trailing '/' is ignored; the root and share roots get a record of
// their own (the path or the share's name, as a folder).
bool PathExists(const YUnicodeString& path, platform::WIN32_FIND_DATAW* data, bool mustBeFolder);

// The folder and file parts of a path that may not exist yet: an existing folder is all
// folder; the root is "/"; otherwise the full path is split at its last '/'. True when the
// folder part exists (as a folder); an empty path gives false and leaves the parts alone.
bool SplitPathToFolderAndFile(const YUnicodeString& path, YUnicodeString& folder,
                              YUnicodeString& file);

// The nearest existing folder at or above the path, and the part below it that would have
// to be made ("new1/new2"). False when no existing folder is found (a relative path whose
// first part is missing).
bool FindExistingAncestor(const YUnicodeString& path, YUnicodeString& existing,
                          YUnicodeString& remainder);

// True when the nearest existing folder at or above the path may be written to (the
// effective user may create entries in it) and opened.
bool IsFolderWritable(const YUnicodeString& path);
