// The terminal view's commands and its clipboard: copy, paste, select all, find, print,
// open URL, reconnect, session options and close, with their update rules.
#include <string>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/framework/clipboard.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/cursor.h"
#include "platform/framework/message_box.h"
#include "platform/framework/primary_selection.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/host/view_document.h"
#include "terminal/session/printing/printer_stream.h"
#include "terminal/session/send/clipboard_buffer.h"
#include "terminal/session/term_session.h"
#include "terminal/view/selection_printing.h"
#include "terminal/view/term_view.h"
#include "terminal/view/view_clipboard.h"

namespace {

constexpr char16_t kOpenUrlFailed[] = u"Failed to open selection as URL";

}  // namespace

// --- The clipboard ---------------------------------------------------------------------------

void TermView::ShowReport(const IReportMessageParams& report) {
    if (TermSession* session = GetSession()) {
        session->GetHost().ReportToUser(report);
    }
}

void TermView::CopyTextW(std::u16string_view text) {
    ViewClipboard clipboard(hwnd_);
    clipboard.sleep = clipboardSleep;
    YReportMessageParams report;
    if (!clipboard.SetTextW(text, report)) {
        ShowReport(report);
    }
}

bool TermView::GetClipboardText(std::u16string_view formatName, std::u16string& text,
                                IReportMessageParams& report) {
    text.clear();
    const YUnicodeString stored = GetGlobalConfig()->Get(opt::global::ClipboardDataFormat);
    const std::u16string name =
        formatName.empty() ? ToU16String(stored) : std::u16string(formatName);
    platform::UINT format = platform::CF_UNICODETEXT;
    ViewClipboard::FormatFromName(name, format);
    ViewClipboard clipboard(hwnd_);
    clipboard.sleep = clipboardSleep;
    return clipboard.GetText(format, text, report);
}

TermSession* TermView::SessionOfDisplay(IDisplaySession* session) {
    for (const YUnknownPointer<SessionDisplay>& display : displays_) {
        if (display.Get() == session) {
            return &display->Session();
        }
    }
    return nullptr;
}

void TermView::ScrollToBottomForPaste(TermSession& session) {
    const SessionConfig* config = session.GetSessionConfigObject();
    if (config != nullptr && config->Get(opt::ScrollToBottomOnKeypress) &&
        &session == GetSession()) {
        handler_->Viewport().ScrollTo(0);
    }
}

void TermView::Paste(IDisplaySession* session, std::u16string_view prefix) {
    if (TermSession* shown = SessionOfDisplay(session)) {
        Paste(*shown, prefix);
    }
}

void TermView::SetPrimarySelectionW(std::u16string_view text) {
    platform::SetPrimarySelectionText(text);
}

void TermView::PastePrimarySelection(IDisplaySession* session) {
    TermSession* shown = SessionOfDisplay(session);
    if (shown == nullptr || !shown->IsConnected() || shown->Window().IsLocked()) {
        return;
    }
    const std::u16string text = platform::GetPrimarySelectionText();
    if (text.empty()) {
        return;
    }
    ScrollToBottomForPaste(*shown);
    shown->Send().StartTextPacedSend(text);
}

void TermView::Paste(TermSession& session, std::u16string_view prefix) {
    if (!session.IsConnected() || session.Window().IsLocked()) {
        return;
    }
    const YUnicodeString name = GetGlobalConfig()->Get(opt::global::ClipboardDataFormat);
    platform::UINT format = platform::CF_UNICODETEXT;
    if (!ViewClipboard::FormatFromName(static_cast<const char16_t*>(name), format)) {
        YReportMessageParams unknown(ViewClipboard::kUnknownFormatReport);
        unknown.AddInsert(static_cast<const char16_t*>(name));
        session.GetHost().ReportToUser(unknown);
    }
    if (!hasFocus_ && frame_ != &plainFrame_) {
        frame_->ChatPaste();
        return;
    }
    ViewClipboard clipboard(hwnd_);
    clipboard.sleep = clipboardSleep;
    YReportMessageParams report;
    if (!clipboard.Open(report)) {
        session.GetHost().ReportToUser(report);
        return;
    }
    YUnknownPointer<ClipboardBuffer> buffer;
    buffer.Attach(new ClipboardBuffer(format));
    if (!buffer->HasText()) {
        report.Reset(ViewClipboard::kNoDataReport);
        session.GetHost().ReportToUser(report);
        return;
    }
    ScrollToBottomForPaste(session);
    std::string bytes;
    for (char16_t unit : prefix) {
        bytes.push_back(static_cast<char>(unit));
    }
    session.Send().StartClipboardPaste(*buffer.Get(), bytes);
}

bool TermView::CanPaste() {
    TermSession* session = GetSession();
    return session != nullptr && session->IsConnected() && !session->Window().IsLocked();
}

// --- Copy, paste, select all ------------------------------------------------------------------

void TermView::OnEditCopy() {
    if (!hasFocus_) {
        frame_->ChatCopy();
        return;
    }
    std::u16string text;
    handler_->Selection().CopySelection(text);
    if (!text.empty()) {
        CopyTextW(text);
    }
}

void TermView::OnUpdateEditCopy(platform::CmdUI* ui) {
    ui->Enable(hasFocus_ ? handler_->Selection().HasSelection() : frame_->ChatCanCopy());
    // A change of "CUA Copy Paste" brings the other accelerators.
    const SessionConfig* config =
        GetSession() != nullptr ? GetSession()->GetSessionConfigObject() : nullptr;
    const bool cua = config != nullptr && config->Get(opt::CuaCopyPaste);
    if (cua != cuaCopyPaste_) {
        cuaCopyPaste_ = cua;
        if (IViewDocument* document = GetTermDoc()) {
            document->ReloadDefaultAccelerator();
        }
    }
}

void TermView::OnEditPaste() {
    if (TermSession* session = GetSession()) {
        Paste(*session, u"");
    }
}

void TermView::OnEditPasteQuotation() {
    if (TermSession* session = GetSession()) {
        Paste(*session, u"> ");
    }
}

void TermView::OnUpdateEditPaste(platform::CmdUI* ui) {
    ui->Enable(CanPaste() && platform::IsClipboardFormatAvailable(platform::CF_TEXT));
}

void TermView::OnCopyAndPaste() {
    OnEditCopy();
    OnEditPaste();
}

void TermView::OnUpdateCopyAndPaste(platform::CmdUI* ui) {
    ui->Enable(CanPaste() && handler_->Selection().HasSelection());
}

void TermView::OnSelectAll() {
    if (!hasFocus_) {
        frame_->ChatSelectAll();
        return;
    }
    handler_->Selection().SelectAll();
    if (GetGlobalConfig()->Get(opt::global::CopyOnSelect) != 0) {
        OnEditCopy();
    }
}

void TermView::OnUpdateSelectAll(platform::CmdUI* ui) {
    ui->Enable(true);
}

void TermView::OnFind() {
    frame_->ShowFindDialog();
}

void TermView::OnUpdateFind(platform::CmdUI* ui) {
    ui->Enable(true);
}

// --- Print, URL, reconnect, options, close ------------------------------------------------------

void TermView::OnPrintScreen() {
    IViewDocument* document = GetTermDoc();
    if (document != nullptr && GetSession() != nullptr) {
        document->PrintScreen(*GetSession());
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
    range.block = handler_->Selection().GetSelectionMode() == TERM_SELECT_BLOCK;
    const SessionConfig& config = *session->GetSessionConfigObject();
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    const bool globalPage = config.Get(opt::UseGlobalPrintSettings);
    const YMarginData margins =
        globalPage ? global->Get(opt::global::PageMargins) : config.Get(opt::PageMargins);
    const platform::LOGFONTW font =
        globalPage ? global->Get(opt::global::PrinterFont) : config.Get(opt::PrinterFont);
    const YString emulation(config.Get(opt::Emulation));
    const platform::WaitCursor wait;
    PrinterStream printer(
        session->Printing(), PrintMargins{margins.left, margins.right, margins.top, margins.bottom},
        font, std::string(emulation, static_cast<std::size_t>(emulation.GetLength())), 0);
    PrintSelection(session->GetScreen(), range, printer);
}

void TermView::OnUpdatePrintSelection(platform::CmdUI* ui) {
    TermSession* session = GetSession();
    ui->Enable(session != nullptr && session->GetHost().HasDefaultPrinter() && hasFocus_ &&
               handler_->Selection().HasSelection());
}

bool TermView::UrlOpener::OpenUrlInBrowser(const YUnicodeString& url) {
    TermSession* session = view.GetSession();
    return session != nullptr &&
           session->GetHost().OpenUrlInBrowser(static_cast<const char16_t*>(url));
}

void TermView::OnOpenUrl() {
    if (!handler_->Mouse().OpenUrlAt(contextMenuPoint_.x, contextMenuPoint_.y)) {
        platform::MessageBoxW(hwnd_, kOpenUrlFailed, nullptr, platform::MB_ICONWARNING);
    }
}

void TermView::OnUpdateOpenUrl(platform::CmdUI* ui) {
    if (handler_->Selection().IsInSelection(contextMenuPoint_.x, contextMenuPoint_.y)) {
        ui->SetText(u"&Open Selection as URL");
        ui->Enable(true);
        return;
    }
    ui->SetText(u"&Open URL");
    YUnicodeString url;
    ui->Enable(handler_->Mouse().OpenUrlAt(url, contextMenuPoint_.x, contextMenuPoint_.y));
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
            locked = locked || (other != nullptr && other->GetSessionConfigObject() == config &&
                                other->Window().IsLocked());
        }
    }
    const bool connected = session->IsConnected() || session->Countdown().IsPending();
    if (frame_->OpenSessionOptions(*config, connected, locked)) {
        ApplySessionOptions(*session);
    }
}

void TermView::OnCloseTab() {
    TermSession* session = GetSession();
    IViewDocument* document = GetTermDoc();
    if (session == nullptr || document == nullptr || session->Window().IsLocked()) {
        return;
    }
    if (GetGlobalConfig()->Get(opt::global::DisableClose) != 0 && session->IsConnected()) {
        return;
    }
    // As the tab's own Close: a connected session is asked about and disconnected first
    // (a clone's channel ends with it); the last tab closes the window.
    if (document->GetSessionCount() == 1) {
        document->CloseSession(*session);
    } else {
        document->CloseTabAt(document->IndexOfSession(*session));
    }
}

void TermView::OnResetContextMenu() {
    PostFrameMessage(platform::WM_COMMAND, IDM_FRAME_REMAKE_CONTEXT_MENU);
}
