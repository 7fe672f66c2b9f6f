// IFrameCommandsDocument: what the frame's own commands ask of the window's document:
// whether tabs are connected or locked, reconnecting, disconnecting, closing and saving
// every tab, connecting a configuration, and the settings of each tab's session.
// NullFrameCommandsDocument answers as a document without sessions.
//
// Every call comes on the window's thread.
#pragma once

#include <string>

#include "terminal/session/host/document_sessions.h"

class ISessionConfig;

class IFrameCommandsDocument : public IDocumentSessions {
public:
    // The session's full title and whether it is connected.
    virtual std::u16string GetSessionTitle(const TermSession& session) = 0;
    virtual bool IsSessionConnected(const TermSession& session) = 0;
    // True while the user keeps the session locked.
    virtual bool IsSessionLocked(const TermSession& session) = 0;
    // The settings of the session of the tab at `index` (null: no such tab).
    virtual ISessionConfig* GetSessionConfigAt(int index) = 0;
    // Kind 1: some tab is not connected; kind 2: some tab is connected (locked tabs only
    // with includeLocked). False before the document was opened.
    virtual bool AnySessionInState(int kind, bool includeLocked) = 0;
    // Reconnects every tab that can be (one after another while connections are
    // serialised); disconnects every connected tab after the user confirmed it.
    virtual void ReconnectAll() = 0;
    virtual void DisconnectAll() = 0;
    // Closes a tab (after the user confirmed disconnecting it); nothing when the window has
    // a single tab or the index is out of range.
    virtual void CloseTabAt(int index) = 0;
    // Every tab's configuration and the global settings, when forced or with "Auto Save
    // Options"; false when nothing could be saved (the user has been told).
    virtual bool SaveSessions(bool force) = 0;
    // Connects the configuration: in a tab (a new one when forced, else the active one when
    // it can be reused) or as the window's session.
    virtual void ConnectSession(ISessionConfig& config, bool inTab, bool forceNewTab) = 0;

protected:
    ~IFrameCommandsDocument() = default;
};

// A document without sessions as the frame's commands see it.
class NullFrameCommandsDocument : public NullDocumentSessions<IFrameCommandsDocument> {
public:
    virtual ~NullFrameCommandsDocument() = default;

    std::u16string GetSessionTitle(const TermSession&) override { return {}; }
    bool IsSessionConnected(const TermSession&) override { return false; }
    bool IsSessionLocked(const TermSession&) override { return false; }
    ISessionConfig* GetSessionConfigAt(int) override { return nullptr; }
    bool AnySessionInState(int, bool) override { return false; }
    void ReconnectAll() override {}
    void DisconnectAll() override {}
    void CloseTabAt(int) override {}
    bool SaveSessions(bool) override { return false; }
    void ConnectSession(ISessionConfig&, bool, bool) override {}
};
