// Account names and SIDs as text.
#include "foundation/security_names.h"

#include "platform/security_memory.h"

YUnicodeString SidToString(platform::PSID sid) {
    char16_t* text = nullptr;
    if (!platform::ConvertSidToStringSidW(sid, &text)) {
        return YUnicodeString();
    }
    YUnicodeString result(text);
    // The conversion allocates the text with LocalAlloc; result already holds its own copy.
    platform::LocalFree(text);
    return result;
}

void SplitAccountName(const YUnicodeString& name, YUnicodeString& domain, YUnicodeString& user) {
    // The backslash is tried first, so DOM\a@b gives domain DOM and user a@b.
    if (const int slash = name.Find(u'\\'); slash >= 0) {
        domain = name.Left(slash);
        user = name.Mid(slash + 1);
    } else if (const int at = name.Find(u'@'); at >= 0) {
        user = name.Left(at);
        domain = name.Mid(at + 1);
    } else {
        user = name;
        domain.Empty();
    }
}

YUnicodeString JoinAccountName(const YUnicodeString& domain, const YUnicodeString& user) {
    if (domain.IsEmpty()) {
        return user;
    }
    YUnicodeString result;
    if (domain.Find(u'.') >= 0) {
        result = user;
        result += u'@';
        result += domain;
    } else {
        result = domain;
        result += u'\\';
        result += user;
    }
    return result;
}
