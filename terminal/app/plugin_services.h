// The services the program hands to every protocol plug-in (YAppFnTable, filled while the
// plug-ins load), the sockets it makes for them, and the program's name and version text.
//
// Sockets honour the session's firewall and fail closed: a connection meant to go through a
// firewall never goes direct. A firewall name that no longer names a definition, a type
// that cannot be used, or a proxy that cannot be set up gives no socket (the plug-in's
// connection fails) with a report that names the firewall, to the calling thread's router
// and to the connection's diagnostic output. Only the firewall "None" connects directly.
#pragma once

#include "foundation/counted_object.h"
#include "linkdesk/config/protocol_plugin_interface.h"
#include "net/socket_interfaces.h"

class ConnectConfig;
class FirewallConfig;
class TermStream;

// The version of this build: major 6, minor 1, patch 4, build 489.
inline constexpr int kVersionMajor = 6;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionPatch = 4;
inline constexpr int kVersionBuild = 489;

// "Ondrel", and the version formatted "%1!d!.%2!d!.%3!d! (%4!s!build %5!d!)"; built once.
const char16_t* GetAppName();
const char16_t* GetVersionText();

// A new socket on the program's thread pool; the caller owns its reference. Null before
// the pool runs.
net::ISocket* CreateSocket();
// The socket a plug-in connects a session with, through the session's firewall (see the
// file comment). `diagnostics`, when given, gets the notice or the reason as a line.
net::ISocket* CreateFirewallSocket(ConnectConfig* config, TermStream* diagnostics);

// The proxy over a plain socket for a firewall definition; CreateFirewallSocket uses
// net::CreateProxySocket, tests another.
using ProxySocketFactory = net::ISocket* (*)(FirewallConfig* firewall, net::ISocket* inner);
ProxySocketFactory SetProxySocketFactory(ProxySocketFactory factory);

// The table of services while the plug-ins load: its counted services hold a reference
// each, given back (in the order reserved, thread pool, dispatcher, resolver) when it ends.
class PluginServicesTable {
public:
    PluginServicesTable();
    ~PluginServicesTable();
    PluginServicesTable(const PluginServicesTable&) = delete;
    PluginServicesTable& operator=(const PluginServicesTable&) = delete;

    YAppFnTable& Get() { return table_; }

private:
    YAppFnTable table_;
};
