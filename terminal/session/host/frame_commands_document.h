// IFrameCommandsDocument: what the frame's own commands ask of the window's document: its
// tabs' sessions, whether they are connected or locked, and whether some tab is in a state.
// The commands find the rest as roles of their own: reconnecting (IReconnecting),
// disconnecting and closing (ITabClosing), saving (ISettingsSaving) and connecting a
// configuration (ISessionOpening). NullFrameCommandsDocument answers as a document without
// sessions.
//
// Every call comes on the window's thread.
#pragma once

#include "terminal/session/host/document_sessions.h"

class IFrameCommandsDocument : public IDocumentSessions {
public:
    // Kind 1: some tab is not connected; kind 2: some tab is connected (locked tabs only
    // with includeLocked). False before the document was opened.
    virtual bool AnySessionInState(int kind, bool includeLocked) = 0;

protected:
    ~IFrameCommandsDocument() = default;
};

// A document without sessions as the frame's commands see it.
class NullFrameCommandsDocument : public NullDocumentSessions<IFrameCommandsDocument> {
public:
    virtual ~NullFrameCommandsDocument() = default;

    bool AnySessionInState(int, bool) override { return false; }
};
