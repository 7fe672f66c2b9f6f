// Registers the program as the handler of the URL schemes it opens, for the current user.
#pragma once

#include "foundation/strings.h"

// The schemes, by id.
enum UrlProtocolScheme : int {
    kUrlSchemeTelnet = 0,  // "telnet"
    kUrlSchemeSsh1 = 1,    // "ssh1"
    kUrlSchemeSsh2 = 2,    // "ssh2"
};

// Writes, under HKEY_CURRENT_USER "Software\Classes\<scheme>", the empty value
// "URL Protocol", and under its sub-key "shell\open\command" the default value
// "\"<program path>\" \"%1\"", so that a URL holding blanks reaches the program as one
// argument. True only when both values were written; false for an id outside the table
// and for a program path holding a double quote, which the command could not quote.
bool RegisterUrlProtocolHandler(int schemeId, const YUnicodeString& programPath);
