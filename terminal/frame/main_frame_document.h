// IMainFrameDocument: what the main frame asks of the document of its window (the
// program's TermDoc implements it): its closing state, its tab titles, and the requests
// that other instances of the program hand to the window.
//
// Every call comes on the window's own thread.
#pragma once

#include <string>
#include <vector>

class IMainFrameDocument {
public:
    // The window is closing: it takes no more requests.
    virtual bool IsClosing() = 0;
    virtual void SetClosing(bool closing) = 0;

    // One title per tab, in tab order: the session's title, with " - not connected" for a
    // session without a connection; "not connected" alone before a session of the window's
    // own was opened.
    virtual std::vector<std::u16string> GetTabTitles() = 0;

    // Another start's command line (the first layer's text, "/T" included): its sessions
    // open as tabs of this window. False when the window could not take it; a request the
    // window took but found wanting is answered with a report to the user.
    virtual bool OpenHandedOverCommandLine(const std::u16string& commandLine) = 0;
    // Session paths chosen in another start's connect dialog: they open together in a new
    // window. False when no window thread could be started.
    virtual bool OpenSessionsInNewWindow(const std::vector<std::u16string>& sessionPaths) = 0;

protected:
    ~IMainFrameDocument() = default;
};
