// Account names and SIDs as text: the S-1-... form of a SID, and the two forms of a
// domain account's name (DOMAIN\user and user@dns.domain).
#pragma once

#include "foundation/strings.h"
#include "platform/security.h"

// The SID's text form (S-1-5-32-544), or an empty string when it is not a valid SID.
YUnicodeString SidToString(platform::PSID sid);

// DOMAIN\user: the domain before the first backslash, the user after it; else
// user@domain: the user before the first at-sign, the domain after it; else the whole
// name is the user and the domain is empty.
void SplitAccountName(const YUnicodeString& name, YUnicodeString& domain, YUnicodeString& user);

// The user alone for an empty domain; DOMAIN\user for a domain without a dot;
// user@domain for a domain with one.
YUnicodeString JoinAccountName(const YUnicodeString& domain, const YUnicodeString& user);
