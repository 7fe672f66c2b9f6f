// SessionUrl: the URL forms a session is made from, the syntax errors, and the hostile
// forms that must not point a session at another host or port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/report.h"
#include "linkdesk/values/session_url.h"

namespace {

constexpr platform::DWORD kNotUrlCode = 0xE1040067;
constexpr platform::DWORD kBadSyntaxCode = 0xE1040068;
constexpr platform::DWORD kUnsupportedCode = 0xE1040069;

struct UrlCase {
    const char16_t* url;
    int scheme;
    const char16_t* user;
    const char16_t* password;
    const char16_t* host;
    int port;
    bool isDefault;
    const char16_t* path;
    int transferType;
};

std::string UrlText(const char16_t* text) {
    return std::string(YString(text));
}

}  // namespace

TEST(SessionUrlTest, TakesAcceptedUrlsApart) {
    const std::vector<UrlCase> cases = {
        {u"sftp://user1@example.com:2222/home/user1", 2, u"user1", u"", u"example.com", 2222, false,
         u"home/user1", -1},
        {u"telnet://host", 8, u"", u"", u"host", 23, true, u"", -1},
        {u"telnet://host:23", 8, u"", u"", u"host", 23, true, u"", -1},
        {u"telnet://host:", 8, u"", u"", u"host", 23, true, u"", -1},
        {u"ftp://host/pub;type=i", 0, u"anonymous", u"guest@", u"host", 21, true, u"pub", 1},
        {u"ftp://u:p@host/pub;TYPE=A", 0, u"u", u"p", u"host", 21, true, u"pub", 0},
        {u"ftp://u:p@host/pub; type = b", 0, u"u", u"p", u"host", 21, true, u"pub", 1},
        {u"ssh2://[fe80::1]:22", 5, u"", u"", u"fe80::1", 22, true, u"", -1},
        {u"ssh2://[fe80::1]", 5, u"", u"", u"fe80::1", 22, true, u"", -1},
        {u"ssh://:secret@host:65535", 3, u"", u"secret", u"host", 65535, false, u"", -1},
        {u"rlogin://me@host", 9, u"me", u"", u"host", 0, true, u"", -1},
        {u"  ssh1:host:2200  ", 4, u"", u"", u"host", 2200, false, u"", -1},
        {u"ssh2://a%40b:p%65@host", 5, u"a@b", u"pe", u"host", 22, true, u"", -1},
        {u"ftp://host/a;b", 0, u"anonymous", u"guest@", u"host", 21, true, u"a;b", -1},
        // A path that is only the suffix becomes empty and sets no type.
        {u"ftp://host/;type=i", 0, u"anonymous", u"guest@", u"host", 21, true, u"", -1},
        // An '@' in the path is data: the user information ends in the authority.
        {u"telnet://host/a@b", 8, u"", u"", u"host", 23, true, u"a@b", -1},
        {u"telnet://u@host/a@b", 8, u"u", u"", u"host", 23, true, u"a@b", -1},
        // Each %hh is one code point, as written.
        {u"ssh2://host/%C3%A9", 5, u"", u"", u"host", 22, true, u"\u00C3\u00A9", -1},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(UrlText(c.url));
        SessionUrl url(u"guest@");
        YReportMessageParams report(1);
        ASSERT_TRUE(url.Parse(c.url, &report));
        EXPECT_EQ(report.GetCode(), 0u);
        EXPECT_EQ(url.GetSchemeId(), c.scheme);
        EXPECT_EQ(UrlText(url.GetUser()), UrlText(c.user));
        EXPECT_EQ(UrlText(url.GetPassword()), UrlText(c.password));
        EXPECT_EQ(UrlText(url.GetHost()), UrlText(c.host));
        bool isDefault = !c.isDefault;
        EXPECT_EQ(url.GetPort(&isDefault), c.port);
        EXPECT_EQ(isDefault, c.isDefault);
        EXPECT_EQ(std::u16string(url.GetPath()), std::u16string(c.path));
        EXPECT_EQ(url.GetTransferType(), c.transferType);
    }
}

TEST(SessionUrlTest, RefusesMalformedAndHostileUrls) {
    struct Refused {
        const char16_t* url;
        platform::DWORD code;
    };
    const std::vector<Refused> cases = {
        {u"host", kNotUrlCode},
        {u":x", kNotUrlCode},
        {u"x:", kNotUrlCode},
        {u"   ", kNotUrlCode},
        {u"ssh2://", kBadSyntaxCode},
        {u"ssh2://x[fe80::1]", kBadSyntaxCode},
        {u"ssh2://[fe80::1", kBadSyntaxCode},
        {u"ssh2://host:22x", kBadSyntaxCode},
        {u"ssh2://host:-5", kBadSyntaxCode},
        {u"ftp://h%4", kBadSyntaxCode},
        {u"ftp://a%zz@h", kBadSyntaxCode},
        {u"ftp://a:b%4@h", kBadSyntaxCode},
        // Ports past 16 bits are refused, not cut to their low bits (70000 would be 4464).
        {u"ssh2://host:70000", kBadSyntaxCode},
        {u"ssh2://host:65536", kBadSyntaxCode},
        {u"ssh2://host:99999999999999999999", kBadSyntaxCode},
        // Decoded NUL and control characters would cut or extend the host or user name.
        {u"ssh2://host%00.evil", kBadSyntaxCode},
        {u"ssh2://host%0A", kBadSyntaxCode},
        {u"ssh2://us%00er@host", kBadSyntaxCode},
        {u"ssh2://u:pa%00ss@host", kBadSyntaxCode},
        {u"ssh2://host/a%00b", kBadSyntaxCode},
        // Only ":digits" may follow a bracketed host.
        {u"ssh2://[::1]x", kBadSyntaxCode},
        {u"ssh2://[::1]x:22", kBadSyntaxCode},
        {u"file:/x", kBadSyntaxCode},
        {u"http://host/", kUnsupportedCode},
        {u"HTTPS://host/", kUnsupportedCode},
        {u"file://host/x", kUnsupportedCode},
        {u"gopher://host", kUnsupportedCode},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(UrlText(c.url));
        SessionUrl url(nullptr);
        YReportMessageParams report;
        EXPECT_FALSE(url.Parse(c.url, &report));
        EXPECT_EQ(report.GetCode(), c.code);
    }
}

TEST(SessionUrlTest, UnsupportedProtocolNamesTheSchemeAsWritten) {
    SessionUrl url(nullptr);
    YReportMessageParams report;
    ASSERT_TRUE(url.ParseSyntax(u"Http://example.com/index", 0, &report));
    EXPECT_EQ(url.GetSchemeId(), SessionUrl::kHttp);
    EXPECT_FALSE(url.Parse(u"Http://example.com/index", &report));
    ASSERT_EQ(report.GetInsertCount(), 1);
    EXPECT_EQ(std::u16string(report.GetInserts()[0]), u"Http");
}

TEST(SessionUrlTest, WithoutDecodingEscapesStayAndFileUrlsSplit) {
    SessionUrl url(nullptr);
    ASSERT_TRUE(url.ParseSyntax(u"ssh2://a%40b@host%00", 0, nullptr));
    EXPECT_EQ(UrlText(url.GetUser()), "a%40b");
    EXPECT_EQ(UrlText(url.GetHost()), "host%00");

    ASSERT_TRUE(url.ParseSyntax(u"file://server/share/f.txt", 0, nullptr));
    EXPECT_EQ(url.GetSchemeId(), SessionUrl::kFile);
    EXPECT_EQ(UrlText(url.GetHost()), "server");
    EXPECT_EQ(UrlText(url.GetPath()), "share/f.txt");
}

TEST(SessionUrlTest, NumericHostAddresses) {
    EXPECT_TRUE(IsNumericHostAddress("192.0.2.1"));
    EXPECT_TRUE(IsNumericHostAddress("fe80::1"));
    EXPECT_FALSE(IsNumericHostAddress("example.com"));
    EXPECT_FALSE(IsNumericHostAddress("ssh2://host"));
    EXPECT_FALSE(IsNumericHostAddress(""));
    EXPECT_FALSE(IsNumericHostAddress(nullptr));
}
