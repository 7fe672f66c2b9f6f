// A window object's message handling: map lookup, commands, notifications and reflection
// to the control that sent them.
#include "platform/framework/cmd_ui.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/wnd.h"

namespace platform {
namespace {

// Sorts a window's messages into commands, notifications, messages about controls and the rest,
// and finds a handler for each. OnWndMsg is the entry; it passes WM_COMMAND to OnCommand and
// WM_NOTIFY to OnNotify, which offer the message to the sending control's object and then build a
// CommandRequest for OnCmdMsg. ReflectToControl leads to the control's OnChildNotify, which
// searches the reflected entries of that object's map. False from a stage means that nobody took
// the message, and in the end sends it to DefWindowProc.
bool IsControlColorMessage(UINT message) {
    return message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ||
           message == WM_CTLCOLORBTN || message == WM_CTLCOLORSTATIC;
}

// Hands a message about a control back to the control's object; true when it took it.
bool ReflectToControl(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    Wnd* object = control != nullptr ? Wnd::FromHandle(control) : nullptr;
    return object != nullptr && object->OnChildNotify(message, wParam, lParam, result);
}

// The control an owner-drawing message is about.
HWND OwnerDrawnControl(HWND parent, UINT message, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
    }
    if (message == WM_DELETEITEM) {
        return reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->hwndItem;
    }
    // MEASUREITEMSTRUCT carries a control id but no window handle, so the control is searched for
    // among the children.
    return GetDlgItem(parent,
                      static_cast<int>(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID));
}

}  // namespace

bool Wnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *result = 1;
            return true;
        }
        return false;
    }
    if (message == WM_NOTIFY) {
        LRESULT notifyResult = 0;
        if (OnNotify(wParam, lParam, &notifyResult)) {
            *result = notifyResult;
            return true;
        }
        return false;
    }
    if (IsControlColorMessage(message) &&
        ReflectToControl(reinterpret_cast<HWND>(lParam), message, wParam, lParam, result)) {
        return true;
    }
    const MessageMapEntry* entry = FindEntry(MapEntryKind::Message, message, 0, 0);
    // The order is the reverse of the colour messages above: the parent's own entry wins, and the
    // control is asked only when there is none.
    if (entry == nullptr &&
        (message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_DELETEITEM)) {
        return ReflectToControl(OwnerDrawnControl(hwnd_, message, lParam), message, wParam, lParam,
                                result);
    }
    if (entry == nullptr) {
        return false;
    }
    HandlerCall call;
    call.wParam = wParam;
    call.lParam = lParam;
    *result = entry->handler(*this, call);
    return true;
}

bool Wnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // wParam packs two values: 0x00010065 from an accelerator gives id 0x65 and code 1, which
    // becomes 0 below.
    const UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    if (control != nullptr) {
        LRESULT ignored = 0;
        if (ReflectToControl(control, WM_COMMAND, wParam, lParam, &ignored)) {
            return true;
        }
    } else {
        code = 0;  // a menu item (0) or an accelerator (1): both are the command
        // A command whose update handler disables it does not run.
        CmdUI state(id);
        state.DoUpdate(*this, false);
        // The enabled flag counts only once something has changed it. True for a disabled command
        // keeps it from going on to DefWindowProc.
        if (state.enableChanged && !state.enabled) {
            return true;
        }
    }
    CommandRequest request;
    request.id = id;
    request.code = code;
    return OnCmdMsg(request);
}

bool Wnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr) {
        return false;
    }
    if (ReflectToControl(header->hwndFrom, WM_NOTIFY, header->idFrom, lParam, result)) {
        return true;
    }
    CommandRequest request;
    request.kind = CommandRequest::Kind::Notify;
    request.id = static_cast<UINT>(header->idFrom);
    request.code = header->code;
    request.header = header;
    request.result = result;
    return OnCmdMsg(request);
}

bool Wnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const MessageMapEntry* entry = nullptr;
    HandlerCall call;
    call.wParam = wParam;
    call.lParam = lParam;
    call.id = GetDlgCtrlID();
    call.result = result;
    if (message == WM_COMMAND) {
        // The map is the control's own, so the notification code alone selects the entry: wParam
        // 0x03000065 looks up 0x0300.
        entry = FindEntry(MapEntryKind::ReflectedCommand, 0, HIWORD(wParam), 0);
    } else if (message == WM_NOTIFY) {
        call.header = reinterpret_cast<NMHDR*>(lParam);
        entry = FindEntry(MapEntryKind::ReflectedNotify, 0, call.header->code, 0);
    } else {
        entry = FindEntry(MapEntryKind::ReflectedMessage, message, 0, 0);
    }
    if (entry == nullptr) {
        return false;
    }
    const LRESULT value = entry->handler(*this, call);
    // Only here is the handler's return value the answer, such as the brush for a colour message.
    // A WM_NOTIFY handler has call.result to write to, and OnWndMsg answers a handled WM_COMMAND
    // with 1.
    if (message != WM_COMMAND && message != WM_NOTIFY) {
        *result = value;
    }
    return true;
}

}  // namespace platform
