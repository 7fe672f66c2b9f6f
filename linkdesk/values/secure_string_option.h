// YProfileSecureString: a string option whose values are held in secure strings, wiped
// when freed (user names, which the policies may forbid keeping).
#pragma once

#include "linkdesk/values/text_states.h"

class YProfileSecureString : public YProfileString {
public:
    using YProfileString::operator=;
    // Marks both values secure, then loads as a string option does.
    bool Init(YProfileKey* key, const char16_t* name, const YUnicodeString& defaultText);
};
