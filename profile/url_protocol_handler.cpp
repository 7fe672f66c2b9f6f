// The URL scheme registration: two registry values per scheme, and the desktop's handler.
#include "profile/url_protocol_handler.h"

#include <iterator>

#include "profile/desktop_url_handler.h"
#include "profile/registry_store.h"

using namespace platform;

namespace {

// A scheme ID is an index into this table, so the order of the names must match the IDs, and each
// ID from outside is checked against the table's size first. Registering writes to the desktop and
// to the current user's registry classes and succeeds only if both do. The question whether the
// program is the handler is put to the desktop alone.
constexpr const char16_t* kSchemeNames[] = {u"telnet", u"ssh1", u"ssh2"};
constexpr char16_t kClassesKey[] = u"Software\\Classes\\";
constexpr char16_t kCommandKey[] = u"\\shell\\open\\command";
// The program path in quotes, then the URL placeholder in quotes.
constexpr char16_t kCommandFormat[] = u"\"%1\" \"%%1\"";

bool RegisterInRegistry(const char16_t* schemeName, const YUnicodeString& programPath) {
    // A quote in the path would end the quoted program name early in the command.
    if (programPath.Find(u'"') >= 0) {
        return false;
    }
    const YUnicodeString path = YUnicodeString(kClassesKey) + YUnicodeString(schemeName);
    YRegistryKey scheme(HKEY_CURRENT_USER, path, false, nullptr);
    // The empty value "URL Protocol" is what marks a class key as a URL scheme.
    const bool marked = scheme.SetString(u"URL Protocol", YUnicodeString());

    YUnicodeString command;
    // %1 takes the path and %%1 leaves a literal %1 for the URL: /opt/x gives "/opt/x" "%1".
    if (command.Format(kCommandFormat, programPath) < 0) {
        return false;
    }
    YRegistryKey open(HKEY_CURRENT_USER, path + YUnicodeString(kCommandKey), false, nullptr);
    // The empty name stands for the key's default value, where the command belongs.
    const bool commanded = open.SetString(YUnicodeString(), command);
    return marked && commanded;
}

}  // namespace

std::vector<std::u16string> DesktopUrlSchemes(int schemeId) {
    if (schemeId < 0 || schemeId >= static_cast<int>(std::size(kSchemeNames))) {
        return {};
    }
    // SSH2 links are also written as "ssh".
    if (schemeId == kUrlSchemeSsh2) {
        return {kSchemeNames[schemeId], u"ssh"};
    }
    return {kSchemeNames[schemeId]};
}

bool RegisterUrlProtocolHandler(int schemeId, const YUnicodeString& programPath) {
    if (schemeId < 0 || schemeId >= static_cast<int>(std::size(kSchemeNames))) {
        return false;
    }
    // Kept in a variable so that the registry is still written when the desktop registration
    // fails.
    const bool desktop =
        RegisterDesktopUrlHandler(ToU16String(programPath), DesktopUrlSchemes(schemeId));
    return RegisterInRegistry(kSchemeNames[schemeId], programPath) && desktop;
}

bool IsUrlProtocolHandler(int schemeId, const YUnicodeString& programPath) {
    const std::vector<std::u16string> schemes = DesktopUrlSchemes(schemeId);
    // An ID outside the table gives an empty list and is answered with false without asking the
    // desktop.
    return !schemes.empty() && IsDesktopUrlHandler(ToU16String(programPath), schemes);
}
