// Dialogs: creation from a template, the modal loop, OK and Cancel.
#include "platform/framework/dialog.h"

#include <vector>

#include "platform/errors.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/win_app.h"
#include "platform/framework/window_centring.h"
#include "platform/text.h"
#include "platform/window/window_paint.h"

namespace platform {
namespace {

constexpr int kDefaultPointSize = 8;

// Enables the owner again however the modal dialog ends.
class OwnerDisabled {
public:
    explicit OwnerDisabled(HWND owner)
        : owner_(owner != nullptr && IsWindowEnabled(owner) ? owner : nullptr) {
        if (owner_ != nullptr) {
            EnableWindow(owner_, FALSE);
        }
    }
    ~OwnerDisabled() { Restore(); }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;
    void Restore() {
        if (owner_ != nullptr) {
            EnableWindow(owner_, TRUE);
            owner_ = nullptr;
        }
    }

private:
    HWND owner_;
};

// The boxes that show a sunken edge in a dialog where their template asks for a border
// (the dialogs' three-dimensional look).
DWORD SunkenExStyle(const DialogItemTemplate& item) {
    constexpr std::u16string_view kSunkenClasses[] = {u"Edit", u"ListBox", u"SysListView32",
                                                      u"SysTreeView32"};
    if ((item.style & WS_BORDER) == 0 || item.className == nullptr ||
        IS_INTRESOURCE(item.className)) {
        return 0;
    }
    for (std::u16string_view name : kSunkenClasses) {
        if (CompareNoCase(name, item.className) == 0) {
            return WS_EX_CLIENTEDGE;
        }
    }
    return 0;
}

HWND FirstTabStop(HWND dialog) {
    for (HWND child : ChildWindows(dialog)) {
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        if ((style & WS_TABSTOP) != 0 && (style & WS_DISABLED) == 0 && (style & WS_VISIBLE) != 0) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

const MessageMap* Dialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&Dialog::OnInitDialogMessage>(WM_INITDIALOG),
        MapMessage<&Dialog::OnCloseMessage>(WM_CLOSE),
        MapMessage<&Dialog::OnGetDefId>(DM_GETDEFID),
        MapMessage<&Dialog::OnSetDefId>(DM_SETDEFID),
        MapMessage<&Dialog::OnEraseBackground>(WM_ERASEBKGND),
        MapMessage<&Dialog::OnActivate>(WM_ACTIVATE),
        MapCommand<&Dialog::OnOkCommand>(IDOK),
        MapCommand<&Dialog::OnCancelCommand>(IDCANCEL),
    };
    static const MessageMap map = MessageMap::Of<Wnd>(entries);
    return &map;
}

Dialog::Dialog(UINT templateId, Wnd* parent) : parentWnd_(parent), templateId_(templateId) {}

Dialog::~Dialog() {
    if (hwnd_ != nullptr) {
        ::platform::DestroyWindow(hwnd_);
    }
}

const DialogTemplate* Dialog::LoadTemplate() {
    return FindDialogTemplate(nullptr, templateId_);
}

HWND Dialog::FindOwner() const {
    HWND owner = ownerWindow_;
    if (owner == nullptr && parentWnd_ != nullptr) {
        owner = parentWnd_->GetSafeHwnd();
    }
    if (owner == nullptr) {
        Wnd* main = AfxGetMainWnd();
        owner = main != nullptr ? main->GetSafeHwnd() : nullptr;
    }
    if (owner == nullptr || GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) {
        return nullptr;
    }
    return GetAncestor(owner, GA_ROOT);
}

bool Dialog::Create(UINT templateId, Wnd* parent) {
    templateId_ = templateId;
    parentWnd_ = parent;
    const DialogTemplate* dialogTemplate = LoadTemplate();
    if (dialogTemplate == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return false;
    }
    return CreateIndirect(*dialogTemplate, parent);
}

bool Dialog::CreateIndirect(const DialogTemplate& dialogTemplate, Wnd* parent) {
    parentWnd_ = parent;
    modal_ = false;
    return CreateFromTemplate(dialogTemplate,
                              parent != nullptr ? parent->GetSafeHwnd() : ownerWindow_);
}

bool Dialog::CreateFromTemplate(const DialogTemplate& dialogTemplate, HWND owner) {
    const std::u16string face =
        dialogTemplate.fontFace != nullptr ? dialogTemplate.fontFace : u"MS Shell Dlg";
    base_ = MeasureDialogFont(
        face, dialogTemplate.pointSize != 0 ? dialogTemplate.pointSize : kDefaultPointSize);
    const RECT frame = DialogUnitsToPixels(
        RECT{dialogTemplate.x, dialogTemplate.y, dialogTemplate.x + dialogTemplate.cx,
             dialogTemplate.y + dialogTemplate.cy},
        base_);
    DWORD style = dialogTemplate.style & ~WS_VISIBLE;
    if ((style & WS_CHILD) == 0) {
        style |= WS_POPUP;
    }
    // A child dialog (a property page, say) sits in a framework window.
    Wnd* parent = (style & WS_CHILD) != 0 ? FromHandle(owner) : nullptr;
    if ((style & WS_CHILD) != 0 && parent == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    const bool created = CreateEx(dialogTemplate.exStyle, nullptr,
                                  dialogTemplate.caption != nullptr ? dialogTemplate.caption : u"",
                                  style, frame, parent, 0);
    if (!created) {
        return false;
    }
    if ((style & WS_CHILD) == 0 && owner != nullptr) {
        SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    }
    // The template's size is the client area's.
    RECT window{};
    RECT client{};
    GetWindowRect(hwnd_, &window);
    GetClientRect(hwnd_, &client);
    SetWindowPos(hwnd_, nullptr, 0, 0,
                 (frame.right - frame.left) + (window.right - window.left) - client.right,
                 (frame.bottom - frame.top) + (window.bottom - window.top) - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (std::size_t index = 0; index < dialogTemplate.itemCount; ++index) {
        const DialogItemTemplate& item = dialogTemplate.items[index];
        const RECT place =
            DialogUnitsToPixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, base_);
        const DWORD sunken = SunkenExStyle(item);
        const DWORD itemStyle = (sunken != 0 ? item.style & ~WS_BORDER : item.style) | WS_CHILD;
        HWND control = CreateWindowExW(
            item.exStyle | sunken, item.className, item.text != nullptr ? item.text : u"",
            itemStyle, place.left, place.top, place.right - place.left, place.bottom - place.top,
            hwnd_, reinterpret_cast<HMENU>(UINT_PTR{item.id}), nullptr, nullptr);
        if (control == nullptr) {
            const DWORD error = GetLastError();
            DestroyWindow();
            SetLastError(error);
            return false;
        }
        // The template's order is the z-order and so the tab order.
        SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if ((SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0 &&
            defId_ == IDOK) {
            defId_ = item.id;
        }
    }
    HWND first = FirstTabStop(hwnd_);
    RECT beforeInit{};
    GetWindowRect(hwnd_, &beforeInit);
    if (SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) != 0 && first != nullptr) {
        GotoDlgCtrl(first);
    }
    // The item that the dialog gave the keyboard as it started is where the keyboard goes
    // back to when another window took it before the first activation (the owner, which a
    // window manager activates as a question before the dialog closes).
    if (hwnd_ != nullptr) {
        const HWND focus = ::platform::GetFocus();
        if (focus != nullptr && ::platform::IsChild(hwnd_, focus)) {
            lastFocus_ = focus;
        }
    }
    if (hwnd_ != nullptr && (style & WS_CHILD) == 0) {
        PlaceAfterInit(beforeInit);
    }
    if ((dialogTemplate.style & WS_VISIBLE) != 0 && hwnd_ != nullptr) {
        ShowWindow(hwnd_, SW_SHOWNORMAL);
    }
    return hwnd_ != nullptr;
}

void Dialog::PlaceAfterInit(const RECT& beforeInit) {
    // A dialog that placed itself while it was set up stays there, and so does one shown
    // beside a window the user still works in (a modeless one); a question that holds up
    // its owner (modal) appears over it.
    RECT now{};
    GetWindowRect(hwnd_, &now);
    const bool moved = now.left != beforeInit.left || now.top != beforeInit.top;
    const HWND owner = GetWindow(hwnd_, GW_OWNER);
    if (!moved && !IsWindowVisible(hwnd_) && (owner == nullptr || !IsWindowEnabled(owner))) {
        CenterWindow(hwnd_);
    }
}

LONG_PTR Dialog::DoModal() {
    const DialogTemplate* dialogTemplate = LoadTemplate();
    if (dialogTemplate == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    modal_ = true;
    ended_ = false;
    result_ = -1;
    const HWND owner = FindOwner();
    OwnerDisabled disabled(owner);
    if (!CreateFromTemplate(*dialogTemplate, owner)) {
        return -1;
    }
    if (!ended_) {
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        // The dialog takes the keyboard, from whichever window of the process had it: the
        // question is what the user answers next.
        SetForegroundWindow(hwnd_);
        AnswerFromResponder();
    }
    if (!ended_) {
        RunModalLoop();
    }
    // The owner comes back before the dialog goes, so that it takes the activation.
    disabled.Restore();
    if (hwnd_ != nullptr) {
        ShowWindow(hwnd_, SW_HIDE);
        DestroyWindow();
    }
    modal_ = false;
    return result_;
}

void Dialog::AnswerFromResponder() {
    ModalPrompt prompt;
    prompt.kind = ModalPrompt::Kind::Dialog;
    prompt.window = hwnd_;
    prompt.caption = GetWindowText();
    prompt.templateId = templateId_;
    for (; !ended_ && hwnd_ != nullptr; ++prompt.attempt) {
        const std::optional<int> answer = AskModalResponder(prompt);
        if (!answer) {
            return;
        }
        const auto id = static_cast<UINT>(*answer);
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(id)));
    }
}

void Dialog::RunModalLoop() {
    WinThread* thread = AfxGetThread();
    if (thread != nullptr) {
        ++thread->modalDepth;
    }
    bool idle = true;
    LONG idleCount = 0;
    MSG message{};
    std::vector<MSG> kept;
    while (!ended_ && hwnd_ != nullptr) {
        while (idle && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++) == 0) {
                idle = false;
            }
        }
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // The quit belongs to the loop outside: end here and hand it on.
            PostQuitMessage(static_cast<int>(message.wParam));
            result_ = -1;
            break;
        }
        if (got < 0) {
            break;
        }
        const bool taken = AfxPreTranslateMessage(&message, MSGF_DIALOGBOX);
        // A thread timer with a procedure is the procedure's, whichever loop runs it.
        const bool threadTimer = message.message == WM_TIMER && message.lParam != 0;
        if (!taken && message.hwnd == nullptr && !threadTimer) {
            kept.push_back(message);  // a thread message nobody here takes
        } else if (!taken) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (message.message != WM_PAINT && message.message != WM_KICKIDLE) {
            idle = true;
            idleCount = 0;
        }
    }
    if (thread != nullptr) {
        --thread->modalDepth;
    }
    // The loop outside gets them, in their order.
    for (const MSG& message : kept) {
        PostThreadMessageW(GetCurrentThreadId(), message.message, message.wParam, message.lParam);
    }
}

void Dialog::EndDialog(int result) {
    result_ = result;
    ended_ = true;
    if (!modal_ && hwnd_ != nullptr) {
        ShowWindow(hwnd_, SW_HIDE);
    }
    PostMessage(WM_NULL);  // wakes the modal loop
}

LRESULT Dialog::OnInitDialogMessage(WPARAM, LPARAM) {
    return OnInitDialog() ? TRUE : FALSE;
}

bool Dialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void Dialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void Dialog::OnCancel() {
    EndDialog(IDCANCEL);
}

LRESULT Dialog::OnCloseMessage(WPARAM, LPARAM) {
    HWND cancel = GetDlgItem(IDCANCEL);
    if (cancel == nullptr || IsWindowEnabled(cancel)) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
    }
    return 0;
}

LRESULT Dialog::OnEraseBackground(WPARAM dc, LPARAM) {
    const auto brush =
        reinterpret_cast<HBRUSH>(SendMessage(WM_CTLCOLORDLG, dc, reinterpret_cast<LPARAM>(hwnd_)));
    return FillBackground(hwnd_, reinterpret_cast<HDC>(dc), brush);
}

LRESULT Dialog::OnActivate(WPARAM state, LPARAM) {
    const HWND focus = ::platform::GetFocus();
    const bool focusInside = focus != nullptr && ::platform::IsChild(hwnd_, focus);
    if (LOWORD(state) == WA_INACTIVE) {
        if (focusInside) {
            lastFocus_ = focus;
        }
        return 0;
    }
    // Another window may have taken the keyboard while the dialog was active (a window the
    // window manager activated in between), or before its first activation: it goes back to
    // the item that had it last, or to the one the dialog chose as it started, else to the
    // first tab stop.
    if (focusInside) {
        return 0;
    }
    if (::platform::IsWindow(lastFocus_) && ::platform::IsChild(hwnd_, lastFocus_)) {
        ::platform::SetFocus(lastFocus_);
    } else if (const HWND first = FirstTabStop(hwnd_)) {
        GotoDlgCtrl(first);
    }
    return 0;
}

LRESULT Dialog::OnGetDefId(WPARAM, LPARAM) {
    return MAKELPARAM(static_cast<WORD>(defId_), DC_HASDEFID);
}

LRESULT Dialog::OnSetDefId(WPARAM id, LPARAM) {
    SetDefID(static_cast<UINT>(id));
    return TRUE;
}

void Dialog::SetDefID(UINT id) {
    // Only push buttons change their look; another item may still be the default id.
    const auto setLook = [this](UINT item, DWORD look) {
        const HWND button = GetDlgItem(item);
        if (button != nullptr && (SendMessageW(button, WM_GETDLGCODE, 0, 0) &
                                  (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
            SendMessageW(button, BM_SETSTYLE, look, TRUE);
        }
    };
    if (hwnd_ != nullptr && id != defId_) {
        setLook(defId_, BS_PUSHBUTTON);
        setLook(id, BS_DEFPUSHBUTTON);
    }
    defId_ = id;
}

bool Dialog::UpdateData(bool saveAndValidate) {
    DataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return !exchange.failed;
}

void Dialog::DoDataExchange(DataExchange*) {}

void Dialog::GotoDlgCtrl(HWND control) {
    SetFocus(control);
    if ((SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

bool Dialog::PreTranslateMessage(MSG* message) {
    if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST) {
        return false;
    }
    return IsDialogMessageW(hwnd_, message) != FALSE;
}

bool Dialog::OnCmdMsg(CommandRequest& request) {
    if (DispatchCommand(request)) {
        return true;
    }
    // The owner, when it is a framework window that is no frame (a frame routes itself).
    Wnd* owner = FromHandle(::platform::GetParent(hwnd_));
    if (owner != nullptr && owner != this && !owner->IsFrameWnd() && owner->OnCmdMsg(request)) {
        return true;
    }
    WinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(request);
}

}  // namespace platform
