// FindExistingFolder, CopyFileIntoFolder and ProveFolderWritable: where a folder picker
// starts, how a file the user picked is brought into a configuration folder, and whether a
// folder the user typed can hold files.
#pragma once

#include "foundation/strings.h"

// The nearest part of the path that exists: the path itself when it exists (or cannot be
// queried for another reason), else the nearest existing parent; empty for an empty path
// or when no part exists.
YUnicodeString FindExistingFolder(const YUnicodeString& path);

// Copies the file into the folder (its U3 variables replaced, created with its missing
// parents) and returns the new path under the folder as given (U3 variables kept). When
// the folder already holds a file of that name with the same bytes, that file is used;
// one with other bytes is kept, and the copy gets the first free name "stem-N.ext"
// (N from 2), so the result never names a different file. Empty for an empty path, and
// empty with the last error set when the file does not exist, the folder cannot be made
// or the copy fails.
YUnicodeString CopyFileIntoFolder(const YUnicodeString& path, const YUnicodeString& folder);

// Creates the folder (with its missing parents) and a test file in it that is gone once
// closed; false with the system's last error (ERROR_INVALID_NAME for an empty path).
bool ProveFolderWritable(const YUnicodeString& folder);
