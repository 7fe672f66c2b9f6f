// Registers the program as the handler of the URL schemes it opens, for the current user:
// in the registry and with the desktop.
#pragma once

#include <string>
#include <vector>

#include "foundation/strings.h"

// The schemes, by id.
enum UrlProtocolScheme : int {
    kUrlSchemeTelnet = 0,  // "telnet"
    kUrlSchemeSsh1 = 1,    // "ssh1"
    kUrlSchemeSsh2 = 2,    // "ssh2"
};

// The desktop's schemes of an id: "telnet"; "ssh1"; "ssh2" and "ssh", which means SSH2 to the
// desktop. Empty for an id outside the table.
std::vector<std::u16string> DesktopUrlSchemes(int schemeId);

// Registers the program for the scheme in the registry and on the desktop. The registry:
// under HKEY_CURRENT_USER "Software\Classes\<scheme>" the empty value "URL Protocol", and
// under its sub-key "shell\open\command" the default value "\"<program path>\" \"%1\"", so
// that a URL holding blanks reaches the program as one argument (left out for a program
// path holding a double quote, which that command could not quote). The desktop: the
// program's entry made the default handler of the id's desktop schemes
// (RegisterDesktopUrlHandler, desktop_url_handler.h), whatever its path holds. True only
// when everything was written; false for an id outside the table.
bool RegisterUrlProtocolHandler(int schemeId, const YUnicodeString& programPath);

// Whether the desktop opens the id's schemes with the program (IsDesktopUrlHandler).
bool IsUrlProtocolHandler(int schemeId, const YUnicodeString& programPath);
