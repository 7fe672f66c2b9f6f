// IViewDocument: what the terminal view asks of its window's document: the sessions it
// shows, reconnecting and the sessions' one-second tick. The view finds the rest as roles of
// their own: closing tabs (ITabClosing), printing (IScreenPrinting), the settings it applies
// (ISettingsInWindow) and saves (ISettingsSaving). NullViewDocument answers as a document
// without sessions.
#pragma once

#include "terminal/session/host/document_sessions.h"

class IViewDocument : public IDocumentSessions {
public:
    // The document allows reconnecting its active session.
    virtual bool CanReconnect() = 0;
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

    bool CanReconnect() override { return false; }
    void TickSessions() override {}
};
