// The terminal view's commands: copy, paste, select all, find, print,
// open URL, reconnect, session options and close, with their update rules.
#include <string>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/framework/clipboard.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/cursor.h"
#include "platform/framework/message_box.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/screen_printing.h"
#include "terminal/session/host/settings_in_window.h"
#include "terminal/session/host/tab_closing.h"
#include "terminal/session/host/view_document.h"
#include "terminal/session/printing/printer_stream.h"
#include "terminal/session/term_session.h"
#include "terminal/view/selection_printing.h"
#include "terminal/view/term_view.h"

namespace {

// OnOpenUrl shows this text whenever opening fails, also when the point lay outside the selection.
constexpr char16_t kOpenUrlFailed[] = u"Failed to open selection as URL";

}  // namespace

// The update rules of Paste and of Copy and Paste share this test. The null check comes first
// because the two calls after it need a session.
bool TermView::CanPaste() {
    TermSession* session = GetSession();
    return session != nullptr && session->IsConnected() && !session->Window().IsLocked();
}

// --- Copy, paste, select all ------------------------------------------------------------------

void TermView::OnEditCopy() {
    // Without the terminal focus the command belongs to the chat bar. OnUpdateEditCopy chooses by
    // the same test, so both must change together, or the item would be enabled for one side and
    // act on the other.
    if (!pointer_.IsFocused()) {
        frame_.Services().ChatCopy();
        return;
    }
    std::u16string text;
    handler_->Selection().CopySelection(text);
    // With nothing selected the clipboard keeps its earlier content instead of being emptied.
    if (!text.empty()) {
        pointer_.CopyTextW(text);
    }
}

// Besides enabling the item, this handler is where a changed option is noticed: it compares the
// shown session's setting with the last one seen, so switching to a session with another setting
// counts as a change too.
void TermView::OnUpdateEditCopy(platform::CmdUI* ui) {
    ui->Enable(pointer_.IsFocused() ? handler_->Selection().HasSelection()
                                    : frame_.Services().ChatCanCopy());
    // A change of "CUA Copy Paste" brings the other accelerators.
    const SessionConfig* config =
        GetSession() != nullptr ? GetSession()->GetSessionConfigObject() : nullptr;
    // No session or no configuration counts as off. The remembered value starts as false, so a
    // first session with the option on causes a reload and one with it off does not.
    const bool cua = config != nullptr && config->Get(opt::CuaCopyPaste);
    if (cua != cuaCopyPaste_) {
        // Stored before the reload, so one change leads to one reload and not to one at every
        // later update.
        cuaCopyPaste_ = cua;
        if (auto* settings = FindDocumentRole<ISettingsInWindow>(GetDocument())) {
            settings->ReloadDefaultAccelerator();
        }
    }
}

void TermView::OnEditPaste() {
    if (TermSession* session = GetSession()) {
        pointer_.Paste(*session, u"");
    }
}

void TermView::OnEditPasteQuotation() {
    if (TermSession* session = GetSession()) {
        pointer_.Paste(*session, u"> ");
    }
}

void TermView::OnUpdateEditPaste(platform::CmdUI* ui) {
    // Windows converts between its text formats on demand, so asking for CF_TEXT also finds text
    // that was stored as Unicode.
    ui->Enable(CanPaste() && platform::IsClipboardFormatAvailable(platform::CF_TEXT));
}

void TermView::OnCopyAndPaste() {
    // The copy must come first, since the paste takes up what it put on the clipboard.
    OnEditCopy();
    OnEditPaste();
}

void TermView::OnUpdateCopyAndPaste(platform::CmdUI* ui) {
    // The clipboard is not asked, unlike for a plain paste: the command fills it itself, so a
    // selection is what counts.
    ui->Enable(CanPaste() && handler_->Selection().HasSelection());
}

void TermView::OnSelectAll() {
    if (!pointer_.IsFocused()) {
        frame_.Services().ChatSelectAll();
        return;
    }
    handler_->Selection().SelectAll();
    // Any value but 0 makes the new selection go to the clipboard at once, through the same path
    // as the Copy command.
    if (GetGlobalConfig()->Get(opt::global::CopyOnSelect) != 0) {
        OnEditCopy();
    }
}

void TermView::OnUpdateSelectAll(platform::CmdUI* ui) {
    ui->Enable(true);
}

void TermView::OnFind() {
    frame_.Services().ShowFindDialog();
}

void TermView::OnUpdateFind(platform::CmdUI* ui) {
    ui->Enable(true);
}

// --- Print, URL, reconnect, options, close ------------------------------------------------------

void TermView::OnPrintScreen() {
    auto* printing = FindDocumentRole<IScreenPrinting>(GetDocument());
    if (printing != nullptr && GetSession() != nullptr) {
        printing->PrintScreen(*GetSession());
    }
}

void TermView::OnPrintSelection() {
    TermSession* session = GetSession();
    SelectionRange range;
    if (session == nullptr ||
        !handler_->Selection().GetSelectionCells(range.firstRow, range.firstColumn, range.lastRow,
                                                 range.lastColumn)) {
        return;
    }
    // The four cell numbers alone do not tell a block from a selection that runs on from line to
    // line, so the mode travels with them.
    range.block = handler_->Selection().GetSelectionMode() == TERM_SELECT_BLOCK;
    const SessionConfig& config = *session->GetSessionConfigObject();
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    // One switch decides both margins and font, so a page never mixes the global settings with the
    // session's.
    const bool globalPage = config.Get(opt::UseGlobalPrintSettings);
    const YMarginData margins =
        globalPage ? global->Get(opt::global::PageMargins) : config.Get(opt::PageMargins);
    const platform::LOGFONTW font =
        globalPage ? global->Get(opt::global::PrinterFont) : config.Get(opt::PrinterFont);
    const YString emulation(config.Get(opt::Emulation));
    // Declared before the printer and therefore destroyed after it: the wait cursor also covers
    // the work of the printer's destructor.
    const platform::WaitCursor wait;
    PrinterStream printer(
        session->Printing(), PrintMargins{margins.left, margins.right, margins.top, margins.bottom},
        font, std::string(emulation, static_cast<std::size_t>(emulation.GetLength())), 0);
    PrintSelection(session->GetScreen(), range, printer);
}

void TermView::OnUpdatePrintSelection(platform::CmdUI* ui) {
    TermSession* session = GetSession();
    ui->Enable(session != nullptr && session->GetHost().HasDefaultPrinter() &&
               pointer_.IsFocused() && handler_->Selection().HasSelection());
}

// The session is looked up at each call, so a URL goes through the session shown at that moment.
// Without one the result is false.
bool TermView::UrlOpener::OpenUrlInBrowser(const YUnicodeString& url) {
    TermSession* session = view.GetSession();
    return session != nullptr &&
           session->GetHost().OpenUrlInBrowser(static_cast<const char16_t*>(url));
}

void TermView::OnOpenUrl() {
    // The point is the one kept for the context menu, because the pointer has moved on to the menu
    // item by the time the command runs.
    if (!handler_->Mouse().OpenUrlAt(frame_.ContextMenuPoint().x, frame_.ContextMenuPoint().y)) {
        platform::MessageBoxW(hwnd_, kOpenUrlFailed, nullptr, platform::MB_ICONWARNING);
    }
}

void TermView::OnUpdateOpenUrl(platform::CmdUI* ui) {
    // Inside the selection the item is enabled without checking that the text is a URL; a failure
    // shows up only in OnOpenUrl. Both branches set the caption, since the same item serves both
    // cases.
    if (handler_->Selection().IsInSelection(frame_.ContextMenuPoint().x,
                                            frame_.ContextMenuPoint().y)) {
        ui->SetText(u"&Open Selection as URL");
        ui->Enable(true);
        return;
    }
    ui->SetText(u"&Open URL");
    YUnicodeString url;
    ui->Enable(
        handler_->Mouse().OpenUrlAt(url, frame_.ContextMenuPoint().x, frame_.ContextMenuPoint().y));
}

void TermView::OnReconnect() {
    TermSession* session = GetSession();
    if (session != nullptr && !session->Window().IsLocked()) {
        session->Reconnect();
    }
}

void TermView::OnUpdateReconnect(platform::CmdUI* ui) {
    TermSession* session = GetSession();
    IViewDocument* document = GetTermDoc();
    ui->Enable(session != nullptr && !session->Window().IsLocked() && document != nullptr &&
               document->CanReconnect());
}

void TermView::OnSessionOptions() {
    TermSession* session = GetSession();
    SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    if (config == nullptr) {
        return;
    }
    bool locked = session->Window().IsLocked();
    if (IViewDocument* document = GetTermDoc()) {
        // A session of the window on the same configuration that is locked locks it too.
        for (int i = 0; i < document->GetSessionCount(); ++i) {
            TermSession* other = document->GetSessionAt(i);
            // Configurations are compared by address, so equal settings in separate objects do not
            // count. Example: tabs A and B share one object and only B is locked; the dialog for A
            // then opens as locked.
            locked = locked || (other != nullptr && other->GetSessionConfigObject() == config &&
                                other->Window().IsLocked());
        }
    }
    // A pending countdown counts as connected for the dialog, even while the session itself has no
    // connection.
    const bool connected = session->IsConnected() || session->Countdown().IsPending();
    if (frame_.Services().OpenSessionOptions(*config, connected, locked)) {
        ApplySessionOptions(*session);
    }
}

void TermView::OnCloseTab() {
    TermSession* session = GetSession();
    IViewDocument* document = GetTermDoc();
    if (session == nullptr || document == nullptr || session->Window().IsLocked()) {
        return;
    }
    // The option holds back connected sessions only; a disconnected tab can still be closed.
    if (GetGlobalConfig()->Get(opt::global::DisableClose) != 0 && session->IsConnected()) {
        return;
    }
    // As the tab's own Close: a connected session is asked about and disconnected first
    // (a clone's channel ends with it); the last tab closes the window.
    auto* closing = FindDocumentRole<ITabClosing>(GetDocument());
    if (closing == nullptr) {
        return;
    }
    if (document->GetSessionCount() == 1) {
        closing->CloseSession(*session);
    } else {
        // The index is taken right at the call, as positions shift when tabs come and go. With
        // three tabs and the middle one shown, this closes index 1.
        closing->CloseTabAt(document->IndexOfSession(*session));
    }
}

void TermView::OnResetContextMenu() {
    // Posted and not sent, so the frame remakes the menu after this command has returned, not in
    // the middle of handling it.
    frame_.PostFrameMessage(platform::WM_COMMAND, IDM_FRAME_REMAKE_CONTEXT_MENU);
}
