// The rows of a firewall definition, in table order. Included by firewall_options.h with
// ROW defined as (key, descriptor); see option_row.h for the descriptors.

ROW(FirewallType, Text(u"Firewall Type", u"None"))
ROW(FirewallAddress, Text(u"Firewall Address"))
ROW(FirewallPort, Unsigned(u"Firewall Port", kDefaultFirewallPort))
ROW(ProxyPrompt, Text(u"Proxy Prompt"))
ROW(ProxyCommand, Text(u"Proxy Command"))
ROW(FirewallUser, Text(u"Firewall User"))
ROW(FirewallPassword, Kind(u"Firewall Password", OptionKind::Encoded))
