// What the frame's key and button tools ask of the window.
#include "terminal/document/document_tools.h"

#include "foundation/strings.h"
#include "terminal/document/term_doc.h"
#include "terminal/session/connection/term_stream.h"

// Serves the frame's key and button tools from whichever session is active at the moment of the
// call, so no session is remembered when the user changes tabs. Reading the key map and running a
// button function are refused for a locked session. Connecting in a tab goes to the document's
// connector instead.
bool DocumentTools::GetActiveKeymap(std::u16string& name, std::u16string& file) {
    TermSession* session = document_.GetActiveSession();
    SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    // A configuration implies a session, so the lock test can use the session pointer once the
    // first test has passed.
    if (config == nullptr || session->Window().IsLocked()) {
        return false;
    }
    name = ToU16String(config->Get(opt::KeymapName));
    // A file is given only for the map named Custom, with its path expanded; for other names it is
    // emptied, so the caller's old value does not survive.
    file = name == u"Custom" ? ToU16String(config->ExpandPath(config->Get(opt::KeymapFilename)))
                             : std::u16string();
    return true;
}

void DocumentTools::LoadActiveCustomKeymap(const std::u16string& file) {
    if (TermSession* session = document_.GetActiveSession()) {
        session->Keymaps().LoadKeymap(YUnicodeString(u"Custom"), ToYUnicodeString(file),
                                      session->GetHost());
    }
}

IPublicKeyAssistant* DocumentTools::GetPublicKeyAssistant() {
    // The connection keeps its assistant while the session holds the connection.
    TermSession* session = document_.GetActiveSession();
    if (session == nullptr || session->GetConnectionState() == 1) {
        return nullptr;
    }
    const YUnknownPointer<TermStream> stream = session->GetStream();
    return stream.IsValid() ? stream->GetPublicKeyAssistant() : nullptr;
}

bool DocumentTools::RunButtonFunction(int code, const std::u16string& text) {
    TermSession* session = document_.GetActiveSession();
    if (session == nullptr || session->Window().IsLocked()) {
        return false;
    }
    return session->Send().Keys().ExecuteKeyFunction(code, text, false);
}

void DocumentTools::SetActiveButtonBarName(const std::u16string& name) {
    // Without an active configuration the name is dropped.
    if (SessionConfig* config = document_.GetActiveSessionConfig()) {
        config->Set(opt::UserButtonBarName, ToYUnicodeString(name));
    }
}

bool DocumentTools::ConnectInTab(ISessionConfig& config, bool forceNewTab,
                                 const std::u16string& title) {
    return document_.Connector().ConnectInTab(config, forceNewTab, title);
}
