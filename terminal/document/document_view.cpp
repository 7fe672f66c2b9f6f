// What the view asks of the window.
#include "terminal/document/document_view.h"

#include <algorithm>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "platform/framework/win_thread.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_messages.h"
#include "terminal/document/tab_session_host.h"
#include "terminal/document/term_doc.h"
#include "terminal/view/term_view.h"

void DocumentView::TickSessions() {
    for (int i = 0; i < document_.GetSessionCount(); ++i) {
        const TabList::TabRef tab = document_.tabs_.GetAt(i);
        tab->Session().OnIdleCheck();
    }
}

bool DocumentView::CanReconnect() {
    TermSession* session = document_.GetActiveSession();
    return session != nullptr && session->CanReconnect();
}

void DocumentView::CloseSession(TermSession& session) {
    document_.closer_.CloseSession(session);
}

void DocumentView::CloseTabAt(int index) {
    document_.closer_.CloseTabAt(index);
}

void DocumentView::PrintScreen(TermSession& session) {
    document_.printing_.PrintScreen(session);
}

void DocumentView::ReloadDefaultAccelerator() {
    document_.settings_.ReloadDefaultAccelerator();
}

bool DocumentView::ApplySessionSettings(TermSession& session) {
    return document_.settings_.ApplySessionSettings(session);
}

void DocumentView::SaveSessionConfig(ISessionConfig* config) {
    document_.saver_.SaveSessionConfig(config);
}

int DocumentView::GetViewUpdate(int& value, std::u16string& name) {
    return document_.settings_.GetViewUpdate(value, name);
}

bool DocumentView::IsColumnMode132() {
    return document_.settings_.IsColumnMode132();
}
