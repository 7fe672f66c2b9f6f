// Tests of the environment calls: look-up without regard to case and %NAME% expansion.
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"
#include "platform/tests/scoped_environment.h"

namespace platform {
namespace {

// Plants variables in the process environment through ScopedEnvironment, then compares what the
// look-up and expansion calls return for them. Expansion is checked twice: through the form that
// returns a string and through the form that fills a caller's buffer. Names that must be absent
// are removed with unsetenv first, so a value inherited from the shell cannot change a result.
TEST(ExpandEnvironmentStrings, ReplacesKnownNamesAndKeepsTheRest) {
    ScopedEnvironment folder("ONDREL_TEST_FOLDER", "/var/log");
    ScopedEnvironment empty("ONDREL_TEST_EMPTY", "");
    unsetenv("ONDREL_TEST_UNSET");
    const struct {
        const char16_t* source;
        const char16_t* expected;
    } cases[] = {
        {u"%ONDREL_TEST_FOLDER%/a.log", u"/var/log/a.log"},
        {u"%ondrel_test_folder%", u"/var/log"},  // names ignore case
        {u"x%ONDREL_TEST_EMPTY%y", u"xy"},
        {u"%ONDREL_TEST_UNSET%", u"%ONDREL_TEST_UNSET%"},
        // The closing '%' of an unknown name may open the next reference.
        {u"%ONDREL_TEST_UNSET%ONDREL_TEST_FOLDER%", u"%ONDREL_TEST_UNSET/var/log"},
        {u"100%%", u"100%%"},
        {u"%Y%M%D", u"%Y%M%D"},
        {u"trailing %", u"trailing %"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        // Copying each char16_t into a char loses nothing here, because the sources are plain
        // ASCII.
        SCOPED_TRACE(
            std::string(c.source, c.source + std::char_traits<char16_t>::length(c.source)));
        EXPECT_EQ(ExpandEnvironmentStrings(c.source), std::u16string(c.expected));
    }
}

TEST(ExpandEnvironmentStrings, AsksForTheSizeThenFillsABufferOfAnyLength) {
    const std::string longValue(3000, 'v');  // far beyond the classic 512-character buffer
    ScopedEnvironment variable("ONDREL_TEST_LONG", longValue);
    const char16_t* source = u"<%ONDREL_TEST_LONG%>";
    // A null buffer of size 0 only asks for the size: 3000 letters, two angle brackets and the
    // terminator make 3003.
    const DWORD needed = ExpandEnvironmentStringsW(source, nullptr, 0);
    ASSERT_EQ(needed, 3000u + 2 + 1);
    std::u16string small(10, u'#');
    EXPECT_EQ(ExpandEnvironmentStringsW(source, small.data(), 10), needed);
    EXPECT_EQ(small, std::u16string(10, u'#'));  // nothing written when it does not fit
    std::u16string buffer(needed, u'#');
    EXPECT_EQ(ExpandEnvironmentStringsW(source, buffer.data(), needed), needed);
    EXPECT_EQ(buffer, u"<" + std::u16string(3000, u'v') + u">" + std::u16string(1, u'\0'));
}

TEST(GetEnvironmentVariableW, FollowsTheSizeProtocol) {
    ScopedEnvironment variable("ONDREL_TEST_VALUE", "abc");
    char16_t buffer[8] = {};
    // The result has two meanings. When the buffer is too small it is the size needed with the
    // terminator, 3 + 1 = 4; on success it is the length without it, 3. So a buffer of 3 gives 4
    // and a buffer of 4 gives 3.
    EXPECT_EQ(GetEnvironmentVariableW(u"ondrel_test_value", nullptr, 0), 4u);
    EXPECT_EQ(GetEnvironmentVariableW(u"ONDREL_TEST_VALUE", buffer, 3), 4u);
    EXPECT_EQ(GetEnvironmentVariableW(u"ONDREL_TEST_VALUE", buffer, 4), 3u);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    unsetenv("ONDREL_TEST_MISSING");
    // An empty value has length 0 as well, so the last error is what marks the variable as
    // missing.
    EXPECT_EQ(GetEnvironmentVariableW(u"ONDREL_TEST_MISSING", buffer, 8), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
}

}  // namespace
}  // namespace platform
