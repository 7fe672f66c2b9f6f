// Reports: their fields, copies, the text lookup chain and publishing to the router.
#include "foundation/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/messages.h"
#include "foundation/report_router.h"
#include "platform/errors.h"
#include "platform/format.h"

using platform::DWORD;

namespace {

// A null pointer becomes the visible text "(null)", because building a u16string from null is
// undefined behaviour; a missing text then shows up as a failed comparison.
std::u16string Text(const char16_t* text) {
    return text ? std::u16string(text) : u"(null)";
}

// A library module of its own, with texts that the program's module lacks.
const platform::MessageTableEntry kLibraryEntries[] = {
    {0xE1980001, u"Could not load library '%1': %2!hs!\r\n"},
    {0xE1980002, u"%1!d! of %3\r\n"},
    {0xE1990001, u"Library text %1.\r\n"},
};
// The count must match the number of entries above; the array's length is not carried along with
// the pointer.
const platform::MessageTable kLibraryTable = {kLibraryEntries, 3};
// The initializer passes the address of the very variable it sets. The storage already exists at
// that point, but the handle's value is there only once RegisterModule has returned, so the tests
// use it and no earlier initializer may.
const platform::HMODULE libraryModule =
    platform::RegisterModule(u"ReportTestLibrary", &libraryModule, false, {&kLibraryTable});

// Records what reaches the thread's router: copies of code, topic and first insert.
struct RecordingRouter : YReportMessageRouter {
    struct Seen {
        DWORD code;
        platform::LONG topic;
        std::u16string text;
        // Kept only to compare addresses. The report may be gone once routing ends, so nothing may
        // be read through it later.
        IReportMessageParams* object;
    };
    std::vector<Seen> seen;
    // Everything a test checks is copied during the call. GetText gives the whole message with
    // inserts expanded, so text is "Library text inserted." plus the line end rather than the bare
    // insert.
    void RouteReport(IReportMessageParams* report) override {
        seen.push_back({report->GetCode(), report->GetTopic(), Text(report->GetText()), report});
    }
};

// The getter is a plain function without arguments, so the fixture hands it the router through
// this variable. It is thread_local: another thread would see null even while a test runs.
thread_local RecordingRouter* currentRouter = nullptr;
YReportMessageRouter* CurrentRouter() {
    return currentRouter;
}

// Each test gets a new fixture object, so its router starts with nothing seen.
class ReportPublishing : public ::testing::Test {
protected:
    void SetUp() override {
        currentRouter = &router;
        SetThreadReportMessageRouterGetter(&CurrentRouter);
    }
    void TearDown() override {
        // The getter is removed before the pointer is cleared, and both happen before the router
        // member is destroyed, so no later report can reach a dead router.
        SetThreadReportMessageRouterGetter(nullptr);
        currentRouter = nullptr;
    }
    RecordingRouter router;
};

// A report implementation other than YReportMessageParams.
class ForeignReport : public IReportMessageParams {
public:
    // The object lives on the test's stack, so the counts are constants and Release deletes
    // nothing.
    platform::ULONG AddRef() override { return 1; }
    platform::ULONG Release() override { return 1; }
    void Reset(DWORD) override {}
    IReportMessageParams* Assign(const IReportMessageParams*) override { return this; }
    DWORD GetCode() const override { return YRK_E_INVALID_STRING_PARAMETER; }
    void SetCode(DWORD) override {}
    // Differs from the -1 of a new report, so a topic copied by mistake would be noticed.
    platform::LONG GetTopic() const override { return 7; }
    void SetTopic(platform::LONG) override {}
    int AddInsert(const char16_t*) override { return 0; }
    int AddInsert(const char*) override { return 0; }
    int AddFormattedInsert(const char16_t*, DWORD) override { return 0; }
    platform::HMODULE GetModule() const override { return libraryModule; }
    const char16_t* GetText() const override { return u""; }
    const char16_t* GetSingleLineText() const override { return u""; }
    int GetTextLength() const override { return 0; }
    const char16_t* const* GetInserts() const override { return inserts; }
    int GetInsertCount() const override { return 1; }

private:
    const char16_t* inserts[1] = {u"foreign"};
};

}  // namespace

TEST(Report, NewReportIsEmptySuccess) {
    YReportMessageParams report;
    // -1 marks a report without a topic; 0 is a topic that can be published, as the publishing
    // tests do.
    EXPECT_EQ(report.GetTopic(), -1);
    EXPECT_EQ(report.GetCode(), 0u);
    EXPECT_EQ(report.GetInsertCount(), 0);
    EXPECT_EQ(report.GetTextLength(), 0);
    EXPECT_EQ(report.GetModule(), GetDefaultReportModule());
}

TEST(Report, InsertsAreCopiesInOrder) {
    YReportMessageParams report(YRK_E_INVALID_STRING_PARAMETER);
    std::u16string wide = u"first";
    // AddInsert returns the zero-based index of the insert it added, here 0, then 1 and 2.
    EXPECT_EQ(report.AddInsert(wide.c_str()), 0);
    // Changing the source afterwards proves that the report holds its own copy: it must still say
    // "first".
    wide[0] = u'X';
    EXPECT_EQ(report.AddInsert("caf\xE9"), 1);  // ANSI code page 1252
    // The format is applied at once and its result stored as text: 0xBEEF with 04x gives "beef".
    // Adding 0u keeps the argument an unsigned int, as the conversion reads it.
    EXPECT_EQ(report.AddFormattedInsert(u"%1!04x!", 0xBEEFu + 0u), 2);
    ASSERT_EQ(report.GetInsertCount(), 3);
    EXPECT_EQ(Text(report.GetInserts()[0]), u"first");
    EXPECT_EQ(Text(report.GetInserts()[1]), u"caf\u00E9");
    EXPECT_EQ(Text(report.GetInserts()[2]), u"beef");
}

TEST(Report, CopiesTakeCodeModuleAndInsertsButNeverTheTopic) {
    YReportMessageParams original(0xE1990001, libraryModule);
    original.AddInsert(u"one");
    original.SetTopic(5);

    YReportMessageParams copied(original);
    EXPECT_EQ(copied.GetTopic(), -1);
    EXPECT_EQ(copied.GetCode(), 0xE1990001u);
    EXPECT_EQ(copied.GetModule(), libraryModule);
    ASSERT_EQ(copied.GetInsertCount(), 1);
    // Different pointers mean that the insert texts were duplicated, so either report can be
    // destroyed or reset without harming the other.
    EXPECT_NE(copied.GetInserts()[0], original.GetInserts()[0]);

    YReportMessageParams assigned;
    assigned.SetTopic(9);
    assigned.AddInsert(u"stale");
    // Assignment replaces the inserts instead of appending, so "stale" must vanish, while the
    // target's topic 9 stays. The text below proves that the module came along too, since only the
    // library has this id.
    assigned = original;
    EXPECT_EQ(assigned.GetTopic(), 9);
    ASSERT_EQ(assigned.GetInsertCount(), 1);
    EXPECT_EQ(Text(assigned.GetText()), u"Library text one.\r\n");
}

// A foreign report is copied through the interface, so a failure it carries is not lost.
TEST(Report, AssignFromAnotherImplementationCopiesThroughTheInterface) {
    ForeignReport foreign;
    YReportMessageParams report;
    EXPECT_EQ(report.Assign(&foreign), &report);
    EXPECT_EQ(report.GetCode(), YRK_E_INVALID_STRING_PARAMETER);
    EXPECT_EQ(report.GetModule(), libraryModule);
    ASSERT_EQ(report.GetInsertCount(), 1);
    EXPECT_EQ(Text(report.GetInserts()[0]), u"foreign");
    // The foreign topic 7 is left behind, just as with copies between reports of the same class.
    EXPECT_EQ(report.GetTopic(), -1);
}

TEST(ReportText, LookupChain) {
    struct Case {
        const char* what;
        DWORD code;
        platform::HMODULE module;
        std::u16string expected;
    };
    const Case cases[] = {
        {"a system code gets the system's text", platform::ERROR_ACCESS_DENIED, nullptr,
         platform::FindSystemMessage(platform::ERROR_ACCESS_DENIED)},
        {"an own id from the report's module", 0xE1990001, libraryModule, u"Library text %1.\r\n"},
        {"an own id missing from the report's module comes from the program's",
         YRK_E_INVALID_STRING_PARAMETER, libraryModule, u"Invalid string parameter value.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        YReportMessageParams report(c.code, c.module);
        EXPECT_EQ(Text(report.GetText()), c.expected);
        // The length is read after GetText, since it is that of the text already built; before the
        // first GetText it is 0.
        EXPECT_EQ(report.GetTextLength(), static_cast<int>(c.expected.size()));
    }
}

// With the customer bit the same number is looked up only in the modules, which lack it.
TEST(ReportText, CustomerBitSkipsTheSystemTable) {
    // Gives 0x20000005: the customer bit 0x20000000 with the system code 5 in the low bits. The
    // fallback text must quote this full value, not the bare 5.
    const DWORD code = kCustomerMessageBit | platform::ERROR_ACCESS_DENIED;
    YReportMessageParams report(code, libraryModule);
    const std::u16string text = Text(report.GetText());
    EXPECT_EQ(text.find(platform::FindSystemMessage(platform::ERROR_ACCESS_DENIED)),
              std::u16string::npos);
    EXPECT_NE(text.find(u"0x20000005"), std::u16string::npos)
        << std::string(text.begin(), text.end());
}

TEST(ReportText, UnknownIdGivesTheFallbackNamingCodeAndModuleFile) {
    YReportMessageParams report(0xE10400FF, libraryModule);
    std::u16string file;
    // The path is asked of the platform, so the expected text holds wherever the test binary lies.
    ASSERT_TRUE(platform::GetModuleFileName(libraryModule, file));
    const std::u16string text = Text(report.GetText());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // without scanning the rest.
    EXPECT_EQ(text.rfind(u"Could not retrieve the error text for error code 0xe10400ff.\r\n", 0),
              0u);
    const std::u16string status =
        u"Status codes from FormatMessage were " + file + u":" + u"317 and 317.";
    EXPECT_NE(text.find(status), std::u16string::npos);
}

TEST(ReportText, FallbackWithoutAModuleFileNamesUnknownModule) {
    YReportMessageParams report(0xE10400FF, nullptr);
    EXPECT_NE(Text(report.GetText()).find(u"<Unknown Module>"), std::u16string::npos);
}

// Inserts are always text: typed conversions print them as they are, and a number beyond
// the inserts stays unexpanded.
TEST(ReportText, InsertsAreTextWhateverTheConversion) {
    // %2!hs! would normally read a narrow string, yet the stored insert is wide text and must come
    // out whole.
    YReportMessageParams loading(0xE1980001, libraryModule);
    loading.AddInsert(u"libfoo.so");
    loading.AddInsert(u"not found");
    EXPECT_EQ(Text(loading.GetText()), u"Could not load library 'libfoo.so': not found\r\n");

    // %1!d! prints "seven" although it asks for a number. Two inserts exist, so %3 has nothing to
    // stand for and stays; the second insert is not moved into its place.
    YReportMessageParams counting(0xE1980002, libraryModule);
    counting.AddInsert(u"seven");
    counting.AddInsert(u"unused");
    EXPECT_EQ(Text(counting.GetText()), u"seven of %3\r\n");
}

TEST(ReportText, SingleLineAndMultiLineShareOneCache) {
    YReportMessageParams report(YRK_E_GENERIC_PROXY_NOT_CONFIGURED);
    // The first call decides the form of the cached text. GetSingleLineText must therefore come
    // before GetText here, and the opposite case needs a new report.
    const std::u16string single = Text(report.GetSingleLineText());
    EXPECT_EQ(single.find(u'\n'), std::u16string::npos);
    EXPECT_EQ(single.find(u'\r'), std::u16string::npos);
    EXPECT_EQ(Text(report.GetText()), single);

    YReportMessageParams multi(YRK_E_GENERIC_PROXY_NOT_CONFIGURED);
    EXPECT_NE(Text(multi.GetText()).find(u"\r\n"), std::u16string::npos);
}

TEST(ReportText, SetCodeKeepsTheTextResetClearsIt) {
    YReportMessageParams report(YRK_E_INVALID_STRING_PARAMETER);
    const std::u16string before = Text(report.GetText());
    // The text was built for the old code and stays cached, so code and text no longer belong
    // together until Reset.
    report.SetCode(platform::ERROR_ACCESS_DENIED);
    EXPECT_EQ(Text(report.GetText()), before);

    report.SetTopic(3);
    report.AddInsert(u"x");
    // Reset drops the cached text and the inserts but keeps the topic. The length of 0 is checked
    // before GetText, which would build the new text.
    report.Reset(platform::ERROR_ACCESS_DENIED);
    EXPECT_EQ(report.GetTextLength(), 0);
    EXPECT_EQ(report.GetInsertCount(), 0);
    EXPECT_EQ(report.GetTopic(), 3);
    EXPECT_EQ(Text(report.GetText()), platform::FindSystemMessage(platform::ERROR_ACCESS_DENIED));
}

TEST_F(ReportPublishing, RouterGetsACopyWithTheNewTopicAndTheCallerKeepsItsReport) {
    YReportMessageParams report(YRK_E_INVALID_STRING_PARAMETER);
    report.SetTopic(4);
    report.AddInsert(u"kept");
    ReportMessage(202, report);

    ASSERT_EQ(router.seen.size(), 1u);
    EXPECT_EQ(router.seen[0].code, YRK_E_INVALID_STRING_PARAMETER);
    EXPECT_EQ(router.seen[0].topic, 202);
    // ReportMessage routes a copy, so setting topic 202 on it leaves the caller's 4 alone.
    EXPECT_NE(router.seen[0].object, &report);
    EXPECT_EQ(report.GetTopic(), 4);
    EXPECT_EQ(report.GetInsertCount(), 1);
}

TEST_F(ReportPublishing, CodeAndInsertForms) {
    // Topic 0 must reach the router as 0 and not be taken for a missing topic.
    ReportMessage(0, platform::ERROR_ACCESS_DENIED);
    ReportMessage(201, 0xE1990001, u"inserted");
    ASSERT_EQ(router.seen.size(), 2u);
    EXPECT_EQ(router.seen[0].topic, 0);
    EXPECT_EQ(router.seen[0].text, platform::FindSystemMessage(platform::ERROR_ACCESS_DENIED));
    EXPECT_EQ(router.seen[1].topic, 201);
    EXPECT_EQ(router.seen[1].code, 0xE1990001u);
}

TEST(ReportPublishingWithoutRouter, IsDroppedQuietly) {
    YReportMessageParams report(YRK_E_INVALID_STRING_PARAMETER);
    PublishReport(0, &report);  // no router installed: nothing happens
    // PublishReport writes the topic into the passed report itself, from -1 to 0, even when nobody
    // receives it; ReportMessage works on a copy instead.
    EXPECT_EQ(report.GetTopic(), 0);
}
