// YUnicodeString and the framework's strings (std::u16string), and dialog data exchange of
// a YUnicodeString with an edit control.
#pragma once

#include <string>

#include "foundation/strings.h"
#include "platform/framework/data_exchange.h"

// A copy of the framework string's characters (secure when asked).
YUnicodeString ToYUnicodeString(const std::u16string& text, bool secure = false);
std::u16string ToFrameworkString(const YUnicodeString& text);

// Saving reads the control's whole text (its length first, then the characters) into the
// string; loading sets the control's text from the string.
void DDX_Text(platform::DataExchange* exchange, platform::UINT id, YUnicodeString& value);
