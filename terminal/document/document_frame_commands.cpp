// What the frame's commands ask of the window.
#include "terminal/document/document_frame_commands.h"

#include <algorithm>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "platform/framework/win_thread.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_messages.h"
#include "terminal/document/tab_session_host.h"
#include "terminal/document/term_doc.h"
#include "terminal/view/term_view.h"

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
