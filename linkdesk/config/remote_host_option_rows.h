// The rows of a session's remote host settings, in table order. Included by
// remote_host_options.h with ROW defined as (key, descriptor); see option_row.h for the
// descriptors.
//
// "Firewall Name" defaults to "DefaultTerminalFirewall" for an older session that used
// the global firewall (a non-zero "Use Firewall"); see remote_host_config.h.

ROW(Hostname, Text(u"Hostname"))
ROW(FirewallName, Text(u"Firewall Name", u"None"))
ROW(Username, Kind(u"Username", OptionKind::SecureText))
