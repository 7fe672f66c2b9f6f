// ISessionOpening: opening sessions in a window, as the frame asks it of the window's
// document: the requests of other instances (a handed-over command line, sessions for a new
// window), connecting a configuration, and the tabs a script's connect arguments open.
// NullSessionOpening declines every request.
//
// Every call comes on the window's thread.
#pragma once

#include <string>
#include <vector>

class ISessionConfig;

class ISessionOpening {
public:
    // Another start's command line (the first layer's text, "/T" included): its sessions
    // open here, the first in place of a window's initial session, the others as tabs,
    // each under the line's "/N" name. False when the window could not take it; a request
    // the window took but found wanting is answered with a report to the user.
    virtual bool OpenHandedOverCommandLine(const std::u16string& commandLine) = 0;
    // Session paths chosen in another start's connect dialog: they open together in a new
    // window. False when no window thread could be started.
    virtual bool OpenSessionsInNewWindow(const std::vector<std::u16string>& sessionPaths) = 0;
    // Connects the configuration: in a tab (a new one when forced, else the active one when
    // it can be reused) or as the window's session.
    virtual void ConnectSession(ISessionConfig& config, bool inTab, bool forceNewTab) = 0;
    // Connects the configuration in a new tab now, or queues it while connections are
    // serialised.
    virtual void QueueConnectInTab(ISessionConfig& config) = 0;

protected:
    ~ISessionOpening() = default;
};

class NullSessionOpening : public ISessionOpening {
public:
    virtual ~NullSessionOpening() = default;

    bool OpenHandedOverCommandLine(const std::u16string&) override { return false; }
    bool OpenSessionsInNewWindow(const std::vector<std::u16string>&) override { return false; }
    void ConnectSession(ISessionConfig&, bool, bool) override {}
    void QueueConnectInTab(ISessionConfig&) override {}
};
