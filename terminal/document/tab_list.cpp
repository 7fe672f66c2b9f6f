// The tabs of a window in their two orders, with the active tab.
#include "terminal/document/tab_list.h"

#include "terminal/session/term_session.h"

TermSession* TabList::GetSessionAt(int index) const {
    return index >= 0 && index < GetCount() ? &tabs_.GetAt(index)->Session() : nullptr;
}

int TabList::IndexOf(const TermSession& session) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (&tabs_.GetAt(i)->Session() == &session) {
            return i;
        }
    }
    return -1;
}

void TabList::InsertAt(int index, const TabList::TabRef& tab) {
    tabs_.InsertAt(index, tab);
}

TabList::TabRef TabList::TakeAt(int index) {
    cycler_.reset();
    TabList::TabRef tab = tabs_.GetAt(index);
    tabs_.RemoveFromMru(index);
    tabs_.RemoveAt(index);
    return tab;
}

void TabList::Move(int to, int from) {
    const TabList::TabRef tab = tabs_.GetAt(from);
    tabs_.RemoveAt(from);
    tabs_.InsertAt(to, tab);
}

MruListIterator<TabList::TabRef>& TabList::Cycler() {
    if (!cycler_) {
        cycler_ = std::make_unique<MruListIterator<TabList::TabRef>>(tabs_);
    }
    return *cycler_;
}

int TabList::NextMru() {
    return tabs_.GetMruCount() == 0 ? -1 : tabs_.IndexOf(Cycler().Next());
}

int TabList::PreviousMru() {
    return tabs_.GetMruCount() == 0 ? -1 : tabs_.IndexOf(Cycler().Previous());
}
