// Frames: creation with a view, the active view, routing, the caption and closing.
#include "platform/framework/frame_wnd.h"

#include "platform/framework/accelerators.h"
#include "platform/framework/document.h"
#include "platform/framework/view.h"
#include "platform/framework/win_app.h"

namespace platform {

const MessageMap* FrameWnd::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&FrameWnd::OnCreate>(WM_CREATE),
        MapMessage<&FrameWnd::OnClose>(WM_CLOSE),
        MapMessage<&FrameWnd::OnSize>(WM_SIZE),
        MapMessage<&FrameWnd::OnSetFocus>(WM_SETFOCUS),
    };
    static const MessageMap map = MessageMap::Of<Wnd>(entries);
    return &map;
}

bool FrameWnd::LoadFrame(UINT resourceId, DWORD style, Wnd* parent, CreateContext* context) {
    resourceId_ = resourceId;
    const RECT rect{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
    return CreateEx(0, nullptr, u"", style, rect, parent, 0, context);
}

LRESULT FrameWnd::OnCreate(WPARAM, LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* context = static_cast<CreateContext*>(create->lpCreateParams);
    if (context != nullptr && context->newViewClass != nullptr && CreateView(context) == nullptr) {
        return -1;
    }
    return 0;
}

View* FrameWnd::CreateView(CreateContext* context, UINT id) {
    CmdTarget* object = context->newViewClass->createObject();
    auto* view = dynamic_cast<View*>(object);
    if (view == nullptr) {
        delete object;
        return nullptr;
    }
    RECT client{};
    GetClientRect(hwnd_, &client);
    if (!view->CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, client, this, id, context)) {
        return nullptr;  // the view has deleted itself
    }
    return view;
}

void FrameWnd::SetActiveView(View* view) {
    View* previous = activeView_;
    if (previous == view) {
        return;
    }
    activeView_ = view;
    if (previous != nullptr) {
        previous->OnActivateView(false, view, previous);
    }
    if (view != nullptr) {
        view->OnActivateView(true, view, previous);
    }
}

Document* FrameWnd::GetActiveDocument() const {
    return activeView_ != nullptr ? activeView_->GetDocument() : nullptr;
}

void FrameWnd::InitialUpdateFrame(Document* document, bool makeVisible) {
    if (activeView_ == nullptr) {
        if (auto* view = dynamic_cast<View*>(FromHandle(GetDlgItem(AFX_IDW_PANE_FIRST)))) {
            SetActiveView(view);
        }
    }
    if (document != nullptr) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, true);
    }
    OnUpdateFrameTitle();
    if (makeVisible) {
        WinApp* app = AfxGetApp();
        ActivateFrame(app != nullptr ? app->showCommand : SW_SHOWNORMAL);
    }
}

void FrameWnd::ActivateFrame(int showCommand) {
    ShowWindow(hwnd_, showCommand);
    if (activeView_ != nullptr && showCommand != SW_SHOWMINNOACTIVE && showCommand != SW_SHOWNA &&
        showCommand != SW_SHOWNOACTIVATE) {
        SetFocus(activeView_->GetSafeHwnd());
    }
}

void FrameWnd::OnUpdateFrameTitle() {
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
    Document* document = GetActiveDocument();
    if ((style & FWS_ADDTOTITLE) == 0 || document == nullptr) {
        return;
    }
    std::u16string caption = document->GetTitle();
    WinApp* app = AfxGetApp();
    if (app != nullptr && !app->appName.empty()) {
        caption += u" - " + app->appName;
    }
    SetWindowText(caption);
}

void FrameWnd::RecalcLayout() {
    HWND pane = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (pane != nullptr) {
        RECT client{};
        GetClientRect(hwnd_, &client);
        MoveWindow(pane, 0, 0, client.right, client.bottom, TRUE);
    }
}

LRESULT FrameWnd::OnSize(WPARAM, LPARAM) {
    RecalcLayout();
    return 0;
}

LRESULT FrameWnd::OnSetFocus(WPARAM, LPARAM) {
    if (activeView_ != nullptr) {
        SetFocus(activeView_->GetSafeHwnd());
    }
    return 0;
}

LRESULT FrameWnd::OnClose(WPARAM, LPARAM) {
    Document* document = GetActiveDocument();
    if (document != nullptr && !document->CanCloseFrame(this)) {
        return 0;
    }
    bool lastFrame = document != nullptr;
    if (document != nullptr) {
        for (View* view : document->GetViews()) {
            if (view->GetParentFrame() != this) {
                lastFrame = false;
            }
        }
    }
    if (lastFrame) {
        document->OnCloseDocument();
    } else {
        DestroyWindow();
    }
    return 0;
}

bool FrameWnd::PreTranslateMessage(MSG* message) {
    if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST) {
        return false;
    }
    return TranslateAcceleratorW(hwnd_, FindAcceleratorTable(nullptr, resourceId_), message) !=
           FALSE;
}

bool FrameWnd::OnCmdMsg(CommandRequest& request) {
    if (activeView_ != nullptr && activeView_->OnCmdMsg(request)) {
        return true;
    }
    if (DispatchCommand(request)) {
        return true;
    }
    WinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(request);
}

void FrameWnd::PostNcDestroy() {
    delete this;
}

}  // namespace platform
