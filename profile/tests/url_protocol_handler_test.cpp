// The URL scheme registration: the keys and values written for each scheme.
#include "profile/url_protocol_handler.h"

#include <gtest/gtest.h>

#include <string>

#include "profile/tests/registry_raw_values.h"

using namespace platform;

namespace {

// A REG_SZ value's bytes: the text and its terminating NUL.
RawRegistryValue StringValue(const std::u16string& text) {
    return RawRegistryValue{REG_SZ, Utf16Bytes(text, true)};
}

class UrlProtocolHandlerTest : public ::testing::Test {
protected:
    PrivateRegistry registry_;
};

TEST_F(UrlProtocolHandlerTest, WritesTheMarkerAndTheQuotedCommand) {
    const std::u16string program = u"/opt/my apps/Ondrel";
    const char16_t* schemes[] = {u"telnet", u"ssh1", u"ssh2"};
    for (int id = 0; id < 3; ++id) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(RegisterUrlProtocolHandler(id, program.c_str()));
        const std::u16string key = std::u16string(u"Software\\Classes\\") + schemes[id];
        EXPECT_EQ(ReadRawValue(HKEY_CURRENT_USER, key.c_str(), u"URL Protocol"), StringValue(u""));
        // The URL placeholder is quoted, so a URL with blanks stays one argument.
        EXPECT_EQ(ReadRawValue(HKEY_CURRENT_USER, (key + u"\\shell\\open\\command").c_str(), u""),
                  StringValue(u"\"/opt/my apps/Ondrel\" \"%1\""));
    }
}

TEST_F(UrlProtocolHandlerTest, RefusesWhatItCannotRegister) {
    EXPECT_FALSE(RegisterUrlProtocolHandler(-1, u"/bin/Ondrel"));
    EXPECT_FALSE(RegisterUrlProtocolHandler(3, u"/bin/Ondrel"));
    // A quote in the path would end the quoted program early.
    EXPECT_FALSE(RegisterUrlProtocolHandler(0, u"/bin/On\"drel"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Classes"));

    // Where the user may not write, nothing is reported written.
    ASSERT_TRUE(SimulateReadOnlyHive(HKEY_CURRENT_USER, true));
    EXPECT_FALSE(RegisterUrlProtocolHandler(0, u"/bin/Ondrel"));
}

}  // namespace
