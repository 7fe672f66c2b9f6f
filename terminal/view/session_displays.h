// SessionDisplays: the displays of the sessions a terminal view has shown (one per session,
// made on first use, so that a tab's selection and scroll position survive tab switches)
// and the one it shows now. Used only on the window's thread.
#pragma once

#include <vector>

#include "foundation/counted_object.h"
#include "terminal/view/session_display.h"

class TermSession;

class SessionDisplays {
public:
    // The display of a session, made on first use.
    SessionDisplay& DisplayFor(TermSession& session);
    // The shown display; null before the first and after the shown one was forgotten.
    SessionDisplay* Shown() const { return shown_; }
    void SetShown(SessionDisplay* display) { shown_ = display; }
    // The shown session, or null.
    TermSession* ShownSession() const { return shown_ != nullptr ? &shown_->Session() : nullptr; }
    // The session a display of this view shows, or null.
    TermSession* SessionOf(const IDisplaySession* display) const;
    // Drops the session's display (the caller has the display let go of it first when it
    // is the shown one).
    void Forget(TermSession& session);
    // Drops every display.
    void Clear();

private:
    std::vector<YUnknownPointer<SessionDisplay>> displays_;
    SessionDisplay* shown_ = nullptr;
};
