// The browse action of the file-type dialogs: an Open file dialog whose choice must name an
// existing file, else the warning "Invalid filename." and nothing is taken.
#pragma once

#include <string>

#include "foundation/strings.h"
#include "platform/framework/wnd.h"

// True with the chosen path when the user picked a file that exists.
bool BrowseForExistingFile(platform::Wnd* parent, const YUnicodeString& start,
                           const char16_t* filter, YUnicodeString& path);
