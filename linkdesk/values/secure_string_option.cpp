// String options held in secure strings.
#include "linkdesk/values/secure_string_option.h"

bool YProfileSecureString::Init(YProfileKey* key, const char16_t* name,
                                const YUnicodeString& defaultText) {
    // Both strings are marked before the base Init runs, so the loaded text never enters an
    // unmarked string.
    value_.MakeSecure();
    previous_.MakeSecure();
    return YProfileString::Init(key, name, defaultText);
}
