// The active session's keypad, line-wrap, cursor-key and new-line modes, read and set as 0 or 1,
// and bytes injected as if its connection had received them.
#include "terminal/document/active_terminal_modes.h"

#include "terminal/session/host/document_sessions.h"

// Works on whichever session is active at the moment of the call, looking it up anew each time and
// keeping no session or mode of its own. The getters read one flag from the copy of all modes that
// ActiveModes fetches; the setters name their flag by a member pointer and leave the change to
// SetActiveMode. Injected bytes go on as a view, so they need no terminator, and a zero or
// negative length is dropped before the cast could turn it into a huge size.
void ActiveTerminalModes::InjectReceivedData(const char* bytes, int length) {
    if (TermSession* session = sessions_.GetActiveSession(); session != nullptr && length > 0) {
        session->InjectReceivedData(std::string_view(bytes, static_cast<std::size_t>(length)));
    }
}

TermSession::TerminalModes ActiveTerminalModes::ActiveModes() {
    TermSession* session = sessions_.GetActiveSession();
    return session != nullptr ? session->GetTerminalModes() : TermSession::TerminalModes();
}

// Reads all the modes, changes one and writes them all back, so the other flags keep their values.
void ActiveTerminalModes::SetActiveMode(bool TermSession::TerminalModes::*mode, int value) {
    if (TermSession* session = sessions_.GetActiveSession()) {
        TermSession::TerminalModes modes = session->GetTerminalModes();
        modes.*mode = value != 0;
        session->SetTerminalModes(modes);
    }
}

int ActiveTerminalModes::GetKeypadMode() {
    return ActiveModes().keypad ? 1 : 0;
}

int ActiveTerminalModes::GetLineWrap() {
    return ActiveModes().lineWrap ? 1 : 0;
}

int ActiveTerminalModes::GetCursorKeyMode() {
    return ActiveModes().cursorKeys ? 1 : 0;
}

int ActiveTerminalModes::GetNewLineMode() {
    return ActiveModes().newLine ? 1 : 0;
}

void ActiveTerminalModes::SetKeypadMode(int mode) {
    SetActiveMode(&TermSession::TerminalModes::keypad, mode);
}

void ActiveTerminalModes::SetLineWrap(int mode) {
    SetActiveMode(&TermSession::TerminalModes::lineWrap, mode);
}

void ActiveTerminalModes::SetCursorKeyMode(int mode) {
    SetActiveMode(&TermSession::TerminalModes::cursorKeys, mode);
}

void ActiveTerminalModes::SetNewLineMode(int mode) {
    SetActiveMode(&TermSession::TerminalModes::newLine, mode);
}
