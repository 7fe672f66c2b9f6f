// Temporary and uniquely named files: the temporary folder, the "%1%2!X!.tmp" names, and
// the creation loop behind YFile::CreateTempFile and YFile::CreateUniqueFile (file.h).
//
// A new file is always created with create-new semantics (O_CREAT|O_EXCL|O_NOFOLLOW), so a
// name that someone else made in a shared folder, a link included, is never opened.
#pragma once

#include "foundation/strings.h"

// The platform's temporary folder ($TMPDIR or /tmp), with its trailing '/'.
YUnicodeString GetTempFolder();

// "%1%2!X!.tmp": the base, the number in upper-case hexadecimal without leading zeros,
// then ".tmp" (base "/t/TEST" and 26 give "/t/TEST1A.tmp").
YUnicodeString MakeTempFileName(const YUnicodeString& base, platform::DWORD number);
