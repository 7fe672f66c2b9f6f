// IScreenPrinting: printing a session's screen, as the view's Print Screen asks it of the
// window's document.
//
// Called on the window's thread.
#pragma once

class TermSession;

class IScreenPrinting {
public:
    // Prints the session's screen as one page job.
    virtual void PrintScreen(TermSession& session) = 0;

protected:
    ~IScreenPrinting() = default;
};
