// IViewDocument: what the terminal view asks of its window's document: the sessions it
// shows, the tabs its commands close, printing, reconnecting, the settings it applies and
// saves, and the update the document announced before it updated its views.
// NullViewDocument answers as a document without sessions.
#pragma once

#include <string>

#include "terminal/session/host/document_sessions.h"

class ISessionConfig;

class IViewDocument : public IDocumentSessions {
public:
    // Closes the session's tab (the window, when it is the only one).
    virtual void CloseSession(TermSession& session) = 0;
    // Closes a tab (after the user confirmed disconnecting it); nothing when the window has
    // a single tab or the index is out of range.
    virtual void CloseTabAt(int index) = 0;
    // Prints the session's screen.
    virtual void PrintScreen(TermSession& session) = 0;
    // The document allows reconnecting its active session.
    virtual bool CanReconnect() = 0;
    // "CUA Copy Paste" changed: the accelerators are loaded again.
    virtual void ReloadDefaultAccelerator() = 0;
    // Applies the session's changed settings to it and its window; true when the view must
    // be laid out again.
    virtual bool ApplySessionSettings(TermSession& session) = 0;
    // With "Auto Save Options" on: saves the configuration (when given) and the global
    // settings.
    virtual void SaveSessionConfig(ISessionConfig* config) = 0;
    // The update the document announced before it updated its views: kind 0 nothing, 1 the
    // resize mode (value), 2 the column count (value), 3 the colour scheme (name), 4 the
    // font, 5 a search found text.
    virtual int GetViewUpdate(int& value, std::u16string& name) = 0;
    // The window runs in 132-column mode (the narrow font is chosen then).
    virtual bool IsColumnMode132() = 0;
    // The view's one-second tick while some session is timed: every session of the window
    // has its idle checks and page ejects now.
    virtual void TickSessions() = 0;

protected:
    ~IViewDocument() = default;
};

// A document without sessions as the view sees it: every request is declined.
class NullViewDocument : public NullDocumentSessions<IViewDocument> {
public:
    virtual ~NullViewDocument() = default;

    void CloseSession(TermSession&) override {}
    void CloseTabAt(int) override {}
    void PrintScreen(TermSession&) override {}
    bool CanReconnect() override { return false; }
    void ReloadDefaultAccelerator() override {}
    bool ApplySessionSettings(TermSession&) override { return false; }
    void SaveSessionConfig(ISessionConfig*) override {}
    int GetViewUpdate(int& value, std::u16string& name) override {
        value = 0;
        name.clear();
        return 0;
    }
    bool IsColumnMode132() override { return false; }
    void TickSessions() override {}
};
