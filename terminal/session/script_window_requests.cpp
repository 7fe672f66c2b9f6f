// The script requests a session answers through its window.
#include "terminal/session/script_window_requests.h"

#include <memory>
#include <string>

#include "foundation/report.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "platform/text.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_placement.h"
#include "platform/window/window_styles.h"
#include "terminal/scripting/script_commands.h"
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/script_command_line.h"
#include "terminal/session/host/script_window.h"
#include "terminal/session/host/tab_closing.h"
#include "terminal/session/script_request_support.h"
#include "terminal/session/session_script_host.h"
#include "terminal/session/term_session.h"

namespace {

// The 0xE11D codes go to MakeScriptError as the error the script receives. The two 0x611D codes go
// only to ScriptInnerText, whose text becomes the last insert of such an error, so the two groups
// can't be swapped.
constexpr platform::DWORD kArgumentError = 0xE11D0001;
constexpr platform::DWORD kMessageBoxError = 0xE11D0002;
constexpr platform::DWORD kTabBusy = 0xE11D000F;
constexpr platform::DWORD kTabIndexOutOfRange = 0xE11D0010;
constexpr platform::DWORD kTabLocked = 0xE11D0011;
constexpr platform::DWORD kTabNotConnected = 0xE11D0012;
constexpr platform::DWORD kCloseOwnTab = 0xE11D0013;
constexpr platform::DWORD kInvalidArgumentIndex = 0x611D0018;
constexpr platform::DWORD kMessageBoxFailed = 0x611D0019;
// The document's requests for a new tab.
constexpr int kCloneTabRequest = 57;
constexpr int kSftpTabRequest = 58;
constexpr int kConfigTabRequest = 59;

// Error inserts are strings, so numbers pass through here. The output of to_string is plain ASCII
// digits with an optional minus sign, so the UTF-8 conversion yields one unit per character.
std::u16string Decimal(long value) {
    return platform::ToUtf16(std::to_string(value), platform::CP_UTF8);
}

// The cast names ITermSession so that every caller gets the same base pointer. FindTab compares
// raw pointers, and a conversion through another base could give a different address for the same
// session.
platform::IUnknown* AsUnknown(TermSession& session) {
    return static_cast<ITermSession*>(&session);
}

}  // namespace

// Asked of the host on each call and not kept. The result is null when no window shows the
// session, so each caller has to decide what its request answers then.
IScriptWindow* ScriptWindowRequests::Document() {
    return session_.GetHost().GetScriptWindow();
}

platform::HWND ScriptWindowRequests::Frame() {
    IScriptWindow* document = Document();
    return document != nullptr ? document->GetFrameWindow() : nullptr;
}

// Sets the type together with the pointer, so that a reply carrying a session is marked as one.
// GetTab and the request for the script's own tab both answer through here.
void ScriptWindowRequests::ReplySession(ScriptReply& reply, platform::IUnknown* session) {
    reply.type = ScriptReply::kSession;
    reply.session = YUnknownPointer<platform::IUnknown>(session);
}

// Walks the window's tabs and compares addresses only. The given pointer is never called through,
// so a session that has left the window simply matches nothing and gives null.
TermSession* ScriptWindowRequests::FindTab(platform::IUnknown* session) {
    IScriptWindow* document = Document();
    if (document == nullptr || session == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < document->GetSessionCount(); ++i) {
        TermSession* tab = document->GetSessionAt(i);
        if (tab != nullptr && AsUnknown(*tab) == session) {
            return tab;
        }
    }
    return nullptr;
}

// The return value says only whether the code belongs to this group. A request that fails still
// returns true and carries its error in the outcome; cases that can't fail leave the outcome as
// the caller passed it.
bool ScriptWindowRequests::HandleImmediate(int code, ScriptRequest* request, ScriptReply& reply,
                                           ScriptOutcome& outcome) {
    IScriptWindow* document = Document();
    auto* commandLine = FindDocumentRole<IScriptCommandLine>(document);
    switch (code) {
        case kRequestSetCurrentTab:
            outcome = MoveScriptTo(ScriptRecordOf<TermSessionRequest>(request).session.Get());
            return true;
        case kRequestGetScriptTab:
            ReplySession(reply, session_.GetSessionObject());
            return true;
        case kRequestGetTab:
            outcome = GetTab(ScriptRecordOf<IntegerRequest>(request).value, reply);
            return true;
        case kRequestTabIndex: {
            TermSession* tab = FindTab(ScriptRecordOf<TermSessionRequest>(request).session.Get());
            // A tab that was found implies a document, because FindTab returns null without one.
            // Positions here are the document's own, while GetTab takes indexes counted from 1.
            reply.integer = tab != nullptr ? document->IndexOfSession(*tab) : -1;
            return true;
        }
        case kRequestGetTabCount:
            // Without a document the session counts as one tab, which matches GetTab accepting
            // index 1 in that case.
            reply.integer = document != nullptr ? document->GetSessionCount() : 1;
            return true;
        case kRequestArgumentCount:
            reply.integer = commandLine != nullptr
                                ? static_cast<int>(commandLine->GetScriptArguments().size())
                                : 0;
            return true;
        case kRequestGetArg: {
            const platform::LONG index = ScriptRecordOf<IntegerRequest>(request).value;
            const std::vector<std::u16string> arguments = commandLine != nullptr
                                                              ? commandLine->GetScriptArguments()
                                                              : std::vector<std::u16string>();
            // Script arguments count from 0: with two of them, 0 and 1 are answered, while 2 and
            // -1 are refused. The refused index is put into the inner message, which in turn
            // becomes the second insert of the argument error. Without a command line the list is
            // empty and every index is refused.
            if (index < 0 || static_cast<std::size_t>(index) >= arguments.size()) {
                outcome = ScriptOutcome::Error(MakeScriptError(
                    kArgumentError,
                    {u"Arguments.GetArg", ScriptInnerText(kInvalidArgumentIndex, Decimal(index))}));
            } else {
                reply.text = arguments[static_cast<std::size_t>(index)];
            }
            return true;
        }
        case kRequestWindowActive:
            // The null test comes first because GetForegroundWindow can itself return null, which
            // would otherwise equal a missing frame and report an active window.
            reply.boolean = Frame() != nullptr && platform::GetForegroundWindow() == Frame();
            return true;
        case kRequestGetWindowCaption:
            if (platform::HWND frame = Frame()) {
                // The length excludes the terminating zero, but the size given to GetWindowTextW
                // includes it, hence the added one. For the caption "abc" the buffer has 4 units,
                // the call returns 3 and the resize drops the terminator. A failed read returns 0
                // and leaves an empty text.
                std::u16string text(
                    static_cast<std::size_t>(platform::GetWindowTextLengthW(frame)) + 1, u'\0');
                text.resize(static_cast<std::size_t>(
                    platform::GetWindowTextW(frame, text.data(), static_cast<int>(text.size()))));
                reply.text = text;
            }
            return true;
        case kRequestPutWindowCaption:
        case kRequestPutTabCaption:
            SetCaption(ScriptRecordOf<SingleStringRequest>(request).text);
            return true;
        case kRequestWindowState:
            reply.integer = WindowState();
            return true;
        case kRequestWindowActivate:
            if (platform::HWND frame = Frame()) {
                platform::SetForegroundWindow(frame);
            }
            return true;
        case kRequestPrompt: {
            const auto& prompt = ScriptRecordOf<DlgPromptRequest>(request);
            // The prompt writes straight into the reply's text. Without a document nothing is
            // shown and that text stays as it was.
            if (document != nullptr) {
                document->PromptForText(prompt.prompt, prompt.title, prompt.defaultText,
                                        prompt.password, reply.text);
            }
            return true;
        }
        case kRequestMessageBox:
            outcome = MessageBox(ScriptRecordOf<DlgMessageBoxRequest>(request), reply);
            return true;
        case kRequestPrintScreen:
            session_.GetHost().PrintScreen();
            return true;
        case kRequestTabActivate:
            session_.ActivateTab();
            return true;
        case kRequestTabClose:
            outcome = CloseTab(ScriptRecordOf<TermSessionRequest>(request).session.Get());
            return true;
        case kRequestGetClipboardText:
        case kRequestPutClipboardText: {
            YReportMessageParams report;
            // Both clipboard requests use the same record. For a put this is the text to store;
            // for a get it is handed on as the first argument and the result lands in the reply.
            const std::u16string& text = ScriptRecordOf<SingleStringRequest>(request).text;
            const bool done =
                document != nullptr && (code == kRequestGetClipboardText
                                            ? document->GetClipboardText(text, reply.text, report)
                                            : document->SetClipboardText(text, report));
            if (!done) {
                // The document's own report is preferred; a failure whose report has no code is
                // answered as not connected.
                outcome = ScriptOutcome::Error(report.GetCode() != 0
                                                   ? MakeScriptError(report)
                                                   : MakeScriptError(kScriptErrorNotConnected));
            }
            return true;
        }
        case kRequestApplySessionConfig:
            session_.ApplySettingsToTab();
            return true;
        default:
            return false;
    }
}

// As in HandleImmediate, true means the code was recognised, whether or not the request succeeded.
bool ScriptWindowRequests::HandleBlocking(int code, ScriptRequest* request,
                                          ScriptOutcome& outcome) {
    switch (code) {
        case kRequestQuit:
            // The run ends with the stop's error; the frame closes, and the log says so.
            host_.InterruptScript(kScriptErrorStopped);
            if (platform::HWND frame = Frame()) {
                // The close is posted, not sent: PostMessageW returns at once, so the log entry
                // below is written before this thread gets round to handling WM_CLOSE.
                platform::PostMessageW(frame, platform::WM_CLOSE, 0, 0);
            }
            session_.Log().WriteDisconnectMessage();
            return true;
        case kRequestTabClone:
        case kRequestTabConnectSftp: {
            const bool clone = code == kRequestTabClone;
            // A tab still connecting holds the request until its state changes.
            if (!RequireScriptConnection(session_, kTermStateConnected,
                                         clone ? u"Tab.CloneTab" : u"Tab.ConnectSftpTab", outcome,
                                         kTabNotConnected)) {
                return true;
            }
            outcome = ConnectInNewTab(clone ? kCloneTabRequest : kSftpTabRequest, nullptr, false);
            return true;
        }
        case kRequestConfigConnectInTab: {
            platform::IUnknown* unknown = ScriptRecordOf<ConnectRequest>(request).config.Get();
            // The dynamic_cast gives null for a missing object or one that is not a configuration,
            // and ConnectInNewTab refuses a null configuration for this request.
            outcome =
                ConnectInNewTab(kConfigTabRequest, dynamic_cast<ISessionConfig*>(unknown), false);
            return true;
        }
        default:
            return false;
    }
}

// The frame has one title for all its tabs, so only the active tab may change it. The tab's label
// is read back from the window services after SetTitle, so it shows the title as they hold it; the
// order of these two calls matters.
void ScriptWindowRequests::SetCaption(const std::u16string& caption) {
    if (session_.IsActiveTab()) {
        session_.GetHost().SetFrameTitle(caption);
    }
    session_.Window().SetTitle(caption, true, true);
    session_.SetTabText(session_.Window().GetTitle());
}

// Checks run from cheapest to final: the target must be a tab of this window, a move to the
// script's own tab succeeds without doing anything, a busy tab is refused, and only then is the
// script handed over.
ScriptOutcome ScriptWindowRequests::MoveScriptTo(platform::IUnknown* target) {
    TermSession* tab = FindTab(target);
    if (tab == nullptr) {
        return ScriptOutcome::Error(MakeScriptError(kScriptErrorNotConnected, {u""}));
    }
    if (host_.IsOwnTab(tab)) {
        return ScriptOutcome::Done();
    }
    // The tab's own script is busy, unless it is this one, coming back to a tab it passed.
    const bool returning = host_.IsOwnTab(tab->Script().GetHoldingSession());
    // A tab with a script thread of its own is refused even when returning. An active script
    // without a thread is accepted only if the session holding it is this script's own tab.
    if (tab->Script().HasScriptThread() || (tab->Script().HasActiveScript() && !returning)) {
        return ScriptOutcome::Error(MakeScriptError(kTabBusy));
    }
    if (!tab->Script().TakeOverScript(host_)) {
        return ScriptOutcome::Error(MakeScriptError(kScriptErrorNotConnected, {u""}));
    }
    // This session no longer answers the script: the tab that took it over replies.
    if (IScriptThread* channel = tab->Script().GetScriptReplyChannel()) {
        // The channel is taken from the target tab after the takeover has succeeded. The reply is
        // left at its defaults because a move returns no value.
        channel->PostReply(std::make_unique<ScriptReply>());
    }
    return ScriptOutcome::Done();
}

ScriptOutcome ScriptWindowRequests::GetTab(int index, ScriptReply& reply) {
    IScriptWindow* document = Document();
    const int count = document != nullptr ? document->GetSessionCount() : 1;
    // Scripts count tabs from 1 and the document from 0: with three tabs, index 3 reads position
    // 2, while 0 and 4 are refused.
    if (index < 1 || index > count) {
        return ScriptOutcome::Error(MakeScriptError(kTabIndexOutOfRange, {Decimal(index)}));
    }
    // Without a window the script's own session is the only tab (tab stays null).
    TermSession* tab = document != nullptr ? document->GetSessionAt(index - 1) : nullptr;
    // The document may have no session at a position within the count; that is answered with the
    // same error as an index out of range.
    if (document != nullptr && tab == nullptr) {
        return ScriptOutcome::Error(MakeScriptError(kTabIndexOutOfRange, {Decimal(index)}));
    }
    const bool locked = tab != nullptr ? tab->Window().IsLocked() : session_.Window().IsLocked();
    const TermSession* start = host_.GetStartSession();
    // A locked tab is handed out only if it is the tab the script started in. Without a window
    // there is no tab to compare, so the host is asked whether the start session is its own.
    const bool started = tab != nullptr ? tab == start : host_.IsOwnTab(start);
    if (locked && !started) {
        return ScriptOutcome::Error(MakeScriptError(kTabLocked, {Decimal(index)}));
    }
    ReplySession(reply, tab != nullptr ? AsUnknown(*tab) : session_.GetSessionObject());
    return ScriptOutcome::Done();
}

ScriptOutcome ScriptWindowRequests::CloseTab(platform::IUnknown* target) {
    TermSession* tab = FindTab(target);
    if (tab == nullptr) {
        return ScriptOutcome::Error(MakeScriptError(kScriptErrorNotConnected, {u"Tab.Close"}));
    }
    tab->Log().WriteDisconnectMessage();
    // A script can't close the tab it runs in; the request is refused before the document is asked
    // to close anything.
    if (host_.IsOwnTab(tab)) {
        return ScriptOutcome::Error(MakeScriptError(kCloseOwnTab));
    }
    IScriptWindow* document = Document();
    if (auto* closing = FindDocumentRole<ITabClosing>(document)) {
        // Closing works by position, so the tab's index is looked up at the moment of the call and
        // not kept from earlier.
        closing->CloseTabAt(document->IndexOfSession(*tab));
    }
    return ScriptOutcome::Done();
}

ScriptOutcome ScriptWindowRequests::MessageBox(const DlgMessageBoxRequest& request,
                                               ScriptReply& reply) {
    const std::u16string title = request.title.empty() ? u"Ondrel" : request.title;
    // The button chosen is the reply's integer. MB_SETFOREGROUND is added to whatever style the
    // script passed, and a null frame gives a box without an owner.
    reply.integer = platform::MessageBoxW(
        Frame(), request.prompt.c_str(), title.c_str(),
        static_cast<platform::UINT>(request.buttons) | platform::MB_SETFOREGROUND);
    // MessageBoxW returns 0 only when it fails, since every button has a nonzero result.
    if (reply.integer == 0) {
        return ScriptOutcome::Error(MakeScriptError(
            kMessageBoxError, {u"Ondrel.MessageBox", ScriptInnerText(kMessageBoxFailed)}));
    }
    return ScriptOutcome::Done();
}

ScriptOutcome ScriptWindowRequests::ConnectInNewTab(int documentRequest, ISessionConfig* config,
                                                    bool waitForFullConnection) {
    IScriptWindow* document = Document();
    // Only the configuration request needs a configuration; the clone and SFTP requests pass null
    // here on purpose.
    if (document == nullptr || (documentRequest == kConfigTabRequest && config == nullptr)) {
        return ScriptOutcome::Error(MakeScriptError(kScriptErrorConnectFailed));
    }
    // The pending command is set before the tab is requested, so it is already in place while
    // RequestTab runs. Each failure after this point has to clear it again.
    host_.SetPendingCommand(std::make_unique<ScriptCommand_Connect>(host_, waitForFullConnection));
    TermSession* before = document->GetActiveSession();
    session_.RequestTab(documentRequest, config);
    TermSession* made = document->GetActiveSession();
    // RequestTab returns nothing, so success is read from the active session: a new tab must have
    // become active. No active session, the same one as before, or one that is the script's own
    // tab all count as failure.
    if (made == nullptr || made == before || host_.IsOwnTab(made)) {
        // No tab was made: the request fails as a connection that failed.
        host_.SetPendingCommand(nullptr);
        return ScriptOutcome::Error(MakeScriptError(kScriptErrorConnectFailed));
    }
    host_.LinkOpenedTab(*made);
    return ScriptOutcome::Done();
}

// Returns 0 for a missing or hidden frame and for a failed query, otherwise the show command of
// the placement: 1 normal, 2 minimized, 3 maximized.
int ScriptWindowRequests::WindowState() {
    platform::HWND frame = Frame();
    if (frame == nullptr || !platform::IsWindowVisible(frame)) {
        return 0;
    }
    platform::WINDOWPLACEMENT placement{};
    // GetWindowPlacement needs the structure's length filled in before the call.
    placement.length = sizeof(placement);
    if (!platform::GetWindowPlacement(frame, &placement)) {
        return 0;
    }
    return static_cast<int>(placement.showCmd);
}
