// The tabs of a window in their two orders, with the active tab.
#include "terminal/document/tab_list.h"

#include "terminal/session/term_session.h"

// Finds, removes and reorders tabs, and steps through them in most-recently-used order with a
// cycler created on first use. The cycler reads this same list, so TakeAt drops it before removing
// anything.
int TabList::IndexOf(const TermSession& session) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (&GetAt(i)->Session() == &session) {
            return i;
        }
    }
    return -1;
}

TabList::TabRef TabList::TakeAt(int index) {
    cycler_.reset();
    TabList::TabRef tab = GetAt(index);
    RemoveFromMru(index);
    RemoveAt(index);
    return tab;
}

void TabList::Move(int to, int from) {
    const TabList::TabRef tab = GetAt(from);
    // The target index counts after the removal: moving 1 to 3 in A B C D gives A C D B.
    RemoveAt(from);
    InsertAt(to, tab);
}

MruListIterator<TabList::TabRef>& TabList::Cycler() {
    if (!cycler_) {
        cycler_ = std::make_unique<MruListIterator<TabList::TabRef>>(
            static_cast<const MruList<TabList::TabRef>&>(*this));
    }
    return *cycler_;
}

int TabList::NextMru() {
    return GetMruCount() == 0 ? -1 : MruList::IndexOf(Cycler().Next());
}

int TabList::PreviousMru() {
    return GetMruCount() == 0 ? -1 : MruList::IndexOf(Cycler().Previous());
}
