// What the frame's commands ask of the window.
#include "terminal/document/document_frame_commands.h"

#include "terminal/document/term_doc.h"

// Walks the tabs in order and stops at the first session whose connection state matches the kind
// asked for; a kind other than 1 or 2 matches no session and gives false.
bool DocumentFrameCommands::AnySessionInState(int kind, bool includeLocked) {
    if (!document_.opened_) {
        return false;
    }
    for (int i = 0; i < document_.GetSessionCount(); ++i) {
        TermSession& session = document_.SessionOf(i);
        if (!includeLocked && session.Window().IsLocked()) {
            continue;
        }
        const bool connected = session.IsConnected();
        if ((kind == 1 && !connected) || (kind == 2 && connected)) {
            return true;
        }
    }
    return false;
}
