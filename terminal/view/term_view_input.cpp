// The terminal view's keyboard and mouse: keys decided before dispatch (key_decision.h),
// key and character messages to the shown session, mouse messages to the display, and the
// focus.
#include <algorithm>
#include <optional>
#include <utility>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/framework/frame_wnd.h"
#include "platform/synch.h"
#include "platform/window/message_clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "terminal/session/term_session.h"
#include "terminal/view/key_decision.h"
#include "terminal/view/term_view.h"

namespace {

// Carries input from window messages to the session and the display. PreTranslateMessage sees a
// key first and either swallows it, posts a frame command, sends it straight to OnKeyDown or
// leaves it to normal dispatch. A keymap entry found on the way waits in decidedKey_, which
// OnKeyDown takes once and uses only if the key and its data still match. The key handlers pass
// nothing on without a session, while mouse and focus messages go to handler_ without that check.
platform::DWORD RepeatOf(platform::LPARAM keyData) {
    return static_cast<platform::DWORD>(keyData & 0xFFFF);
}

}  // namespace

// The held Ctrl, Shift and Alt keys as IKeymap flags joined by OR, 0 when none is held. The keys
// are read anew for each key message, not taken from the earlier decision.
int TermView::GetModifierBits() {
    int bits = pointer_.IsKeyDown(platform::VK_CONTROL) ? IKeymap::kCtrl : 0;
    bits |= pointer_.IsKeyDown(platform::VK_SHIFT) ? IKeymap::kShift : 0;
    bits |= pointer_.IsKeyDown(platform::VK_MENU) ? IKeymap::kAlt : 0;
    return bits;
}

bool TermView::PreTranslateMessage(platform::MSG* message) {
    // An accelerator may have taken the previous key before OnKeyDown saw it, so its entry is
    // dropped here before a new key is decided.
    decidedKey_.reset();
    TermSession* session = GetSession();
    if (!MayDecideKey(message->message) || GetDocument() == nullptr || session == nullptr) {
        return platform::View::PreTranslateMessage(message);
    }
    const SessionConfig* config = session->GetSessionConfigObject();
    KeyContext context;
    // Without a configuration both modes are off, and the three Emacs fields below keep the
    // defaults of KeyContext.
    context.emacsMode = config != nullptr && config->Get(opt::EmacsMode);
    context.cuaCopyPaste = config != nullptr && config->Get(opt::CuaCopyPaste);
    if (context.emacsMode) {
        context.connected = session->IsConnected();
        context.sftpTab = session->IsSftpTab();
        context.altSelectsMenu = GetGlobalConfig()->Get(opt::global::AltSelectsMenu) != 0;
    }
    context.ctrl = pointer_.IsKeyDown(platform::VK_CONTROL);
    context.shift = pointer_.IsKeyDown(platform::VK_SHIFT);
    context.alt = pointer_.IsKeyDown(platform::VK_MENU);
    const KeyDecision decision = DecideKey(message->message, static_cast<int>(message->wParam),
                                           message->lParam, context, session->Keymaps());
    switch (decision.route) {
        case KeyRoute::Consume:
            return true;
        case KeyRoute::Post:
            // The result of the post is also the answer to whether the message was taken.
            return frame_.PostFrameMessage(platform::WM_COMMAND, decision.command);
        case KeyRoute::Deliver:
            // The caller's message itself is rewritten, as TranslateMessage below must see the new
            // key too. Ctrl+Break, for example, goes on as a WM_KEYDOWN of VK_PAUSE.
            message->message = platform::WM_KEYDOWN;
            message->wParam = static_cast<platform::WPARAM>(decision.virtualKey);
            message->lParam = decision.keyData;
            // Built from the rewritten values, since OnKeyDown compares them with what SendMessage
            // hands it.
            decidedKey_ = DecidedKey{message->wParam, message->lParam, decision.entry};
            SendMessage(platform::WM_KEYDOWN, message->wParam, message->lParam);
            decidedKey_.reset();
            // Returning true ends the normal handling of this message, so the character message
            // for the key has to be produced here. It comes after the key down, which SendMessage
            // has already completed.
            platform::TranslateMessage(message);
            return true;
        case KeyRoute::Framework:
            // A negative index means that no entry was looked up, as for a key release. Nothing is
            // kept then, and OnKeyDown gets a null entry.
            if (decision.entry.keyIndex >= 0) {
                decidedKey_ = DecidedKey{message->wParam, message->lParam, decision.entry};
            }
            break;
    }
    return platform::View::PreTranslateMessage(message);
}

platform::LRESULT TermView::DefWindowProc(platform::UINT message, platform::WPARAM wParam,
                                          platform::LPARAM lParam) {
    // Windows sends F10 as a system key even without Alt. It goes on with the same wParam and
    // lParam, so an entry kept by PreTranslateMessage still matches in OnKeyDown.
    if (message == platform::WM_SYSKEYDOWN &&
        wParam == static_cast<platform::WPARAM>(platform::VK_F10)) {
        // F10 reaches the terminal instead of opening the menu.
        SendMessage(platform::WM_KEYDOWN, wParam, lParam);
        return 1;
    }
    return platform::View::DefWindowProc(message, wParam, lParam);
}

platform::LRESULT TermView::OnKeyDown(platform::WPARAM wParam, platform::LPARAM lParam) {
    // Emptied before the session is called, so that a key down arriving during that call cannot
    // pick up this entry.
    const std::optional<DecidedKey> decided = std::exchange(decidedKey_, std::nullopt);
    // The pointer refers to the local copy and is valid only until this method returns.
    const KeymapEntry* found =
        decided.has_value() && decided->virtualKey == wParam && decided->keyData == lParam
            ? &decided->entry
            : nullptr;
    if (TermSession* session = GetSession()) {
        // The low 16 bits of lParam are the repeat count: 0x014E0001 gives 1. The full value is
        // passed beside it.
        session->Keys().OnKeyDown(static_cast<int>(wParam), RepeatOf(lParam),
                                  static_cast<platform::DWORD>(lParam), GetModifierBits(), false,
                                  found);
    }
    return 0;
}

platform::LRESULT TermView::OnKeyUp(platform::WPARAM wParam, platform::LPARAM lParam) {
    if (TermSession* session = GetSession()) {
        session->Keys().OnKeyUp(static_cast<int>(wParam), RepeatOf(lParam),
                                static_cast<platform::DWORD>(lParam), GetModifierBits(), true);
    }
    // Unlike a key down or a character, a release also gets the default processing, with or
    // without a session.
    return Default();
}

platform::LRESULT TermView::OnChar(platform::WPARAM wParam, platform::LPARAM lParam) {
    if (TermSession* session = GetSession()) {
        session->Keys().OnChar(static_cast<char16_t>(wParam), RepeatOf(lParam),
                               static_cast<platform::DWORD>(lParam), GetModifierBits());
    }
    return 0;
}

platform::LRESULT TermView::OnMouse(platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam) {
    const auto flags = static_cast<platform::UINT>(wParam & 0xFFFF);
    // The coordinates are signed: during a drag with the mouse captured, a low word of 0xFFFB
    // means x = -5, left of the window.
    const int x = platform::GET_X_LPARAM(lParam);
    const int y = platform::GET_Y_LPARAM(lParam);
    const auto time = static_cast<platform::DWORD>(platform::GetMessageTime());
    TermMouse& mouse = handler_->Mouse();
    switch (message) {
        case platform::WM_LBUTTONDOWN:
            mouse.OnLButtonDown(flags, x, y, time);
            break;
        case platform::WM_LBUTTONUP:
            mouse.OnLButtonUp(flags, x, y);
            break;
        case platform::WM_LBUTTONDBLCLK:
            mouse.OnLButtonDblClk(flags, x, y, time);
            break;
        case platform::WM_MBUTTONDOWN:
            mouse.OnMButtonDown(flags, x, y);
            break;
        case platform::WM_RBUTTONDOWN:
            mouse.OnRButtonDown(flags, x, y);
            break;
        case platform::WM_MBUTTONUP:
        case platform::WM_RBUTTONUP:
            mouse.OnOtherButtonUp(flags, x, y);
            break;
        case platform::WM_MBUTTONDBLCLK:
            // A false result hands the double click to the default processing; the left button has
            // no such way out.
            if (!mouse.OnMButtonDblClk(flags, x, y)) {
                return Default();
            }
            break;
        case platform::WM_RBUTTONDBLCLK:
            if (!mouse.OnRButtonDblClk(flags, x, y)) {
                return Default();
            }
            break;
        case platform::WM_MOUSEMOVE:
            // The default processing runs before the display handles the move, and its result is
            // not used.
            Default();
            mouse.OnMouseMove(flags, x, y);
            break;
        case platform::WM_MOUSEWHEEL:
            // The wheel delta is the signed high word of wParam. 0xFF88 is -120, a turn towards
            // the user, and gives true; only the direction is passed on, not the distance.
            handler_->OnMouseWheel(static_cast<short>(platform::HIWORD(wParam)) < 0);
            break;
        default:
            return Default();
    }
    return 0;
}

platform::LRESULT TermView::OnSetFocus(platform::WPARAM, platform::LPARAM) {
    Default();
    // The flag is set before ApplyTransparency here and in OnKillFocus, so the frame's services
    // run with the new focus state in place.
    pointer_.SetFocused(true);
    frame_.Services().ApplyTransparency();
    handler_->OnSetFocus(static_cast<platform::DWORD>(platform::GetMessageTime()));
    return 0;
}

platform::LRESULT TermView::OnKillFocus(platform::WPARAM wParam, platform::LPARAM) {
    Default();
    // For WM_KILLFOCUS wParam is the window that gains the focus, which may be null.
    frame_.Services().UpdateChatFocus(reinterpret_cast<platform::HWND>(wParam));
    // Called while pointer_ is still marked as focused; the mark is cleared on the next line.
    handler_->OnKillFocus();
    pointer_.SetFocused(false);
    frame_.Services().ApplyTransparency();
    return 0;
}
