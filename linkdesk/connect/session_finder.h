// SessionFinder: Find (Ctrl+F) and Find Next (F3) of the connect dialog. A search walks the
// whole session tree in display order (depth first, folders before sessions, loading the
// sessions of each folder it passes), from the current match to the next item whose name,
// host name or description holds the text, and wraps around once at the end. The text is
// taken literally; without Match case both sides are compared in upper case.
//
// Find asks for the text (find_session_dialog.h) and searches from the top; Find Next
// repeats the search set up last, asking only when there is none. "not found" is said only
// for a search from the top. The current match is the dialog's: it is forgotten whenever
// its item leaves the tree (a delete, a rename, a move, a refill).
#pragma once

#include "foundation/strings.h"
#include "linkdesk/connect/find_session_dialog.h"
#include "linkdesk/connect/session_tree.h"

namespace platform {
class Wnd;
}

// `pattern` occurs in `text`; without `matchCase` after both went through towupper.
bool ContainsText(const YUnicodeString& text, const YUnicodeString& pattern, bool matchCase);

class SessionFinder {
public:
    // `match` is the dialog's current match.
    SessionFinder(SessionTree& tree, platform::Wnd& dialog, platform::HTREEITEM& match);

    void Find();
    void FindNext();

    // The next item after `item` in display order (from the root for null) that matches.
    platform::HTREEITEM FindNextMatch(platform::HTREEITEM item);
    bool ItemMatches(platform::HTREEITEM item);
    platform::HTREEITEM NextItemInOrder(platform::HTREEITEM item);

private:
    bool Matches(const YUnicodeString& text) const;

    SessionTree& tree_;
    platform::Wnd& dialog_;
    platform::HTREEITEM& match_;
    bool setUp_ = false;
    FindSessionValues search_;
};
