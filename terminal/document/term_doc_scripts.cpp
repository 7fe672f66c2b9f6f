// What a session's script asks of its window: the prompt dialog, the clipboard and the
// selection.
#include "terminal/document/term_doc.h"

#include "platform/framework/clipboard.h"
#include "platform/text.h"
#include "terminal/frame/dialogs/prompt_dialog.h"
#include "terminal/view/term_view.h"
#include "terminal/view/view_clipboard.h"

// Answers a script's requests with the window's own dialog, clipboard and terminal view. The
// clipboard methods prefer the view and fall back to the frame window when there is none, while
// the selection exists only in a view. Text comes back through reference parameters, with the
// return value telling success.
bool TermDoc::PromptForText(const std::u16string& prompt, const std::u16string& title,
                            const std::u16string& defaultText, bool password,
                            std::u16string& answer) {
    answer.clear();
    window_->BringToFront();
    PromptDialog dialog(prompt, title, defaultText, password,
                        platform::Wnd::FromHandle(window_->GetFrameHandle()));
    if (dialog.DoModal() != platform::IDOK) {
        return false;
    }
    answer = dialog.GetText();
    return true;
}

bool TermDoc::GetClipboardText(const std::u16string& formatName, std::u16string& text,
                               IReportMessageParams& report) {
    if (TermView* view = GetTermView()) {
        return view->Pointer().GetClipboardText(formatName, text, report);
    }
    text.clear();
    // Unicode text is the format unless FormatFromName sets another for the given name.
    platform::UINT format = platform::CF_UNICODETEXT;
    ViewClipboard::FormatFromName(formatName, format);
    return ViewClipboard(window_->GetFrameHandle()).GetText(format, text, report);
}

bool TermDoc::SetClipboardText(const std::u16string& text, IReportMessageParams& report) {
    TermView* view = GetTermView();
    return ViewClipboard(view != nullptr ? view->GetSafeHwnd() : window_->GetFrameHandle())
        .SetTextW(text, report);
}

std::u16string TermDoc::GetSelectedText(TermSession& session) {
    TermView* view = GetTermView();
    // The view shows the active session, so a script in a background tab gets empty text rather
    // than another session's selection.
    if (view == nullptr || GetActiveSession() != &session) {
        return {};
    }
    std::u16string text;
    view->GetEventHandler().Selection().CopySelection(text);
    return text;
}
