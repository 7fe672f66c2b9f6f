// The text of a report, looked up on demand in message tables.
//
// The lookup tries, in order: the system's error texts (only for codes without the
// customer bit), the report's module, the running program's module, the module whose
// tables hold the code (a report filled by a library for a caller's report carries the
// caller's module), and finally a fixed text that names the code and why no text was
// found. Every insert is text, whatever
// conversion the message names; an insert the text cannot take leaves the text with its
// inserts unexpanded.
#include <vector>

#include "foundation/report.h"
#include "platform/errors.h"
#include "platform/format.h"

using platform::DWORD;
using platform::FormatArg;
using platform::HMODULE;

namespace {

constexpr char16_t kFallbackText[] =
    u"Could not retrieve the error text for error code 0x%1!08x!.\r\n"
    u"Status codes from FormatMessage were %2:%3!d! and %4!d!.";
constexpr char16_t kUnknownModule[] = u"<Unknown Module>";

// One attempt at a table: with the inserts, and once more without them when the text
// cannot take them. True when it produced a non-empty text.
bool FormatFromTable(DWORD flags, HMODULE module, DWORD code, const std::vector<FormatArg>& inserts,
                     std::u16string& text) {
    using namespace platform;
    const DWORD withInserts =
        flags | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_ARGUMENT_ARRAY;
    if (FormatMessageW(withInserts, module, code, 0, text, inserts) > 0) {
        return true;
    }
    if (GetLastError() != ERROR_INVALID_PARAMETER) {
        return false;
    }
    const DWORD ignoringInserts =
        flags | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS;
    return FormatMessageW(ignoringInserts, module, code, 0, text) > 0;
}

std::u16string FallbackText(DWORD code, HMODULE module, DWORD moduleError, DWORD programError,
                            DWORD widthFlag) {
    using namespace platform;
    std::u16string moduleFile;
    if (!GetModuleFileName(module, moduleFile)) {
        moduleFile = kUnknownModule;
    }
    const FormatArg args[] = {code, moduleFile, moduleError, programError};
    std::u16string text;
    FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                       FORMAT_MESSAGE_ARGUMENT_ARRAY | widthFlag,
                   kFallbackText, text, args);
    return text;
}

}  // namespace

const char16_t* YReportMessageParams::ProduceText(DWORD widthFlag) const {
    using namespace platform;
    if (text_) {
        return text_->c_str();
    }
    std::vector<FormatArg> inserts;
    for (int i = 0; i < inserts_.GetSize(); ++i) {
        inserts.emplace_back(static_cast<const char16_t*>(inserts_.GetData()[i]));
    }

    std::u16string text;
    const bool isSystemCode = (code_ & kCustomerMessageBit) == 0;
    // The desktop platform's NTDLL table would come next; it does not exist here.
    if (isSystemCode &&
        FormatFromTable(FORMAT_MESSAGE_FROM_SYSTEM | widthFlag, nullptr, code_, inserts, text)) {
        return text_.emplace(std::move(text)).c_str();
    }
    if (FormatFromTable(FORMAT_MESSAGE_FROM_HMODULE | widthFlag, module_, code_, inserts, text)) {
        return text_.emplace(std::move(text)).c_str();
    }
    const DWORD moduleError = GetLastError();
    if (FormatFromTable(FORMAT_MESSAGE_FROM_HMODULE | widthFlag, GetModuleHandleW(nullptr), code_,
                        inserts, text)) {
        return text_.emplace(std::move(text)).c_str();
    }
    const DWORD programError = GetLastError();
    if (const HMODULE owner = FindMessageModule(code_);
        owner != nullptr &&
        FormatFromTable(FORMAT_MESSAGE_FROM_HMODULE | widthFlag, owner, code_, inserts, text)) {
        return text_.emplace(std::move(text)).c_str();
    }
    return text_.emplace(FallbackText(code_, module_, moduleError, programError, widthFlag))
        .c_str();
}
