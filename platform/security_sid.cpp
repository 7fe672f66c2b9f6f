// SIDs: creation, copying, comparison and the S-1-... text form.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/hex_digits.h"
#include "platform/security.h"
#include "platform/security_layout.h"
#include "platform/security_memory.h"

namespace platform {

using namespace security_layout;

// Builds, measures, copies and compares SIDs held as raw bytes, and converts them to and from
// text. Validity rests on CheckedSidLength: IsValidSid, GetLengthSid, CopySid, EqualSid and
// ConvertSidToStringSidW depend on it, while the three getters that return pointers into a SID
// check nothing. Blocks from AllocateAndInitializeSid go back through FreeSid; the results of the
// two text converters come from LocalAlloc and go back through LocalFree.
BOOL AllocateAndInitializeSid(const SID_IDENTIFIER_AUTHORITY* authority, BYTE count, DWORD sub0,
                              DWORD sub1, DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5,
                              DWORD sub6, DWORD sub7, PSID* sid) {
    if (sid != nullptr) {
        *sid = nullptr;
    }
    // WriteSid reads count entries from the eight-element array below, so this limit must not
    // exceed 8; arguments past count are ignored.
    if (authority == nullptr || sid == nullptr || count > SID_MAX_INITIAL_SUB_AUTHORITIES) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD subAuthorities[] = {sub0, sub1, sub2, sub3, sub4, sub5, sub6, sub7};
    void* block = std::malloc(SidLengthFor(count));
    if (block == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    WriteSid(block, *authority, count, subAuthorities);
    *sid = block;
    return TRUE;
}

void* FreeSid(PSID sid) {
    std::free(sid);
    return nullptr;
}

// A SID carries no buffer size, so the largest length is assumed to be available; the caller must
// make sure that the bytes its count byte promises are readable.
BOOL IsValidSid(PSID sid) {
    return CheckedSidLength(sid, SidLengthFor(SID_MAX_SUB_AUTHORITIES)) != 0 ? TRUE : FALSE;
}

// The length follows from the count byte as 8 + 4 * count, so two sub-authorities give 16. A null
// or invalid SID gives 0, which CopySid and EqualSid take as the sign of a bad SID.
DWORD GetLengthSid(PSID sid) {
    return CheckedSidLength(sid, SidLengthFor(SID_MAX_SUB_AUTHORITIES));
}

DWORD GetSidLengthRequired(BYTE subAuthorityCount) {
    return SidLengthFor(subAuthorityCount);
}

BOOL CopySid(DWORD destinationLength, PSID destination, PSID source) {
    const DWORD length = GetLengthSid(source);
    if (length == 0 || destination == nullptr) {
        SetLastError(length == 0 ? ERROR_INVALID_SID : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (destinationLength < length) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // memmove allows the two buffers to overlap.
    std::memmove(destination, source, length);
    return TRUE;
}

BOOL EqualSid(PSID sid1, PSID sid2) {
    const DWORD length = GetLengthSid(sid1);
    // Equal lengths keep memcmp within both SIDs; an invalid SID is unequal even to itself.
    if (length == 0 || GetLengthSid(sid2) != length) {
        return FALSE;
    }
    return std::memcmp(sid1, sid2, length) == 0 ? TRUE : FALSE;
}

SID_IDENTIFIER_AUTHORITY* GetSidIdentifierAuthority(PSID sid) {
    return reinterpret_cast<SID_IDENTIFIER_AUTHORITY*>(static_cast<BYTE*>(sid) + 2);
}

BYTE* GetSidSubAuthorityCount(PSID sid) {
    return static_cast<BYTE*>(sid) + 1;
}

// Points into the SID itself, so a write through it changes the SID; neither sid nor index is
// checked. Index 1 lies at byte 8 + 4 * 1 = 12.
DWORD* GetSidSubAuthority(PSID sid, DWORD index) {
    return reinterpret_cast<DWORD*>(static_cast<BYTE*>(sid) + kSidHeaderBytes + 4 * index);
}

namespace {

char16_t* CopyToLocal(const std::u16string& text) {
    auto* out =
        static_cast<char16_t*>(LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(char16_t)));
    if (out != nullptr) {
        std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    }
    return out;
}

void AppendNumber(std::u16string& text, ULONGLONG value, bool hex) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, hex ? "0x%012llX" : "%llu",
                  static_cast<unsigned long long>(value));
    for (const char* c = buffer; *c != 0; ++c) {
        text += static_cast<char16_t>(*c);
    }
}

// Reads an unsigned number (decimal, or hex after "0x" when allowed) at `at`; false when
// there are no digits or the value exceeds `limit`.
bool ParseNumber(const char16_t*& at, bool allowHex, ULONGLONG limit, ULONGLONG& value) {
    int base = 10;
    if (allowHex && at[0] == u'0' && (at[1] == u'x' || at[1] == u'X')) {
        base = 16;
        at += 2;
    }
    value = 0;
    int digits = 0;
    for (;; ++at, ++digits) {
        const int digit = HexDigitValue(*at);
        if (digit < 0 || digit >= base) {
            break;
        }
        // Tests before multiplying, so value cannot overflow. With limit 255 and base 10, 25
        // followed by 6 gives (255 - 6) / 10 = 24, and 25 > 24 rejects 256; a 5 gives 25 and
        // passes.
        if (value > (limit - static_cast<ULONGLONG>(digit)) / static_cast<ULONGLONG>(base)) {
            return false;
        }
        value = value * static_cast<ULONGLONG>(base) + static_cast<ULONGLONG>(digit);
    }
    return digits > 0;
}

}  // namespace

BOOL ConvertSidToStringSidW(PSID sid, char16_t** text) {
    if (text != nullptr) {
        *text = nullptr;
    }
    if (text == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsValidSid(sid)) {
        SetLastError(ERROR_INVALID_SID);
        return FALSE;
    }
    std::u16string result = u"S-1-";
    const ULONGLONG authority = AuthorityValue(sid);
    // An authority that fits in 32 bits is written in decimal, a larger one in hex with at least
    // 12 digits: 0x100000000 becomes 0x000100000000.
    AppendNumber(result, authority, authority > 0xFFFFFFFFull);
    for (DWORD i = 0; i < SubAuthorityCount(sid); ++i) {
        result += u'-';
        AppendNumber(result, SubAuthority(sid, i), false);
    }
    *text = CopyToLocal(result);
    return *text != nullptr ? TRUE : FALSE;
}

BOOL ConvertStringSidToSidW(const char16_t* text, PSID* sid) {
    if (sid != nullptr) {
        *sid = nullptr;
    }
    if (text == nullptr || sid == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const char16_t* at = text;
    ULONGLONG revision = 0;
    ULONGLONG authority = 0;
    DWORD subAuthorities[SID_MAX_SUB_AUTHORITIES];
    BYTE count = 0;
    bool valid = (at[0] == u'S' || at[0] == u's') && at[1] == u'-';
    if (valid) {
        at += 2;
        valid = ParseNumber(at, false, 0xFF, revision) && revision == SID_REVISION && *at == u'-';
    }
    if (valid) {
        ++at;
        valid = ParseNumber(at, true, 0xFFFFFFFFFFFFull, authority);
    }
    while (valid && *at == u'-') {
        ++at;
        ULONGLONG value = 0;
        // The count is tested first, so a text with too many parts fails before the array
        // overruns.
        valid = count < SID_MAX_SUB_AUTHORITIES && ParseNumber(at, false, 0xFFFFFFFFull, value);
        if (valid) {
            subAuthorities[count++] = static_cast<DWORD>(value);
        }
    }
    // Characters left after the last number, or no sub-authority at all, make the text invalid, so
    // S-1-5 alone fails.
    if (!valid || *at != 0 || count == 0) {
        SetLastError(ERROR_INVALID_SID);
        return FALSE;
    }
    SID_IDENTIFIER_AUTHORITY value{};
    // The authority is stored most significant byte first: 5 becomes 0, 0, 0, 0, 0, 5.
    for (int i = 5; i >= 0; --i, authority >>= 8) {
        value.Value[i] = static_cast<BYTE>(authority & 0xFF);
    }
    void* block = LocalAlloc(LMEM_FIXED, SidLengthFor(count));
    if (block == nullptr) {
        return FALSE;
    }
    WriteSid(block, value, count, subAuthorities);
    *sid = block;
    return TRUE;
}

}  // namespace platform
