// Dialog data exchange of a YUnicodeString with an edit control (the framework's own
// exchange works on std::u16string; foundation/strings.h converts between the two).
#pragma once

#include <string>

#include "foundation/strings.h"
#include "platform/framework/data_exchange.h"

// Saving reads the control's whole text (its length first, then the characters) into the
// string; loading sets the control's text from the string.
void DDX_Text(platform::DataExchange* exchange, platform::UINT id, YUnicodeString& value);
