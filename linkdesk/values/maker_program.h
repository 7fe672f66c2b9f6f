// IsMakerProgramFile: whether a program file is one of the maker's programs of at least a
// given major version, by the version information it carries (platform/version_info.h).
#pragma once

#include "foundation/strings.h"
#include "platform/types.h"

// The company name the maker's programs carry.
inline constexpr char16_t kMakerCompanyName[] = u"Yorlith Software, Inc.";

// True when the file's version information says: a program (VFT_APP), a file version whose
// high 32 bits are at least minimumMajor << 16, and exactly the maker's company name under
// "\StringFileInfo\040904b0". False for an empty path and for a file without version
// information.
bool IsMakerProgramFile(const YUnicodeString& path, platform::DWORD minimumMajor);
