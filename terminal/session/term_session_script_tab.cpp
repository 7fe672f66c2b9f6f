// What a session's scripts ask the window about the session's own tab: the session names
// itself to its window's document, so the script roles never hold the session as a tab.
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/script_window.h"
#include "terminal/session/host/settings_in_window.h"
#include "terminal/session/host/tab_selection.h"
#include "terminal/session/term_session.h"

std::u16string TermSession::GetTabSelectedText() {
    IScriptWindow* document = host_->GetScriptWindow();
    return document != nullptr ? document->GetSelectedText(*this) : std::u16string();
}

bool TermSession::IsActiveTab() {
    IScriptWindow* document = host_->GetScriptWindow();
    return document != nullptr && document->IsActiveSession(*this);
}

void TermSession::ActivateTab() {
    if (auto* tabs = FindDocumentRole<ITabSelection>(host_->GetScriptWindow())) {
        tabs->ActivateSession(*this);
    }
}

void TermSession::SetTabText(const std::u16string& text) {
    if (auto* tabs = FindDocumentRole<ITabSelection>(host_->GetScriptWindow())) {
        tabs->SetTabText(*this, text);
    }
}

void TermSession::ApplySettingsToTab() {
    if (auto* settings = FindDocumentRole<ISettingsInWindow>(host_->GetScriptWindow())) {
        settings->ApplySessionSettings(*this);
    }
}

void TermSession::RequestTab(int code, ISessionConfig* config) {
    if (IScriptWindow* document = host_->GetScriptWindow()) {
        document->HandleTabRequest(*this, code, config);
    }
}

platform::IUnknown* TermSession::GetSessionObject() {
    return static_cast<ITermSession*>(this);
}
