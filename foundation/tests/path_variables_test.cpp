// Tests of path variables: environment, date and time tokens, host and session names.
#include "foundation/path_variables.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/messages.h"
#include "foundation/report.h"
#include "foundation/tests/narrow_text.h"
#include "platform/tests/scoped_environment.h"

namespace {

using platform::SYSTEMTIME;

// 2008-03-07 05:04:09.012, a Friday.
constexpr SYSTEMTIME kTime = {2008, 3, 5, 7, 5, 4, 9, 12};

// Each row uses the fixed kTime, so the expected text does not depend on the clock. The host and
// session rows show the rule for outside names: separators, colons, wildcards and control
// characters each become one underscore, and so does each dot of a ".." pair, while single dots
// stay. "../../etc/passwd" therefore gives six underscores before "etc_passwd", but
// "host.example.com" is unchanged. The lower-case row shows that environment names are matched
// without regard to case.
TEST(SubstituteVariables, ReplacesEveryKindOfVariable) {
    ScopedEnvironment logs("ONDREL_TEST_LOGS", "/var/log/ondrel");
    ScopedEnvironment percent("ONDREL_TEST_PERCENT", "%Y");
    const struct {
        const char16_t* path;
        const char16_t* host;
        const char16_t* session;
        const char16_t* expected;
    } cases[] = {
        {u"/logs/%Y%M%D-%h%m%s.%t.log", nullptr, nullptr, u"/logs/20080307-050409.012.log"},
        {u"%ONDREL_TEST_LOGS%/%S.log", nullptr, u"Main", u"/var/log/ondrel/Main.log"},
        {u"%ondrel_test_logs%", nullptr, nullptr, u"/var/log/ondrel"},
        // An environment value is read again for tokens.
        {u"%ONDREL_TEST_PERCENT%", nullptr, nullptr, u"2008"},
        {u"100%%", nullptr, nullptr, u"100%"},
        {u"%H.log", u"fe80::1", nullptr, u"fe80__1.log"},
        {u"", nullptr, nullptr, u""},
        // Host and session names from outside cannot leave the folder or name devices.
        {u"/logs/%H.log", u"../../etc/passwd", nullptr, u"/logs/______etc_passwd.log"},
        {u"/logs/%H.log", u"..", nullptr, u"/logs/__.log"},
        {u"/logs/%S.log", nullptr, u"a\\b/c:d", u"/logs/a_b_c_d.log"},
        {u"/logs/%S.log", nullptr, u"x<>\"|?*\ty", u"/logs/x_______y.log"},
        {u"/logs/%H.log", u"host.example.com", nullptr, u"/logs/host.example.com.log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        YReportMessageParams report;
        // The old text makes the empty-path row meaningful: the call has to replace what the
        // result held, not append to it or leave it.
        YUnicodeString result(u"stale");
        EXPECT_TRUE(SubstituteVariables(result, c.path, report, c.host, c.session, &kTime));
        EXPECT_EQ(Narrow(result), Narrow(c.expected));
        EXPECT_EQ(report.GetCode(), 0u);
    }
}

// An error must leave neither the old text nor a partly expanded path in the result. The insert
// quotes the part that failed: up to the next percent sign when there is one ("%x-%" from
// "%x-%y"), otherwise just the sign and its letter ("%S" from "%S.log").
TEST(SubstituteVariables, FailsWithAnEmptyResultAndNamesTheVariable) {
    // Values inherited from the environment of the test run could let these two names resolve and
    // change the outcome of their rows.
    unsetenv("FOO");
    unsetenv("MYVAR");
    const struct {
        const char16_t* path;
        platform::DWORD code;
        const char16_t* insert;
    } cases[] = {
        {u"/logs/%", YRK_E_UNMATCHED_PERCENT, nullptr},
        {u"%S.log", YRK_E_INVALID_PATH_VARIABLE, u"%S"},        // no session name given
        {u"%H", YRK_E_INVALID_PATH_VARIABLE, u"%H"},            // no host name given
        {u"%FOO%.log", YRK_E_INVALID_PATH_VARIABLE, u"%FOO%"},  // unknown environment name
        {u"%x-%y", YRK_E_INVALID_PATH_VARIABLE, u"%x-%"},
        // The month, then "YVAR", then a lone '%'.
        {u"%MYVAR%", YRK_E_UNMATCHED_PERCENT, nullptr},
        {u"%y", YRK_E_INVALID_PATH_VARIABLE, u"%y"},  // tokens are case-sensitive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        YReportMessageParams report;
        YUnicodeString result(u"stale");
        EXPECT_FALSE(SubstituteVariables(result, c.path, report, nullptr, nullptr, &kTime));
        EXPECT_TRUE(result.IsEmpty());
        EXPECT_EQ(report.GetCode(), c.code);
        // A null insert marks the rows for an unmatched percent sign, whose report carries a code
        // but no text. The ASSERT on the count leaves the test before element 0 of an empty insert
        // list could be read.
        if (c.insert != nullptr) {
            ASSERT_EQ(report.GetInsertCount(), 1);
            EXPECT_EQ(Narrow(report.GetInserts()[0]), Narrow(c.insert));
        } else {
            EXPECT_EQ(report.GetInsertCount(), 0);
        }
    }
}

TEST(SubstituteVariables, LongEnvironmentValuesAreNotCut) {
    const std::string value(2000, 'd');
    ScopedEnvironment folder("ONDREL_TEST_DEEP", "/" + value);
    const YUnicodeString result =
        SubstituteVariables(u"%ONDREL_TEST_DEEP%/%Y.log", nullptr, nullptr, &kTime);
    // One slash and 2000 letters come from the variable; "/2008.log" adds the other 9 characters.
    EXPECT_EQ(result.GetLength(), 1 + 2000 + 9);
}

TEST(SubstituteVariables, OtherNamesOfTheSameCall) {
    YReportMessageParams report;
    YUnicodeString result;
    EXPECT_TRUE(ExpandPathFields(result, u"%H-%S", report, u"h", u"s", &kTime));
    EXPECT_EQ(Narrow(result), "h-s");
    ExpandPath(result, u"%Y", nullptr, nullptr, &kTime);
    EXPECT_EQ(Narrow(result), "2008");
    // Q is not a known token and no second percent sign closes a name, so expansion fails. This
    // form takes no report, which leaves the empty result as the only sign of the error.
    EXPECT_EQ(Narrow(ExpandPath(u"%Q")), "");  // errors dropped, result empty
    EXPECT_EQ(Narrow(SubstitutePathVariables(u"plain")), "plain");
    // The first path is expanded and then compared without regard to case, so "/Logs/2008" equals
    // "/logs/2008".
    EXPECT_TRUE(IsExpandedPathEqual(u"/Logs/%Y", u"/logs/2008", nullptr, nullptr, &kTime));
    // The host name is cleaned before the comparison: "fe80::1" becomes "fe80__1", which matches
    // the upper-case form.
    EXPECT_TRUE(PathMatches(u"/logs/%H", u"/LOGS/FE80__1", u"fe80::1", nullptr, &kTime));
    EXPECT_FALSE(PathMatches(u"/logs/%Y", u"/logs/2009", nullptr, nullptr, &kTime));
}

TEST(SubstituteU3Variables, ReplacesOnlySetNonEmptyFolders) {
    {
        ScopedEnvironment data("U3_APP_DATA_PATH", "/media/u3/data");
        ScopedEnvironment documents("U3_DEVICE_DOCUMENT_PATH", "");
        // These names are matched by exact case, so %U3DATA% stays as it is. A variable that is
        // set but empty also leaves its token in the text.
        EXPECT_EQ(Narrow(SubstituteU3Variables(u"%u3data%/a;%u3doc%/b;%U3DATA%")),
                  "/media/u3/data/a;%u3doc%/b;%U3DATA%");
        YUnicodeString path;
        EXPECT_TRUE(GetU3AppDataPath(path));
        EXPECT_EQ(Narrow(path), "/media/u3/data");
        // The getter tells set from unset, not empty from filled: an empty value still returns
        // true. The path held the data folder before, so the empty check also shows that it was
        // overwritten.
        EXPECT_TRUE(GetU3DeviceDocumentPath(path));
        EXPECT_TRUE(path.IsEmpty());
    }
    // The last part needs both variables absent, whatever the environment held before the test.
    unsetenv("U3_APP_DATA_PATH");
    unsetenv("U3_DEVICE_DOCUMENT_PATH");
    YUnicodeString path;
    EXPECT_FALSE(GetU3AppDataPath(path));
    EXPECT_FALSE(GetU3DeviceDocumentPath(path));
    EXPECT_EQ(Narrow(SubstituteU3Variables(u"%u3data%")), "%u3data%");
}

}  // namespace
