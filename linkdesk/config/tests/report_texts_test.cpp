// Every report reads as its own text wherever it is formatted: each code of each message
// table in the process, made as the program makes reports that name no module, and the
// session database's refusals filled into a caller's report.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/report.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/tests/session_database_test_support.h"
#include "linkdesk/messages.h"
#include "platform/module.h"

namespace {

constexpr char16_t kNoTextPrefix[] = u"Could not retrieve the error text";

bool IsNoText(const std::u16string& text) {
    return text.empty() || text.rfind(kNoTextPrefix, 0) == 0;
}

std::string Hex(platform::DWORD code) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", code);
    return buffer;
}

TEST(ReportTextsTest, EveryCodeOfEveryTableReadsAsItsOwnText) {
    int codes = 0;
    for (platform::HMODULE module : platform::RegisteredModules()) {
        for (platform::DWORD id : platform::ModuleMessageIds(module)) {
            SCOPED_TRACE(Hex(id));
            const std::u16string own = YReportMessageParams(id, module).GetText();
            ASSERT_FALSE(IsNoText(own));
            // A report made without a module: the program's routing formats those.
            EXPECT_EQ(std::u16string(YReportMessageParams(id).GetText()), own);
            ++codes;
        }
    }
    EXPECT_GT(codes, 100);  // the library's table and the foundation's at least
}

class SessionDbReportTest : public SessionDbTest {};

struct RefusalCase {
    const char* name;
    std::function<bool(IReportMessageParams*)> refuse;
    platform::DWORD code;
    const char16_t* textStart;
};

TEST_F(SessionDbReportTest, RefusalsCarryTheLibrarysModuleAndText) {
    ASSERT_TRUE(AddSession(u"", u"Work", u"w"));
    // A file where a folder would go: the store cannot write below it.
    Store("Sessions/Blocked", "not a folder");
    const std::u16string longName(245, u'n');
    const auto insert = [](const char16_t* folder, const char16_t* name,
                           IReportMessageParams* report) {
        YUnknownPointer<ISessionConfig> config(SessionDbTestConfig::Create(name, nullptr), true);
        return SessionDatabase().InsertSession(folder, name, config.Get(), u"", true, report);
    };
    const RefusalCase cases[] = {
        {"an empty name",
         [](IReportMessageParams* r) { return SessionDatabase::CheckName(u"", r); },
         LDK_E_INVALID_STORE_NAME, u"The name \"\" cannot be used."},
        {"a session the store cannot write",
         [&](IReportMessageParams* r) { return insert(u"Blocked", u"h", r); },
         LDK_E_SESSION_NOT_SAVED, u"The session or folder \""},
        {"a new name longer than a file name",
         [&](IReportMessageParams* r) { return insert(u"", longName.c_str(), r); },
         LDK_E_STORE_NAME_TOO_LONG, u"The name \"nnn"},
        {"a rename to such a name",
         [&](IReportMessageParams* r) {
             return SessionDatabase().Rename(u"Work", longName.c_str(), u"", r);
         },
         LDK_E_STORE_NAME_TOO_LONG, u"The name \"nnn"},
    };
    for (const RefusalCase& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        YReportMessageParams report;  // the caller's report names no module
        EXPECT_FALSE(refusal.refuse(&report));
        EXPECT_EQ(report.GetCode(), refusal.code);
        EXPECT_EQ(report.GetModule(), GetLinkdeskModule());
        EXPECT_EQ(std::u16string(report.GetText()).rfind(refusal.textStart, 0), 0u)
            << platform::FromUtf16(report.GetText(), platform::CP_UTF8);
    }
    // A name of the longest length is stored.
    EXPECT_TRUE(insert(u"", std::u16string(244, u'n').c_str(), nullptr));
}

}  // namespace
