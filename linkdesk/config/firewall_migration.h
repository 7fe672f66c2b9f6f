// The move of the proxy settings that older releases kept among the global options into a
// named firewall, "DefaultTerminalFirewall", which older sessions that used the global
// proxy ("Use Firewall") now refer to.
#pragma once

// Makes the firewall "DefaultTerminalFirewall" from the values "SOCKS Hostname", "SOCKS
// Port", "Proxy Hostname", "Proxy Port", "Proxy Prompt", "Proxy Command" and "Firewall
// Type" of the key "Global" of the current store, unless that firewall exists already or
// neither host name is set. A generic proxy takes the "Proxy" host and port, every other
// type the "SOCKS" ones; a type outside the six proxy types becomes "None", and a known one
// keeps its stored spelling. The global values stay as they are. The caller records that
// the move was made.
void MigrateQLTNFirewall();
