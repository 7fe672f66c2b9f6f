// What the status bar shows of the window's active session: its connection, its emulation
// and how long it has been connected. The frame asks at idle time; the document gives it
// the texts and leaves showing or hiding the panes to the frame.
#include "platform/framework/cmd_ui.h"
#include "terminal/document/term_doc.h"
#include "terminal/frame/terminal_frame_resources.h"

std::u16string TermDoc::GetActiveStatusText() {
    TermSession* session = GetActiveSession();
    return session != nullptr ? session->Window().GetStatusText() : std::u16string();
}

void TermDoc::OnUpdateStatusPane(platform::CmdUI* ui) {
    TermSession* session = GetActiveSession();
    std::u16string text;
    if (session != nullptr) {
        switch (ui->id) {
            case IDM_FRAME_PANE_CONNECTION:
                text = GetActiveStatusText();
                break;
            case IDM_FRAME_PANE_EMULATION:
                if (SessionConfig* config = session->GetSessionConfigObject()) {
                    text = static_cast<const char16_t*>(config->Get(opt::Emulation));
                }
                break;
            case IDM_FRAME_PANE_ELAPSED:
                text = session->Window().GetConnectedTimeText();
                break;
            default:
                break;
        }
    }
    window_->SetStatusPaneText(ui->id, text);
    // The frame shows the text, or hides the pane when its option is off.
    ui->ContinueRouting();
}
