// TabList: the tabs of a window in tab order and in most-recently-used order, with the
// active tab and the user's cycle through the most-recently-used order (which wraps at both
// ends and starts again from the most recent tab after EndMruCycle or any removal).
//
// The active index is stored as given: the document keeps it on an existing tab.
#pragma once

#include <memory>

#include "terminal/document/document_tab.h"
#include "terminal/document/mru_list_iterator.h"

class TermSession;

// The two orders are a MruList's; removals go through TakeAt, which also ends the cycle.
class TabList : private MruList<std::shared_ptr<DocumentTab>> {
public:
    using TabRef = std::shared_ptr<DocumentTab>;

    using MruList::GetActive;
    using MruList::GetAt;
    using MruList::GetCount;
    using MruList::InsertAt;
    // The active index; with touch the tab becomes the most recently used.
    using MruList::SetActive;

    // The session's tab index, -1 when it has none here.
    int IndexOf(const TermSession& session) const;

    void Add(const TabRef& tab) { InsertAt(GetCount(), tab); }
    // The tab leaves both orders; the caller holds it.
    TabRef TakeAt(int index);
    // The tab at `from` goes to `to` in tab order (the MRU order keeps it).
    void Move(int to, int from);

    // The index of the next (older) or previous (newer) tab of the user's MRU cycle; -1
    // without tabs in the MRU order.
    int NextMru();
    int PreviousMru();
    void EndMruCycle() { cycler_.reset(); }

private:
    MruListIterator<TabRef>& Cycler();

    std::unique_ptr<MruListIterator<TabRef>> cycler_;
};
