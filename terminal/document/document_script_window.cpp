// What a session's script asks of its window.
#include "terminal/document/document_script_window.h"

#include "platform/framework/clipboard.h"
#include "platform/text.h"
#include "terminal/document/term_doc.h"
#include "terminal/frame/dialogs/prompt_dialog.h"
#include "terminal/view/term_view.h"
#include "terminal/view/view_clipboard.h"

// Answers a script's requests by passing them to the window, the view and the document's other
// parts, keeping nothing between calls. Clipboard and selection requests depend on the view:
// without one, the clipboard is reached through the frame's window handle, while a selection comes
// back empty. Prompts are modal, so the script's call returns once the dialog has been closed.
bool DocumentScriptWindow::PromptForText(const std::u16string& prompt, const std::u16string& title,
                                         const std::u16string& defaultText, bool password,
                                         std::u16string& answer) {
    // Cleared first, so a cancelled prompt leaves no earlier text behind; the return value tells a
    // cancel from an empty answer.
    answer.clear();
    document_.window_->BringToFront();
    PromptDialog dialog(prompt, title, defaultText, password,
                        platform::Wnd::FromHandle(document_.window_->GetFrameHandle()));
    if (dialog.DoModal() != platform::IDOK) {
        return false;
    }
    answer = dialog.GetText();
    return true;
}

bool DocumentScriptWindow::GetClipboardText(const std::u16string& formatName, std::u16string& text,
                                            IReportMessageParams& report) {
    if (TermView* view = document_.GetTermView()) {
        return view->Pointer().GetClipboardText(formatName, text, report);
    }
    text.clear();
    // Unicode text is the starting value, so the format is defined even if the name lookup leaves
    // it untouched.
    platform::UINT format = platform::CF_UNICODETEXT;
    ViewClipboard::FormatFromName(formatName, format);
    return ViewClipboard(document_.window_->GetFrameHandle()).GetText(format, text, report);
}

bool DocumentScriptWindow::SetClipboardText(const std::u16string& text,
                                            IReportMessageParams& report) {
    TermView* view = document_.GetTermView();
    return ViewClipboard(view != nullptr ? view->GetSafeHwnd()
                                         : document_.window_->GetFrameHandle())
        .SetTextW(text, report);
}

std::u16string DocumentScriptWindow::GetSelectedText(TermSession& session) {
    TermView* view = document_.GetTermView();
    // The view's selection is taken as the active session's, so a script running in a background
    // tab gets an empty string rather than another tab's text.
    if (view == nullptr || document_.GetActiveSession() != &session) {
        return {};
    }
    std::u16string text;
    view->GetEventHandler().Selection().CopySelection(text);
    return text;
}

bool DocumentScriptWindow::WasOpened() {
    return document_.opened_;
}

platform::HWND DocumentScriptWindow::GetFrameWindow() {
    return document_.window_->GetFrameHandle();
}

bool DocumentScriptWindow::ReadConnectArguments(
    const std::u16string& arguments, std::vector<YUnknownPointer<ISessionConfig>>& configs) {
    return document_.services_->ReadHandedOverCommandLine(arguments, configs);
}

bool DocumentScriptWindow::HandleTabRequest(TermSession& requester, int code,
                                            ISessionConfig* config) {
    return document_.connector_.HandleTabRequest(requester, code, config);
}

IDocumentRoles& DocumentScriptWindow::GetDocumentRoles() {
    return document_;
}
