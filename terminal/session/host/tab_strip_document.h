// ITabStripDocument: what the frame's tab strip asks of the window's document: what each
// tab shows of its session, the tab commands of its context menu, renaming and dragging
// tabs. NullTabStripDocument answers as a document without sessions.
//
// Every call comes on the window's thread.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "terminal/session/host/document_sessions.h"

class ITabStripDocument : public IDocumentSessions {
public:
    // What a tab shows of its session besides its title and connection (IDocumentSessions):
    // whether output arrived since its tab was last active.
    virtual bool HasNewOutput(const TermSession& session) = 0;
    // One title per tab, in tab order: the session's title, with " - not connected" for a
    // session without a connection; "not connected" alone before a session of the window's
    // own was opened; the program's name alone when none of its tabs is left.
    virtual std::vector<std::u16string> GetTabTitles() = 0;
    // The user looked at a tab that blinked: a close that happened unseen is reported now.
    virtual void ReportClosedUnseen(TermSession& session) = 0;
    // The user renamed the session's tab: the label becomes the session's title, kept over
    // the titles the host sends; the window title follows when the session is the active one.
    virtual void SetUserTitle(TermSession& session, const std::u16string& label) = 0;
    // A tab was dragged inside the strip from `from` to `to`: the sessions take the same
    // order and the tab at `newActive` becomes the active one.
    virtual void MoveTab(int to, int from, int newActive) = 0;
    // The commands of a tab's context menu (menu 249: rename 32948, reconnect 32877,
    // disconnect 32964, close 32953, lock 33019, clone 32962, clone in a new window 33025,
    // send to a new window 33026, SFTP tab 32950, the file-transfer program 32957, session
    // options 32963) for the tab at `index`: whether the command can run now and the text
    // its item shows (empty: the menu's own), and the command run (the document makes its
    // own checks, so a double click runs close and clone without asking first).
    struct TabCommandState {
        bool enabled = false;
        std::u16string text;
    };
    virtual TabCommandState GetTabCommandState(int index, platform::UINT command) = 0;
    virtual void RunTabCommand(int index, platform::UINT command) = 0;

protected:
    ~ITabStripDocument() = default;
};

// A document without sessions as the tab strip sees it.
class NullTabStripDocument : public NullDocumentSessions<ITabStripDocument> {
public:
    virtual ~NullTabStripDocument() = default;

    bool HasNewOutput(const TermSession&) override { return false; }
    std::vector<std::u16string> GetTabTitles() override { return {}; }
    void ReportClosedUnseen(TermSession&) override {}
    void SetUserTitle(TermSession&, const std::u16string&) override {}
    void MoveTab(int, int, int) override {}
    TabCommandState GetTabCommandState(int, platform::UINT) override { return {}; }
    void RunTabCommand(int, platform::UINT) override {}
};
