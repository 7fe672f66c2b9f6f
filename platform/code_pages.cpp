// The table of code pages: which pages exist, under which iconv names, and the ANSI and
// OEM pages that CP_ACP and CP_OEMCP stand for (the ANSI one from ONDREL_ACP or the
// user's locale).
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "platform/code_page_codec.h"
#include "platform/errors.h"
#include "platform/locale_codesets.h"
#include "platform/text.h"

namespace platform {
namespace {

constexpr UINT kDefaultAnsiCodePage = 1252;
constexpr UINT kOemCodePage = 437;
// Code page numbers are 16-bit; larger numbers are never looked up (nor remembered).
constexpr UINT kLargestCodePage = 0xFFFF;

struct MultiBytePage {
    UINT codePage;
    std::array<ByteRange, 2> leadBytes;
};

// Pages with a single range of lead bytes give it twice.
constexpr MultiBytePage kMultiBytePages[] = {
    {932, {{{0x81, 0x9F}, {0xE0, 0xFC}}}},
    {936, {{{0x81, 0xFE}, {0x81, 0xFE}}}},
    {949, {{{0x81, 0xFE}, {0x81, 0xFE}}}},
    {950, {{{0x81, 0xFE}, {0x81, 0xFE}}}},
};

std::string IconvNameOf(UINT codePage) {
    if (codePage == 20866) {
        return "KOI8-R";
    }
    if (codePage == 20127) {
        return "ANSI_X3.4-1968";
    }
    if (codePage >= 28591 && codePage <= 28605) {
        return "ISO-8859-" + std::to_string(codePage - 28590);
    }
    return "CP" + std::to_string(codePage);
}

std::unique_ptr<CodePageCodec> CreateCodec(UINT codePage) {
    const std::string iconvName = IconvNameOf(codePage);
    for (const MultiBytePage& page : kMultiBytePages) {
        if (page.codePage == codePage) {
            return MakeMultiByteCodec(iconvName.c_str(), page.leadBytes);
        }
    }
    return MakeSingleByteCodec(iconvName.c_str());
}

// The codec of a real page number (not CP_ACP or CP_OEMCP). Pages are looked up in iconv
// once; the answer, a codec or none, is kept for the life of the process.
const CodePageCodec* CodecOfPage(UINT codePage) {
    if (codePage == CP_UTF8) {
        return &Utf8Codec();
    }
    if (codePage == CP_ACP || codePage == CP_OEMCP || codePage > kLargestCodePage) {
        return nullptr;
    }
    static std::mutex mutex;
    // Never destroyed: threads may still convert while the process exits.
    static auto* codecs = new std::map<UINT, std::unique_ptr<CodePageCodec>>;
    std::lock_guard<std::mutex> lock(mutex);
    auto [entry, added] = codecs->try_emplace(codePage);
    if (added) {
        entry->second = CreateCodec(codePage);
    }
    return entry->second.get();
}

}  // namespace

UINT AnsiCodePageFromSetting(const char* value) {
    if (value == nullptr || *value == '\0') {
        return 0;
    }
    UINT codePage = 0;
    for (const char* digit = value; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9') {
            return 0;
        }
        codePage = codePage * 10 + static_cast<UINT>(*digit - '0');
        if (codePage > kLargestCodePage) {
            return 0;
        }
    }
    return IsValidCodePage(codePage) ? codePage : 0;
}

UINT AnsiCodePageOfLocale(const char* localeName) {
    const UINT codePage =
        CodePageOfCodeset(CodesetOfLocale(localeName != nullptr ? localeName : ""));
    return codePage != 0 && IsValidCodePage(codePage) ? codePage : kDefaultAnsiCodePage;
}

UINT GetACP() {
    static const UINT codePage = [] {
        const UINT chosen = AnsiCodePageFromSetting(std::getenv("ONDREL_ACP"));
        return chosen != 0 ? chosen : AnsiCodePageOfLocale(LocaleOfCharacters().c_str());
    }();
    return codePage;
}

UINT CellCodePageOf(UINT codePage) {
    return codePage == CP_UTF8 ? kDefaultAnsiCodePage : codePage;
}

UINT GetOEMCP() {
    return kOemCodePage;
}

const CodePageCodec* FindCodePageCodec(UINT codePage) {
    if (codePage == CP_ACP) {
        codePage = GetACP();
    } else if (codePage == CP_OEMCP) {
        codePage = GetOEMCP();
    }
    return CodecOfPage(codePage);
}

bool IsValidCodePage(UINT codePage) {
    return CodecOfPage(codePage) != nullptr;
}

bool IsDBCSLeadByteEx(UINT codePage, BYTE byte) {
    const CodePageCodec* codec = FindCodePageCodec(codePage);
    if (codec == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return codec->IsLeadByte(byte);
}

}  // namespace platform
