// The Global Options page "Firewall": the named firewalls (proxy definitions) that sessions
// refer to, listed with their type, host and port, and added, edited and deleted through the
// firewall properties dialog. Not a page of global options: every confirmed change is written
// to the store at once and stays whatever the dialog's end.
//
// An edit works on a copy, so a save that fails leaves the row and the stored definition as
// they were. A rename saves the definition under its new name first and removes the old one
// only once that save succeeded (a change of letter case only is the same definition, saved in
// place); each failure is told. Deleting or renaming a firewall that sessions name first warns
// that those sessions will fail to connect, and a No leaves it as it was.
#pragma once

#include <vector>

#include "foundation/strings.h"
#include "linkdesk/options/page_descriptor.h"

extern const PageDescriptor kGlobalFirewallPage;

// The paths of the stored sessions whose "Firewall Name" is `name` (without regard to case),
// in the store's order.
std::vector<YUnicodeString> SessionsUsingFirewall(const YUnicodeString& name);
