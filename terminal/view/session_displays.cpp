// The displays of the sessions a terminal view has shown.
#include "terminal/view/session_displays.h"

#include <algorithm>

// Finds displays by comparing addresses in a linear search and adds one when a session has none.
// The vector owns the displays, while shown_ is a bare pointer to one of them. Forget and Clear
// therefore reset shown_ before the vector lets go. Growing the vector moves only the counted
// pointers, so references handed out earlier stay valid.
SessionDisplay& SessionDisplays::DisplayFor(TermSession& session) {
    for (const YUnknownPointer<SessionDisplay>& display : displays_) {
        if (&display->Session() == &session) {
            return *display.Get();
        }
    }
    displays_.push_back(SessionDisplay::Create(session));
    return *displays_.back().Get();
}

TermSession* SessionDisplays::SessionOf(const IDisplaySession* display) const {
    for (const YUnknownPointer<SessionDisplay>& known : displays_) {
        // The argument is compared, never dereferenced, so null or another view's display gives
        // null.
        if (known.Get() == display) {
            return &known->Session();
        }
    }
    return nullptr;
}

void SessionDisplays::Forget(TermSession& session) {
    if (shown_ != nullptr && &shown_->Session() == &session) {
        shown_ = nullptr;
    }
    std::erase_if(displays_, [&session](const YUnknownPointer<SessionDisplay>& display) {
        return &display->Session() == &session;
    });
}

void SessionDisplays::Clear() {
    shown_ = nullptr;
    displays_.clear();
}
