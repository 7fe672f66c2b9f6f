// BindLibraryFunctionsOptional against the C library, loaded by its full path: required,
// optional and kept entries, missing functions, libraries that do not load, and a bare
// library name, which is never looked up through the search path.
#include <dlfcn.h>
#include <gnu/libc-version.h>
#include <gtest/gtest.h>

#include <string>

#include "linkdesk/values/library_binding.h"
#include "platform/text.h"

namespace {

constexpr platform::DWORD kLoadFailedCode = 0xE104003E;
constexpr platform::DWORD kSymbolFailedCode = 0xE104003F;

void KeptFunction() {}

// The full path of the C library this program uses.
YUnicodeString CLibraryPath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&::gnu_get_libc_version), &info) == 0 ||
        info.dli_fname == nullptr) {
        return YUnicodeString();
    }
    return YUnicodeString(platform::ToUtf16(info.dli_fname, platform::CP_UTF8).c_str());
}

}  // namespace

TEST(LibraryBindingTest, BindsRequiredOptionalAndKeptEntries) {
    const YUnicodeString path = CLibraryPath();
    ASSERT_FALSE(path.IsEmpty());
    platform::FARPROC version = nullptr;
    platform::FARPROC missing = &KeptFunction;
    platform::FARPROC kept = &KeptFunction;
    const LibraryFunctionEntry table[] = {
        {&version, "gnu_get_libc_version", false, false},
        {&missing, "no_such_function_in_libc", true, false},
        {&kept, "gnu_get_libc_release", false, true},
        {nullptr, nullptr, false, false},
    };
    const YReportMessageParams report = BindLibraryFunctionsOptional(path, table);
    EXPECT_EQ(report.GetCode(), 0u);
    EXPECT_EQ(version, reinterpret_cast<platform::FARPROC>(&::gnu_get_libc_version));
    EXPECT_EQ(missing, &KeptFunction);
    EXPECT_EQ(kept, &KeptFunction);
}

TEST(LibraryBindingTest, AMissingRequiredFunctionFails) {
    const YUnicodeString path = CLibraryPath();
    platform::FARPROC version = nullptr;
    platform::FARPROC missing = nullptr;
    const LibraryFunctionEntry table[] = {
        {&version, "gnu_get_libc_version", false, false},
        {&missing, "no_such_function_in_libc", false, false},
        {nullptr, nullptr, false, false},
    };
    const YReportMessageParams report = BindLibraryFunctionsOptional(path, table);
    EXPECT_EQ(report.GetCode(), kSymbolFailedCode);
    ASSERT_EQ(report.GetInsertCount(), 2);
    EXPECT_EQ(YUnicodeString(report.GetInserts()[0]), path);
    EXPECT_NE(std::u16string(report.GetInserts()[1]), u"");
    // Entries bound before the failure stay bound.
    EXPECT_NE(version, nullptr);
    EXPECT_EQ(missing, nullptr);
}

TEST(LibraryBindingTest, ALibraryThatDoesNotLoad) {
    struct LoadCase {
        const char* name;
        const char16_t* path;
    };
    // A bare name would be found through the search path; it is refused like a missing file.
    const LoadCase cases[] = {
        {"missing file", u"/nonexistent/libmissing.so"},
        {"bare name", u"libc.so.6"},
        {"relative path", u"./libc.so.6"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FARPROC function = nullptr;
        const LibraryFunctionEntry required[] = {
            {&function, "gnu_get_libc_version", false, false},
            {nullptr, nullptr, false, false},
        };
        const YReportMessageParams failed = BindLibraryFunctionsOptional(c.path, required);
        EXPECT_EQ(failed.GetCode(), kLoadFailedCode);
        EXPECT_EQ(failed.GetInsertCount(), 2);
        EXPECT_EQ(function, nullptr);

        const LibraryFunctionEntry optional[] = {
            {&function, "gnu_get_libc_version", true, false},
            {nullptr, nullptr, false, false},
        };
        EXPECT_EQ(BindLibraryFunctionsOptional(c.path, optional).GetCode(), 0u);
        EXPECT_EQ(function, nullptr);
    }
}
