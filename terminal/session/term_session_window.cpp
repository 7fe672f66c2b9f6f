// The session's window services: the connected-time text, the user's lock, the chat
// history, script recording and the word extent of a double-click.
#include <ctime>

#include "terminal/emulation/screen/term_line.h"
#include "terminal/session/term_session.h"

// Returns a reference, so a caller that wants to keep the text should copy it.
const std::u16string& TermSession::GetConnectedTimeText() {
    return connectedTime_.GetText(GetConnectionState(),
                                  static_cast<std::int64_t>(std::time(nullptr)),
                                  GetGlobalConfig()->Get(opt::global::NeverShowSeconds));
}

void TermSession::Lock(std::u16string_view password) {
    userLock_.Lock(password);
    statusText_.clear();
}

bool TermSession::Unlock(std::u16string_view text) {
    // A wrong password leaves both the lock and the status text as they were.
    if (!userLock_.Unlock(text)) {
        return false;
    }
    statusText_.clear();
    return true;
}

// The limit is read from the global configuration on each call, here and in the two lookups below,
// so a changed option applies from the next call.
void TermSession::AddChatHistory(std::u16string_view text) {
    chat_.Add(text, GetGlobalConfig()->Get(opt::global::MaxChatWindowHistory));
}

bool TermSession::GetOlderChatHistory(std::u16string& text) {
    return chat_.GetOlder(text, GetGlobalConfig()->Get(opt::global::MaxChatWindowHistory));
}

bool TermSession::GetNewerChatHistory(std::u16string& text) {
    return chat_.GetNewer(text, GetGlobalConfig()->Get(opt::global::MaxChatWindowHistory));
}

void TermSession::StartRecording() {
    recording_.Start(GetGlobalConfig()->DisableAllScripting());
}

// The row must be one for which the screen has a line, since the result is dereferenced unchecked.
int TermSession::FindWordStart(int row, int column) {
    return wordClasses_.FindWordStart(*screen_->GetLine(row), column, UsesWordDelimiters());
}

int TermSession::FindWordEnd(int row, int column) {
    return wordClasses_.FindWordEnd(*screen_->GetLine(row), column, screen_->GetColumns(),
                                    UsesWordDelimiters());
}

// Both word searches ask here, so the start and end of a word follow the same rule.
bool TermSession::UsesWordDelimiters() {
    return config_->Get(opt::UseWordDelimiterChars);
}
