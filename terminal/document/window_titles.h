// WindowTitles: the tab labels and the window title of a program window. A tab shows its
// session's name (the host for "Default"), or the session's "Title Bar" template; "SFTP-"
// before an SFTP tab's label; " (n)" after a label another tab shows already. The command
// line's title stands over every window title.
//
// The document owns it and gives it the window and the program's services as it gets them.
#pragma once

#include <string>

#include "terminal/document/document_services.h"
#include "terminal/document/document_window.h"

class IDocumentSessions;
class ISessionConfig;
class TermSession;

class WindowTitles {
public:
    static constexpr const char16_t* kDefaultSession = u"Default";
    static constexpr const char16_t* kApplicationName = u"Ondrel";

    // The tabs whose labels a new label must differ from.
    explicit WindowTitles(IDocumentSessions& tabs) : tabs_(tabs) {}

    // The window whose title it sets and the services that give the command line's title.
    void SetWindow(IDocumentWindow& window) { window_ = &window; }
    void SetServices(IDocumentServices& services) { services_ = &services; }

    // The window title for a configuration ("Title Bar" template, prefix and extra text).
    std::u16string FormatTitle(ISessionConfig& config, const std::u16string& prefix,
                               const std::u16string& extra);
    // The label of the session's tab: `requested` when given, else the session's name.
    std::u16string MakeTabLabel(TermSession& session, const std::u16string& requested);
    // The window title (the command line's title wins).
    void SetWindowTitle(const std::u16string& text);
    void ShowConnectingTitle(ISessionConfig& config, const std::u16string& prefix,
                             const std::u16string& extra);

private:
    IDocumentSessions& tabs_;
    NullDocumentWindow noWindow_;
    NullDocumentServices noServices_;
    IDocumentWindow* window_ = &noWindow_;
    IDocumentServices* services_ = &noServices_;
};
