// SessionUrl: parses connection URLs for the configuration model (see session_url.h).
#include "linkdesk/values/session_url.h"

#include <array>

#include "foundation/interfaces.h"
#include "net/internet_address.h"
#include "platform/hex_digits.h"
#include "platform/text.h"

namespace {

// Takes a connection URL apart in stages: the text is trimmed, the scheme is matched against a
// table, the authority or file form is split, the fields are percent-decoded, and last the
// transfer type and the anonymous login are filled in. Splitting comes before decoding, so an
// encoded separator such as %40 or %2F stays data inside its field. Each parse clears the earlier
// results first, and a failed one can leave some fields filled, so the result has to be checked
// before the getters are used.
constexpr platform::DWORD kNotUrl = 0xE1040067;
constexpr platform::DWORD kBadUrlSyntax = 0xE1040068;
constexpr platform::DWORD kUnsupportedProtocol = 0xE1040069;
constexpr unsigned kLargestPort = 65535;

// ParseSyntax stores the row index as the scheme id, so the rows and the SchemeId enum must keep
// the same order; a new scheme goes into both.
struct UrlScheme {
    const char16_t* name;
    platform::WORD defaultPort;
};

// Looked up without regard to case; the row is the scheme id.
constexpr std::array<UrlScheme, 11> kUrlSchemes{{
    {u"ftp", 21},
    {u"ftps", 990},
    {u"sftp", 22},
    {u"ssh", 22},
    {u"ssh1", 22},
    {u"ssh2", 22},
    {u"http", 80},
    {u"https", 443},
    {u"telnet", 23},
    {u"rlogin", 0},
    {u"file", 0},
}};

bool IsUrlDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Control characters (and NUL) would cut or extend a host or user name further on.
bool HasControlCharacter(const YUnicodeString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text.GetAt(i) < 0x20 || text.GetAt(i) == 0x7F) {
            return true;
        }
    }
    return false;
}

// Looser than HasControlCharacter: the path and the password may hold other control codes as data.
// The loop goes by length, so a NUL in the middle is found.
bool HasNul(const YUnicodeString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text.GetAt(i) == 0) {
            return true;
        }
    }
    return false;
}

// Reads ":digits" into a port of at most 65535; false for anything else.
bool ReadUrlPort(const YUnicodeString& text, platform::WORD& port) {
    if (text.GetLength() < 2 || text.GetAt(0) != u':') {
        return false;
    }
    unsigned value = 0;
    for (int i = 1; i < text.GetLength(); ++i) {
        if (!IsUrlDigit(text.GetAt(i))) {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(text.GetAt(i) - u'0');
        // Testing after each digit keeps the sum small: value is at most 65535 before the next
        // multiplication, which then gives at most 655359 and cannot overflow.
        if (value > kLargestPort) {
            return false;
        }
    }
    port = static_cast<platform::WORD>(value);
    return true;
}

// A null URL becomes empty text, which ParseSyntax reports as not a URL. For text of blanks alone,
// begin reaches end and the second loop does not run.
YUnicodeString TrimUrl(const char16_t* url) {
    YUnicodeString text(url != nullptr ? url : u"");
    int begin = 0;
    int end = text.GetLength();
    while (begin < end && platform::iswspace(text.GetAt(begin))) {
        ++begin;
    }
    while (end > begin && platform::iswspace(text.GetAt(end - 1))) {
        --end;
    }
    return text.Mid(begin, end - begin);
}

}  // namespace

SessionUrl::SessionUrl(const char16_t* defaultPassword)
    : defaultPassword_(defaultPassword != nullptr ? defaultPassword : u"") {}

platform::WORD SessionUrl::GetPort(bool* isDefault) const {
    if (isDefault != nullptr) {
        *isDefault = isDefaultPort_;
    }
    return port_;
}

// Returns false in every case, so a caller can report and leave in one statement; without a report
// the code is dropped.
bool SessionUrl::Fail(IReportMessageParams* report, platform::DWORD code) {
    if (report != nullptr) {
        report->Reset(code);
    }
    return false;
}

bool SessionUrl::Parse(const char16_t* url, IReportMessageParams* report) {
    if (!ParseSyntax(url, kParseFlags, report)) {
        return false;
    }
    // The range test relies on the enum order from kFtp to kSsh2. http and https lie between kSsh2
    // and kTelnet, hence the two separate tests.
    if ((schemeId_ >= kFtp && schemeId_ <= kSsh2) || schemeId_ == kTelnet || schemeId_ == kRlogin) {
        return true;
    }
    // The syntax was accepted, so the split fields stay readable although the result is false.
    // Schemes missing from the table end here too.
    if (report != nullptr) {
        report->Reset(kUnsupportedProtocol);
        report->AddInsert(static_cast<const char16_t*>(scheme_));
    }
    return false;
}

bool SessionUrl::ParseSyntax(const char16_t* url, platform::DWORD flags,
                             IReportMessageParams* report) {
    if (report != nullptr) {
        report->Reset(0);
    }
    schemeId_ = 0;
    port_ = 0;
    isDefaultPort_ = false;
    transferType_ = -1;
    host_.Empty();
    user_.Empty();
    password_.Empty();
    path_.Empty();
    scheme_.Empty();

    const YUnicodeString text = TrimUrl(url);
    const int colon = text.Find(u':');
    // Both a scheme and something after the colon are required: ":x" fails with colon 0, and
    // "ssh:" fails because its colon is the last character.
    if (colon <= 0 || colon >= text.GetLength() - 1) {
        return Fail(report, kNotUrl);
    }
    scheme_ = text.Left(colon);
    YUnicodeString rest = text.Mid(colon + 1);
    // An unlisted scheme, as in "host:22", is no error at this level: neither branch below splits
    // its rest, and the refusal is left to Parse.
    schemeId_ = kUnknown;
    platform::WORD defaultPort = 0;
    for (std::size_t i = 0; i < kUrlSchemes.size(); ++i) {
        if (scheme_.CompareNoCase(kUrlSchemes[i].name) == 0) {
            schemeId_ = static_cast<int>(i);
            defaultPort = kUrlSchemes[i].defaultPort;
            break;
        }
    }

    if (schemeId_ >= kFtp && schemeId_ <= kRlogin) {
        if (!ParseAuthority(rest, defaultPort, report)) {
            return false;
        }
    } else if (schemeId_ == kFile) {
        if (rest.GetLength() < 3 || rest.Find(u"//") != 0) {
            return Fail(report, kBadUrlSyntax);
        }
        rest = rest.Mid(2);
        const int slash = rest.Find(u'/');
        host_ = slash < 0 ? rest : rest.Left(slash);
        path_ = slash < 0 ? YUnicodeString() : rest.Mid(slash + 1);
    }

    if ((flags & kDecodePercent) != 0 && !DecodeFields(report)) {
        return false;
    }
    ParseTransferType();
    if (schemeId_ == kFtp && user_.IsEmpty() && password_.IsEmpty()) {
        user_ = u"anonymous";
        password_ = defaultPassword_;
    }
    return true;
}

// Steps for the schemes with an authority: "//", user information, host and port, path.
bool SessionUrl::ParseAuthority(YUnicodeString& rest, platform::WORD defaultPort,
                                IReportMessageParams* report) {
    if (rest.Find(u"//") == 0) {
        if (rest.GetLength() < 3) {
            return Fail(report, kBadUrlSyntax);
        }
        rest = rest.Mid(2);
    }
    // User information ends at an '@' of the authority only: one in the path is data.
    const int slash = rest.Find(u'/');
    // The first '@' counts, so one inside a user name or password has to be written %40, which
    // DecodeFields turns back.
    const int at = rest.Find(u'@');
    if (at >= 0 && (slash < 0 || at < slash)) {
        const YUnicodeString userInfo = rest.Left(at);
        const int split = userInfo.Find(u':');
        user_ = split < 0 ? userInfo : userInfo.Left(split);
        password_ = split < 0 ? YUnicodeString() : userInfo.Mid(split + 1);
        rest = rest.Mid(at + 1);
    }

    // Searched again because cutting off the user information makes the earlier slash index stale.
    const int hostEnd = rest.Find(u'/');
    if (hostEnd == 0) {
        port_ = defaultPort;
    } else {
        YUnicodeString h = hostEnd < 0 ? rest : rest.Left(hostEnd);
        rest = hostEnd < 0 ? YUnicodeString() : rest.Mid(hostEnd);
        // Brackets shield the colons of an IPv6 address from the port split: "[::1]:2222" gives
        // the host "::1" and leaves ":2222" in h.
        if (h.Find(u'[') >= 0) {
            const int close = h.Find(u']');
            if (h.GetAt(0) != u'[' || close < 0) {
                return Fail(report, kBadUrlSyntax);
            }
            host_ = h.Mid(1, close - 1);
            h = h.Mid(close + 1);
            // After a bracketed host only ":digits" may follow (or nothing, or a bare ':').
            if (!h.IsEmpty() && h.GetAt(0) != u':') {
                return Fail(report, kBadUrlSyntax);
            }
        } else {
            // Without brackets the first colon starts the port, so a bare IPv6 address fails in
            // ReadUrlPort at its second colon.
            const int c = h.Find(u':');
            host_ = c < 0 ? h : h.Left(c);
            h = c < 0 ? YUnicodeString() : h.Mid(c);
        }
        if (h.GetLength() < 2) {
            port_ = defaultPort;
        } else if (!ReadUrlPort(h, port_)) {
            return Fail(report, kBadUrlSyntax);
        }
    }
    // Compared by value: an explicit ":22" on ssh counts as the default as well.
    isDefaultPort_ = port_ == defaultPort;
    const int pathStart = rest.Find(u'/');
    // The separating slash is not part of the path: "/a/b" gives "a/b", and "//a" gives "/a".
    path_ = pathStart < 0 ? YUnicodeString() : rest.Mid(pathStart + 1);
    return true;
}

// A host or user name failure is remembered and reported at the end, while a bad path or password
// returns at once. A refused host, user name or password is also emptied.
bool SessionUrl::DecodeFields(IReportMessageParams* report) {
    // The control test must follow the decoding, since "a%0Ab" shows its line feed only then.
    const bool hostDecoded = UnescapeUrlText(host_) && !HasControlCharacter(host_);
    if (!hostDecoded) {
        host_.Empty();
    }
    // A path that does not decode keeps its text; a decoded NUL is refused.
    UnescapeUrlText(path_);
    if (HasNul(path_)) {
        return Fail(report, kBadUrlSyntax);
    }
    const bool userDecoded = UnescapeUrlText(user_) && !HasControlCharacter(user_);
    if (!userDecoded) {
        user_.Empty();
    }
    if (!UnescapeUrlText(password_) || HasNul(password_)) {
        password_.Empty();
        return Fail(report, kBadUrlSyntax);
    }
    if (!hostDecoded || !userDecoded) {
        return Fail(report, kBadUrlSyntax);
    }
    return true;
}

// A path ending in ";type=X" (any case, blanks around '=' allowed) loses the suffix and
// gives the transfer type; a path whose suffix does not match stays as it is.
void SessionUrl::ParseTransferType() {
    transferType_ = -1;
    const int p = path_.ReverseFind(u';');
    if (p == 0) {
        path_.Empty();
    } else if (p > 0) {
        YUnicodeString suffix = path_.Mid(p + 1);
        suffix.MakeLower();
        int i = 0;
        auto skipBlanks = [&]() {
            while (i < suffix.GetLength() && platform::iswspace(suffix.GetAt(i))) {
                ++i;
            }
        };
        skipBlanks();
        bool matched = suffix.Mid(i, 4) == u"type";
        // From here i may pass the end of the suffix, so each later read compares it with the
        // length first.
        i += 4;
        skipBlanks();
        matched = matched && i < suffix.GetLength() && suffix.GetAt(i) == u'=';
        ++i;
        skipBlanks();
        if (matched && i < suffix.GetLength()) {
            // Only the first character after '=' decides: ";type=ascii" reads as 'a'. An unknown
            // letter still loses the suffix and leaves the type at -1.
            const char16_t type = suffix.GetAt(i);
            path_ = path_.Left(p);
            if (type == u'a' || type == u't') {
                transferType_ = 0;
            } else if (type == u'i' || type == u'b') {
                transferType_ = 1;
            }
        }
    }
    if (path_ == u"/") {
        path_.Empty();
    }
}

bool UnescapeUrlText(YUnicodeString& text) {
    YUnicodeString decoded;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const char16_t c = text.GetAt(i);
        if (c != u'%') {
            decoded += c;
            continue;
        }
        // In "a%4" the '%' is at 1 and the length is 3, so 1 + 2 reaches the end and the text is
        // refused.
        if (i + 2 >= length) {
            return false;
        }
        const int high = platform::HexDigitValue(text.GetAt(i + 1));
        const int low = platform::HexDigitValue(text.GetAt(i + 2));
        if (high < 0 || low < 0) {
            return false;
        }
        // "%41" gives 4 * 16 + 1 = 65, 'A'. Decoded characters are not scanned again, so "%2541"
        // gives "%41".
        decoded += static_cast<char16_t>(high * 16 + low);
        i += 2;
    }
    text = decoded;
    return true;
}

bool IsNumericHostAddress(const char* text) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    int length = 0;
    return net::ParseNumericSockaddr(text, 0, nullptr, &length);
}
