// The frame tests' document: sessions as tokens, and the calls the frame makes.
#include "frame_test_document.h"

#include <algorithm>

#include "platform/framework/cmd_ui.h"
#include "platform/framework/message_box.h"
#include "platform/framework/runtime_class.h"
#include "platform/framework/win_thread.h"
#include "platform/text.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_classes.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

// Turns a tab position into a token by way of `order_`, which holds slot numbers. With `order_`
// {2, 0, 1}, `Token(0)` is the address of `slots_[2]`, so a session keeps its token when its tab
// moves. The memory behind it is an int, so the reference may only be compared by address. The
// index is not checked; `GetActiveSession` and `GetSessionAt` check it first.
TermSession& FrameTestDocument::Token(int index) {
    return *reinterpret_cast<TermSession*>(
        &slots_[static_cast<std::size_t>(order_[static_cast<std::size_t>(index)])]);
}

// Compares addresses only, and gives the session's current tab position. A session that is not one
// of these tokens gives -1, which callers must test before using `StateOf`.
int FrameTestDocument::IndexOfToken(const TermSession& session) const {
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (reinterpret_cast<const TermSession*>(&slots_[static_cast<std::size_t>(order_[i])]) ==
            &session) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int FrameTestDocument::AddSession(const std::u16string& title, bool connected) {
    // `order_` never shrinks for good (`MoveTab` puts back what it takes out), so its size is the
    // next unused slot, and also the new tab's index. The array access is unchecked: at most
    // `kMaxSessions` sessions may be added.
    const int slot = static_cast<int>(order_.size());
    sessions_[static_cast<std::size_t>(slot)] = Session{title, connected, false};
    configs_[static_cast<std::size_t>(slot)].Attach(
        new SessionConfig(ToYUnicodeString(title), nullptr));
    order_.push_back(slot);
    // Only a session added while none is active becomes active; later ones leave the choice alone.
    if (active_ < 0) {
        active_ = 0;
    }
    return slot;
}

std::vector<std::string> FrameTestDocument::TakeCalls() {
    std::vector<std::string> calls;
    // The swap leaves the record empty, so the next call returns only what was recorded since.
    calls.swap(calls_);
    return calls;
}

// The number is the tab's position at the time of the call, so one session can appear under
// different names before and after a move.
std::string FrameTestDocument::Name(const TermSession& session) const {
    const int index = IndexOfToken(session);
    return index < 0 ? "gone" : "tab" + std::to_string(index);
}

bool FrameTestDocument::CanCloseFrame(FrameWnd*) {
    bool anyConnected = false;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        anyConnected = anyConnected || sessions_[static_cast<std::size_t>(order_[i])].connected;
    }
    // Recorded before the decision, so a refused close leaves its line too.
    calls_.push_back("can close");
    if (anyConnected && disableClose) {
        return false;
    }
    // Without a connected session the `||` stops here and no message box opens.
    return !anyConnected ||
           MessageBoxW(nullptr, u"Do you wish to disconnect?", u"Ondrel", MB_YESNO) == IDYES;
}

TermSession* FrameTestDocument::GetActiveSession() {
    return active_ >= 0 && active_ < static_cast<int>(order_.size()) ? &Token(active_) : nullptr;
}

void FrameTestDocument::SetActiveSession(TermSession& session) {
    // An unknown session sets `active_` to -1: the line reads "active gone" and `GetActiveSession`
    // then returns null.
    active_ = IndexOfToken(session);
    calls_.push_back("active " + Name(session));
}

// `to` counts positions after the tab has been taken out. Moving 0 to 2 in {0, 1, 2} first leaves
// {1, 2}, then gives {1, 2, 0}. The caller supplies `newActive`, since the active index is not
// adjusted here.
void FrameTestDocument::MoveTab(int to, int from, int newActive) {
    const int slot = order_[static_cast<std::size_t>(from)];
    order_.erase(order_.begin() + from);
    order_.insert(order_.begin() + to, slot);
    active_ = newActive;
    calls_.push_back("move " + std::to_string(from) + " to " + std::to_string(to));
}

// Only records the drop; the tab order stays as it was.
void FrameTestDocument::OnTabDropped(int tabIndex, int insertPosition, DWORD destinationThreadId) {
    calls_.push_back(
        "dropped tab" + std::to_string(tabIndex) + " before " + std::to_string(insertPosition) +
        (destinationThreadId == GetCurrentThreadId() ? " on this thread" : " elsewhere"));
}

std::u16string FrameTestDocument::GetSessionTitle(const TermSession& session) {
    const int index = IndexOfToken(session);
    return index < 0 ? std::u16string() : StateOf(index).title;
}

void FrameTestDocument::SetUserTitle(TermSession& session, const std::u16string& label) {
    const int index = IndexOfToken(session);
    // For an unknown session nothing is changed and nothing recorded.
    if (index >= 0) {
        StateOf(index).title = label;
        calls_.push_back("user title tab" + std::to_string(index) + " " +
                         platform::FromUtf16(label, platform::CP_UTF8));
    }
}

bool FrameTestDocument::IsSessionConnected(const TermSession& session) {
    const int index = IndexOfToken(session);
    return index >= 0 && StateOf(index).connected;
}

bool FrameTestDocument::HasNewOutput(const TermSession& session) {
    const int index = IndexOfToken(session);
    return index >= 0 && StateOf(index).newOutput;
}

void FrameTestDocument::ReportClosedUnseen(TermSession& session) {
    calls_.push_back("unseen " + Name(session));
}

ITabStripDocument::TabCommandState FrameTestDocument::GetTabCommandState(int index, UINT command) {
    TabCommandState state;
    state.enabled = command != IDM_FRAME_TAB_CLOSE || order_.size() > 1;
    if (command == IDM_FRAME_FILE_LOCK_SESSION && StateOf(index).locked) {
        state.text = u"Unloc&k Session...";
    }
    return state;
}

void FrameTestDocument::RunTabCommand(int index, UINT command) {
    calls_.push_back("run " + std::to_string(command) + " on tab" + std::to_string(index));
}

TermSession* FrameTestDocument::GetSessionAt(int index) {
    return index >= 0 && index < static_cast<int>(order_.size()) ? &Token(index) : nullptr;
}

bool FrameTestDocument::IsSessionLocked(const TermSession& session) {
    const int index = IndexOfToken(session);
    return index >= 0 && StateOf(index).locked;
}

// Kind 1 looks for a disconnected session and kind 2 for a connected one; any other kind finds
// none. Locked sessions count only with `includeLocked`, so a single locked, connected session
// gives false for (2, false) and true for (2, true).
bool FrameTestDocument::AnySessionInState(int kind, bool includeLocked) {
    for (int i = 0; i < static_cast<int>(order_.size()); ++i) {
        const Session& session = StateOf(i);
        if ((includeLocked || !session.locked) &&
            ((kind == 1 && !session.connected) || (kind == 2 && session.connected))) {
            return true;
        }
    }
    return false;
}

void FrameTestDocument::ConnectSession(ISessionConfig& config, bool inTab, bool) {
    const std::u16string path(config.GetSessionPath());
    // Each UTF-16 unit is narrowed to one char, so only ASCII paths are recorded faithfully.
    calls_.push_back("connect " + std::string(path.begin(), path.end()) +
                     (inTab ? " in tab" : " in window"));
}

bool FrameTestDocument::StartChatSend(int index, std::u16string_view text) {
    // A refused send leaves no line in the record.
    if (busy) {
        return false;
    }
    calls_.push_back("chat tab" + std::to_string(index) + " " +
                     std::string(text.begin(), text.end()));
    return true;
}

void FrameTestDocument::AddChatHistory(int index, std::u16string_view text) {
    calls_.push_back("history tab" + std::to_string(index) + " " +
                     std::string(text.begin(), text.end()));
}

bool RegisterFrameClass() {
    // The static's initializer runs once, so later calls return the first result, even a failed
    // one.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &Wnd::Procedure;
        windowClass.cbWndExtra = 4;
        windowClass.lpszClassName = MainFrame::kWindowClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

MainFrame* MakeFrame(FrameTestDocument& document, const MainFrame::StartOptions& options, int x) {
    auto* frame = new MainFrame();
    // Document and options are set before `LoadFrame`, so they are in place while the window is
    // being created.
    frame->SetTermDoc(&document);
    frame->SetStartOptions(options);
    CreateContext context;
    context.newViewClass = RuntimeClass::Of<FrameTestView>();
    context.currentDoc = &document;
    if (!frame->LoadFrame(MainFrame::kResourceId, MainFrame::kFrameStyle, nullptr, &context)) {
        return nullptr;
    }
    frame->InitialUpdateFrame(&document, true);
    MoveWindow(frame->GetSafeHwnd(), x, 0, 800, 400, TRUE);
    PumpUntilIdle();
    return frame;
}

bool FrameTestDocument::OnCmdMsg(platform::CommandRequest& request) {
    const bool taken =
        std::find(takenCommands.begin(), takenCommands.end(), request.id) != takenCommands.end();
    if (!taken || request.kind == platform::CommandRequest::Kind::Notify) {
        return Document::OnCmdMsg(request);
    }
    // A probe only asks whether the command has a handler, so it must return before anything is
    // enabled or recorded.
    if (request.probe) {
        return true;
    }
    if (request.kind == platform::CommandRequest::Kind::UpdateCommand) {
        request.cmdUI->Enable(true);
    } else {
        calls_.push_back("command " + std::to_string(request.id));
    }
    return true;
}

void TypeFrameKey(int key, bool alt) {
    const platform::DWORD thread = platform::GetCurrentThreadId();
    if (alt) {
        platform::InjectKeyInput(thread, platform::VK_MENU, true);
    }
    // Alt goes down before the key and comes up after it, so the key's down and up both arrive
    // with Alt held.
    platform::InjectKeyInput(thread, key, true);
    platform::InjectKeyInput(thread, key, false);
    if (alt) {
        platform::InjectKeyInput(thread, platform::VK_MENU, false);
    }
    platform::MSG message{};
    while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE) !=
           platform::FALSE) {
        // A message taken by pre-translation must not be dispatched as well, or the key would act
        // twice. For the others, `TranslateMessage` posts the character messages, which a later
        // turn of this loop picks up.
        if (!platform::AfxPreTranslateMessage(&message)) {
            platform::TranslateMessage(&message);
            platform::DispatchMessageW(&message);
        }
    }
    platform::PumpUntilIdle();
}
