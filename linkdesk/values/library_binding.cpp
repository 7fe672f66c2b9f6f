// BindLibraryFunctionsOptional (see library_binding.h).
#include "linkdesk/values/library_binding.h"

#include <string>

#include "platform/errors.h"
#include "platform/format.h"
#include "platform/text.h"

namespace {

// Loads a shared library and fills the caller's function pointers from a table that ends at an
// entry with a null variable. Whether a failure counts depends on the entries: only a required one
// turns a missing library or symbol into an error report, which BindingFailure builds from the
// code, the path and the system's message.
constexpr platform::DWORD kLibraryNotLoaded = 0xE104003E;
constexpr platform::DWORD kSymbolNotLoaded = 0xE104003F;

YReportMessageParams BindingFailure(platform::DWORD code, const YUnicodeString& path,
                                    platform::DWORD error) {
    YReportMessageParams report(code);
    report.AddInsert(static_cast<const char16_t*>(path));
    const char16_t* text = platform::FindSystemMessage(error);
    std::string narrow = text != nullptr ? platform::FromUtf16(text) : std::string();
    // System messages may end in line breaks, which would split the report's text.
    while (!narrow.empty() && (narrow.back() == '\n' || narrow.back() == '\r')) {
        narrow.pop_back();
    }
    report.AddInsert(narrow.c_str());
    return report;
}

}  // namespace

YReportMessageParams BindLibraryFunctionsOptional(const YUnicodeString& fullPath,
                                                  const LibraryFunctionEntry* table) {
    platform::HLIBRARY library = platform::LoadLibraryW(fullPath);
    if (library == nullptr) {
        // Saved at once, since later calls may replace the last error.
        const platform::DWORD error = platform::GetLastError();
        for (const LibraryFunctionEntry* entry = table; entry->function != nullptr; ++entry) {
            if (!entry->optional) {
                return BindingFailure(kLibraryNotLoaded, fullPath, error);
            }
        }
        return YReportMessageParams();
    }
    for (const LibraryFunctionEntry* entry = table; entry->function != nullptr; ++entry) {
        // An entry marked keep is looked up only while its variable is still null.
        if (entry->keep && *entry->function != nullptr) {
            continue;
        }
        const platform::FARPROC function = platform::GetProcAddress(library, entry->name);
        if (function != nullptr) {
            *entry->function = function;
        } else if (!entry->optional) {
            // Fetched before FreeLibrary, which may change it.
            const platform::DWORD error = platform::GetLastError();
            platform::FreeLibrary(library);
            return BindingFailure(kSymbolNotLoaded, fullPath, error);
        }
    }
    return YReportMessageParams();
}
