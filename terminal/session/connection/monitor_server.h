// The SSH2 plug-in's monitor server as a session sees it: the plug-in exports
// "StartMonitorServer" (C linkage), which starts a server that lets other programs watch
// (and, when allowed, type into) the session's connection, and tells the session through
// IMonitorServerSink what becomes of it. Plug-ins are built against this header.
//
// The sink's calls may come from any thread of the plug-in; the session only posts them
// to its own window. The server's other operations are called on the session's thread.
#pragma once

#include "foundation/strings.h"
#include "platform/unknown.h"

class IInternetAddress;
class IReportMessageParams;
class TermStream;

class IMonitorServerSink : public platform::IUnknown {
public:
    // The server listens.
    virtual void OnMonitorReady() = 0;
    // A client connected.
    virtual void OnMonitorClientConnected() = 0;
    // The server stopped (stopped set) or reports a problem; the report may be null.
    virtual void OnMonitorStopped(const IReportMessageParams* report, bool stopped) = 0;

protected:
    ~IMonitorServerSink() = default;
};

// A running monitor server, counted; the session holds one reference.
class IMonitorServer : public platform::IUnknown {
public:
    // Stops listening and drops its clients.
    virtual void Stop() = 0;
    // The address it listens on, as "host:port".
    virtual YUnicodeString GetListenAddressText() = 0;

protected:
    ~IMonitorServer() = default;
};

// Starts a server on the session's connection, listening at the address, with the user
// name, the password and the allow-input flag (each given and given back: the server may
// change them) and the connection's trace level; a new server with one reference for the
// caller, or null when it could not start.
using StartMonitorServerFunction = IMonitorServer* (*)(TermStream* connection,
                                                       IMonitorServerSink* sink,
                                                       IInternetAddress* address,
                                                       YUnicodeString* userName,
                                                       YUnicodeString* password, int* allowInput,
                                                       int traceLevel);

inline constexpr char kStartMonitorServerName[] = "StartMonitorServer";
