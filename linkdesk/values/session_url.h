// SessionUrl: a connection URL taken apart into the pieces a session needs (scheme,
// user name, password, host, port, path, FTP transfer type), and IsNumericHostAddress.
//
// Form read: scheme ":" ["//"] [user [":" password] "@"] host-or-"[v6]" [":" port]
// ["/" path [";type=" a|i]]. The user information is looked for only in the authority
// (before the first '/'), a port above 65535 is refused, and with percent-decoding a
// decoded NUL or control character in the host or the user name (or NUL anywhere) is
// refused: outside text never points a session at a host other than the one it names.
// Each "%hh" decodes to the one code point hh (0-255). Failures are reported with
// 0xE1040067 (not a URL), 0xE1040068 (bad syntax) and 0xE1040069 (protocol not
// supported, insert 1 the scheme as written); a report never carries the URL itself,
// which may hold a password.
#pragma once

#include "foundation/strings.h"
#include "platform/types.h"

class IReportMessageParams;

class SessionUrl {
public:
    // Asks ParseSyntax to percent-decode the host, path, user name and password.
    static constexpr platform::DWORD kDecodePercent = 0x10000000;
    // The flags Parse passes; only kDecodePercent changes the parse.
    static constexpr platform::DWORD kParseFlags = 0x38000000;

    // The rows of the scheme table.
    enum SchemeId : int {
        kUnknown = -1,
        kFtp = 0,
        kFtps,
        kSftp,
        kSsh,
        kSsh1,
        kSsh2,
        kHttp,
        kHttps,
        kTelnet,
        kRlogin,
        kFile
    };

    // The password of an anonymous FTP login (null: empty).
    explicit SessionUrl(const char16_t* defaultPassword);

    // ParseSyntax with kParseFlags, then true only for ftp, ftps, sftp, ssh, ssh1, ssh2,
    // telnet and rlogin; any other scheme reports 0xE1040069.
    bool Parse(const char16_t* url, IReportMessageParams* report);
    // Takes the URL apart; the report (may be null) is reset to 0 first.
    bool ParseSyntax(const char16_t* url, platform::DWORD flags, IReportMessageParams* report);

    const char16_t* GetHost() const { return host_; }
    const char16_t* GetUser() const { return user_; }
    const char16_t* GetPassword() const { return password_; }
    const char16_t* GetPath() const { return path_; }
    const char16_t* GetScheme() const { return scheme_; }
    // The port; *isDefault (may be null) tells whether it is the scheme's default port.
    platform::WORD GetPort(bool* isDefault) const;
    // -1 none, 0 ASCII, 1 binary.
    int GetTransferType() const { return transferType_; }
    int GetSchemeId() const { return schemeId_; }

private:
    bool Fail(IReportMessageParams* report, platform::DWORD code);
    bool ParseAuthority(YUnicodeString& rest, platform::WORD defaultPort,
                        IReportMessageParams* report);
    bool DecodeFields(IReportMessageParams* report);
    void ParseTransferType();

    YUnicodeString defaultPassword_;
    int schemeId_ = 0;
    YUnicodeString host_;
    platform::WORD port_ = 0;
    YUnicodeString user_;
    YUnicodeString password_;
    YUnicodeString path_;
    int transferType_ = -1;
    bool isDefaultPort_ = false;
    YUnicodeString scheme_;
};

// Replaces the text by its percent-decoded form: every '%' must be followed by two
// hexadecimal digits, and "%hh" gives the code point hh. False (text unchanged) otherwise.
bool UnescapeUrlText(YUnicodeString& text);

// True when the text is a numeric IPv4 or IPv6 address (false for null or empty).
bool IsNumericHostAddress(const char* text);
