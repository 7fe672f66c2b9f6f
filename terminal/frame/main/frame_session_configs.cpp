// The settings of the active and of the first tab's session, as the frame reads them.
#include "terminal/frame/main/frame_session_configs.h"

#include "linkdesk/config/session_config.h"
#include "terminal/session/host/frame_document.h"

SessionConfig* ActiveSessionConfig(IFrameDocument* document) {
    if (document == nullptr) {
        return nullptr;
    }
    TermSession* active = document->GetActiveSession();
    const int index = active != nullptr ? document->IndexOfSession(*active) : 0;
    return dynamic_cast<SessionConfig*>(document->GetSessionConfigAt(index));
}

SessionConfig* FirstSessionConfig(IFrameDocument* document) {
    return document != nullptr ? dynamic_cast<SessionConfig*>(document->GetSessionConfigAt(0))
                               : nullptr;
}
