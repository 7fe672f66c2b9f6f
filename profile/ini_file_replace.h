// Replacing an INI values file in one step.
#pragma once

#include "foundation/strings.h"

class YSecurityDescriptor;

// Writes the text as the whole new content of the file at `path`: UTF-8 with its
// byte-order mark, into a new file beside the target (platform/file_replace.h: its name is
// never taken for a key), flushed to the device and then renamed over the target,
// so the target is always either the old file or the new one, whole. The temporaries that
// saves killed before their rename left beside the target are removed first; the caller
// holds the values file's lock (profile/ini_file_lock.h), so none of them is still being
// written. A symbolic link at
// `path` is written through: the file it leads to is replaced.
//
// The new file gets the descriptor's access; without one, an existing file's access (as an
// overwrite would have kept it). A file with the read-only attribute is not replaced
// (ERROR_ACCESS_DENIED). When the file cannot be created because its folder is missing,
// the folder is created with all missing parents (with the descriptor) and the write is
// tried once more. False with the last error; the target is then as it was and no
// temporary file is left.
bool ReplaceIniValuesFile(const YUnicodeString& path, const YUnicodeString& text,
                          const YSecurityDescriptor* descriptor);

// Creates the folder that holds the values file at `path`, with all missing parents, each
// with the descriptor's access (the default access without one). False with the last
// error.
bool CreateIniValuesFolder(const YUnicodeString& path, const YSecurityDescriptor* descriptor);
