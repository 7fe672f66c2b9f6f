// ActiveTerminalModes: the active session's keypad, line-wrap, cursor-key and new-line modes,
// read and set as 0 or 1, and bytes injected as if its connection had received them.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include "terminal/session/term_session.h"

class IDocumentSessions;

class ActiveTerminalModes final {
public:
    explicit ActiveTerminalModes(IDocumentSessions& sessions) : sessions_(sessions) {}
    ActiveTerminalModes(const ActiveTerminalModes&) = delete;
    ActiveTerminalModes& operator=(const ActiveTerminalModes&) = delete;

    // Bytes as if the active session's connection had received them (nothing without one).
    void InjectReceivedData(const char* bytes, int length);
    // The four modes of the active session's interpreter, 0 or 1 (0 without a session; a
    // setter takes any non-zero value as 1 and does nothing without a session).
    int GetKeypadMode();
    int GetLineWrap();
    int GetCursorKeyMode();
    int GetNewLineMode();
    void SetKeypadMode(int mode);
    void SetLineWrap(int mode);
    void SetCursorKeyMode(int mode);
    void SetNewLineMode(int mode);

private:
    // The active session's terminal modes (all off without a session) and one of them set.
    TermSession::TerminalModes ActiveModes();
    void SetActiveMode(bool TermSession::TerminalModes::*mode, int value);

    IDocumentSessions& sessions_;
};
