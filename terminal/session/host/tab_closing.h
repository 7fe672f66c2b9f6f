// ITabClosing: closing a window's tabs and disconnecting them, as the view's and the frame's
// commands and a session's scripts ask it of the window's document. NullTabClosing closes
// nothing.
//
// Every call comes on the window's thread.
#pragma once

class TermSession;

class ITabClosing {
public:
    // Closes the session's tab (the window, when it is the only one).
    virtual void CloseSession(TermSession& session) = 0;
    // Closes a tab (after the user confirmed disconnecting it); nothing when the window has
    // a single tab or the index is out of range.
    virtual void CloseTabAt(int index) = 0;
    // Disconnects every connected tab after the user confirmed it.
    virtual void DisconnectAll() = 0;

protected:
    ~ITabClosing() = default;
};

class NullTabClosing : public ITabClosing {
public:
    virtual ~NullTabClosing() = default;

    void CloseSession(TermSession&) override {}
    void CloseTabAt(int) override {}
    void DisconnectAll() override {}
};
