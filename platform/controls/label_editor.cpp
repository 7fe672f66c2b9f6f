// The in-place label edit: an edit control whose Enter, Escape and loss of focus end it.
#include "platform/controls/label_editor.h"

#include "platform/controls/common_controls.h"
#include "platform/controls/control_window.h"
#include "platform/controls/edit.h"
#include "platform/framework/wnd.h"

namespace platform::controls {

// Runs a short-lived edit window on top of its owner and reports the outcome through a callback.
// Begin makes the window and puts EditProcedure in front of the normal edit procedure; keys or a
// focus loss then lead to End, while Abandon drops the edit silently. Both clear edit_ before
// destroying the window, and that is how EditProcedure knows to ignore late messages.
LabelEditor::~LabelEditor() {
    Abandon();
}

HWND LabelEditor::Begin(HWND owner, const RECT& rect, const std::u16string& text, Finish finish) {
    Abandon();
    HWND edit = CreateWindowExW(
        0, WC_EDIT, text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect.left,
        rect.top, rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, nullptr, nullptr);
    if (edit == nullptr) {
        return nullptr;
    }
    edit_ = edit;
    finish_ = std::move(finish);
    SendMessageW(edit, WM_SETFONT, static_cast<WPARAM>(SendMessageW(owner, WM_GETFONT, 0, 0)),
                 FALSE);
    SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditor::EditProcedure));
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    return edit;
}

void LabelEditor::End(bool keep) {
    HWND edit = edit_;
    if (edit == nullptr) {
        return;
    }
    // Destroying a focused edit sends WM_KILLFOCUS, which would call End again if edit_ were still
    // set. Moving the callback to a local also lets it call Begin without being overwritten.
    edit_ = nullptr;
    Finish finish = std::move(finish_);
    finish_ = nullptr;
    std::optional<std::u16string> text;
    if (keep) {
        text = WindowText(edit);
    }
    if (finish) {
        finish(text);
    }
    DestroyWindow(edit);
}

void LabelEditor::Abandon() {
    HWND edit = edit_;
    edit_ = nullptr;
    finish_ = nullptr;
    if (edit != nullptr && IsWindow(edit)) {
        DestroyWindow(edit);
    }
}

LRESULT LabelEditor::EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* editor = reinterpret_cast<LabelEditor*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const bool current = editor != nullptr && editor->edit_ == window;
    switch (message) {
        case WM_GETDLGCODE:
            // Asks a dialog to leave Enter and Escape to the edit.
            return DLGC_WANTALLKEYS | controls::EditProcedure(window, message, wParam, lParam);
        case WM_KEYDOWN:
            if (current && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
                editor->End(wParam == VK_RETURN);
                return 0;
            }
            break;
        case WM_CHAR:
            // The key press was dealt with in WM_KEYDOWN; its character must not reach the edit as
            // well.
            if (wParam == u'\r' || wParam == 0x1B || wParam == u'\t') {
                return 0;
            }
            break;
        case WM_KILLFOCUS: {
            // The edit's own handling goes first because End destroys this window.
            const LRESULT result = controls::EditProcedure(window, message, wParam, lParam);
            if (current) {
                editor->End(true);
            }
            return result;
        }
        default:
            break;
    }
    return controls::EditProcedure(window, message, wParam, lParam);
}

}  // namespace platform::controls
