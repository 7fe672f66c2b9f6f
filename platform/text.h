// Text: UTF-16 characters, locale-independent case mapping and white space, code pages.
//
// UTF-16 is char16_t throughout (wchar_t is 32-bit on Linux and never used). The platform's
// run-time text functions exist here for char16_t, with fixed rules that do not depend on
// the process locale: case mapping is Unicode's simple one-to-one mapping of each UTF-16
// unit (surrogates map to themselves), narrow case mapping and white space are ASCII only,
// as in the "C" locale.
//
// Code pages: the ANSI code page (CP_ACP) is the one the environment variable ONDREL_ACP
// names when that is a valid code page; otherwise it follows the user's locale as a system
// of that locale would choose it (a UTF-8 locale gives 65001, another character set its
// code page, the C and POSIX locales 1252). It is settled when it is first asked for. The
// OEM code page (CP_OEMCP) is 437. Besides those: UTF-8 (65001), KOI8-R (20866), the multi-byte
// pages 932, 936, 949 and 950 with their lead-byte ranges, and every other page that iconv offers
// under the name "CP<number>" (28591-28605 as ISO-8859-<n>, 20127 as ASCII). Conversions
// follow the platform's rules: a byte that a single-byte page leaves undefined decodes to
// the code point of the same value; an invalid multi-byte sequence decodes to U+FFFD one
// byte at a time; a character that a page cannot encode becomes the default character '?'
// (or the one given), and a lone surrogate encoded to UTF-8 becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// --- UTF-16 run-time helpers -------------------------------------------------------------

std::size_t wcslen(const char16_t* text);
char16_t towupper(char16_t c);
char16_t towlower(char16_t c);
// How many pages of 256 units the wide case mappings have read so far (ASCII needs none).
std::size_t CaseMappingPagesMade();
// True for TAB, LF, VT, FF, CR, space, U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028,
// U+2029, U+202F, U+205F and U+3000.
bool iswspace(char16_t c);

// Narrow, "C" locale: only ASCII letters change case; white space is TAB, LF, VT, FF, CR
// and space.
char toupper(char c);
char tolower(char c);
bool isspace(char c);

// Three-way comparisons over the whole of both texts (a NUL is data): each unit is
// compared after towlower (tolower for narrow text), as unsigned values; when one text is
// a prefix of the other, the shorter is the smaller.
int CompareNoCase(std::u16string_view a, std::u16string_view b);
int CompareNoCase(std::string_view a, std::string_view b);

// --- Code pages --------------------------------------------------------------------------

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_PRECOMPOSED = 0x1;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;
// Accepted for compatibility: no conversion ever picks a look-alike ("best fit")
// character, so an unencodable character always becomes the default character.
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x400;

UINT GetACP();
UINT GetOEMCP();
// The code page whose bytes stand for the characters of a code page on a screen that keeps
// one byte per cell (two cells for a double-byte character): the page itself, except UTF-8,
// whose characters take up to four bytes; 1252 stands in for it.
UINT CellCodePageOf(UINT codePage);
// True for a real code page that can be converted; CP_ACP and CP_OEMCP are not pages.
bool IsValidCodePage(UINT codePage);
// True when the byte starts a two-byte character in that multi-byte code page.
bool IsDBCSLeadByteEx(UINT codePage, BYTE byte);

// The platform's conversion calls. A source length of -1 means up to and including the
// terminating zero. With a destination size of 0 they return the size needed; otherwise
// the units written. 0 means failure, with the last error set: ERROR_INVALID_PARAMETER
// (unknown code page, null source), ERROR_INSUFFICIENT_BUFFER (destination too small),
// ERROR_NO_UNICODE_TRANSLATION (MB_ERR_INVALID_CHARS and invalid input; an undefined byte
// of a single-byte page is not invalid). UTF-8 takes no default character: passing
// defaultChar or usedDefaultChar with it fails with ERROR_INVALID_PARAMETER.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceBytes,
                        char16_t* destination, int destinationUnits);
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* source, int sourceUnits,
                        char* destination, int destinationBytes, const char* defaultChar,
                        BOOL* usedDefaultChar);

// Whole-text forms of the same conversions; an unknown code page gives an empty result.
std::u16string ToUtf16(std::string_view text, UINT codePage = CP_ACP);
std::string FromUtf16(std::u16string_view text, UINT codePage = CP_ACP);

}  // namespace platform
