// Frames: creation with a view, the active view, routing, the caption and closing.
#include "platform/framework/frame_wnd.h"

#include <algorithm>

#include "platform/framework/accelerators.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/control_bar.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_bars.h"
#include "platform/framework/view.h"
#include "platform/framework/win_app.h"

namespace platform {

// Handles a frame's messages around two pointers that may each be null and that the frame does not
// delete: the active view and the frame bars. Creation runs from LoadFrame through WM_CREATE to
// CreateView, and InitialUpdateFrame then picks the active view, which focus, caption, closing and
// command routing all depend on. Size changes and changes of bars end in RecalcLayout, the one
// place that positions bars and view.
const MessageMap* FrameWnd::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&FrameWnd::OnCreate>(WM_CREATE),
        MapMessage<&FrameWnd::OnClose>(WM_CLOSE),
        MapMessage<&FrameWnd::OnSize>(WM_SIZE),
        MapMessage<&FrameWnd::OnSetFocus>(WM_SETFOCUS),
        MapMessage<&FrameWnd::OnPaint>(WM_PAINT),
        MapMessage<&FrameWnd::OnIdleUpdateCmdUI>(WM_IDLEUPDATECMDUI),
        MapUpdateCommandRange<&FrameWnd::OnUpdateKeyIndicator>(ID_INDICATOR_CAPS, ID_INDICATOR_NUM),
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
    // Answering -1 to WM_CREATE makes the creation of the window fail, so a frame whose view
    // cannot be made does not come up. A missing context or view class is no failure: the frame
    // then starts without a view.
    if (context != nullptr && context->newViewClass != nullptr && CreateView(context) == nullptr) {
        return -1;
    }
    return 0;
}

View* FrameWnd::CreateView(CreateContext* context, UINT id) {
    CmdTarget* object = context->newViewClass->createObject();
    auto* view = dynamic_cast<View*>(object);
    if (view == nullptr) {
        // An object that is not a View never gets a window here, so nothing else would delete it.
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
    // Switched before either view is told, so a view that asks the frame during OnActivateView
    // already sees the new one. The old view hears of it first, then the new one; either may be
    // null.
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
        // The cast gives null when the pane is missing or is not a View, and the frame then stays
        // without an active view.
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
    // These three commands show the window without activating it; setting the focus would activate
    // it after all.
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
    RECT client{};
    GetClientRect(hwnd_, &client);
    // What is still free: each bar below cuts its strip off this rectangle, so an earlier child
    // gets the outer place.
    RECT rest = frameBars_ != nullptr ? frameBars_->RecalcLayout(client) : client;
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const auto id = static_cast<UINT>(GetWindowLongPtrW(child, GWLP_ID));
        ControlBar* bar = ControlBarFromHandle(child);
        // Hidden bars are skipped and so take up no room; other children, the view among them, are
        // not bars.
        if (bar == nullptr || id < AFX_IDW_CONTROLBAR_FIRST || id > AFX_IDW_CONTROLBAR_LAST ||
            (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) == 0) {
            continue;
        }
        const DWORD edge = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        // A bar with no edge bit set counts as horizontal and lands in the last branch, at the
        // top.
        const bool horizontal = (edge & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0;
        const SIZE size = bar->CalcFixedLayout(true, horizontal);
        RECT place = rest;
        if ((edge & CBRS_ALIGN_BOTTOM) != 0) {
            // With rest from 0 to 600 and a bar 24 high, rest.bottom becomes 576 and the bar gets
            // 576 to 600. With only 10 left, the maximum stops at rest.top: the bar gets those 10
            // and rest is empty, not inverted. The other edges work the same way.
            place.top = rest.bottom = std::max(rest.top, rest.bottom - size.cy);
        } else if ((edge & CBRS_ALIGN_LEFT) != 0) {
            place.right = rest.left = std::min(rest.right, rest.left + size.cx);
        } else if ((edge & CBRS_ALIGN_RIGHT) != 0) {
            place.left = rest.right = std::max(rest.left, rest.right - size.cx);
        } else {
            place.bottom = rest.top = std::min(rest.bottom, rest.top + size.cy);
        }
        MoveWindow(child, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   TRUE);
    }
    // Comes after the loop, when rest has lost the strips of all the bars.
    if (HWND pane = GetDlgItem(AFX_IDW_PANE_FIRST)) {
        MoveWindow(pane, rest.left, rest.top, rest.right - rest.left, rest.bottom - rest.top, TRUE);
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FrameWnd::SetFrameBars(FrameBars* bars) {
    frameBars_ = bars;
    // Before the window exists there is nothing to lay out; the bars are only stored, and a later
    // WM_SIZE places them.
    if (hwnd_ != nullptr) {
        RecalcLayout();
    }
}

void FrameWnd::ShowControlBar(ControlBar* bar, bool show, bool delay) {
    if (bar == nullptr) {
        return;
    }
    // SW_SHOWNA shows the bar without taking the activation from the window that has it.
    ShowWindow(bar->GetBarWindow(), show ? SW_SHOWNA : SW_HIDE);
    if (!delay) {
        RecalcLayout();
    }
}

LRESULT FrameWnd::OnPaint(WPARAM wParam, LPARAM lParam) {
    if (frameBars_ == nullptr) {
        return DefWindowProc(WM_PAINT, wParam, lParam);
    }
    PAINTSTRUCT paint{};
    // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
    HDC dc = BeginPaint(hwnd_, &paint);
    frameBars_->Paint(dc);
    EndPaint(hwnd_, &paint);
    return 0;
}

LRESULT FrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    if (frameBars_ != nullptr) {
        frameBars_->UpdateCommandUI();
    }
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        ControlBar* bar = ControlBarFromHandle(child);
        if (bar != nullptr && (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0) {
            bar->OnUpdateCmdUI(this, wParam != 0);
        }
    }
    return 0;
}

void FrameWnd::OnUpdateKeyIndicator(CmdUI* ui) {
    // The message map sends just the two adjacent indicator ids here, so whatever is not Caps Lock
    // is Num Lock.
    const int key = ui->id == ID_INDICATOR_CAPS ? VK_CAPITAL : VK_NUMLOCK;
    // The low bit of GetKeyState is the toggle state; the high bit would tell whether the key is
    // held down.
    ui->Enable((GetKeyState(key) & 1) != 0);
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
        // Returning without destroying anything keeps the frame open when the document refuses.
        return 0;
    }
    bool lastFrame = document != nullptr;
    if (document != nullptr) {
        for (View* view : document->GetViews()) {
            // One view in another frame is enough to keep the document open. With two frames on a
            // document, closing the first only destroys that frame; closing the second then closes
            // the document.
            if (view->GetParentFrame() != this) {
                lastFrame = false;
            }
        }
    }
    if (lastFrame) {
        document->OnCloseDocument();
    } else {
        // Also the way out for a frame without an active document. The end of the window deletes
        // this object through PostNcDestroy, so no member may be used after either branch.
        DestroyWindow();
    }
    return 0;
}

bool FrameWnd::PreTranslateMessage(MSG* message) {
    // Asked before the key test below, because the bars want mouse messages too.
    if (frameBars_ != nullptr && frameBars_->PreTranslateMessage(message)) {
        return true;
    }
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
    // A frame must therefore be allocated with new, and its creator must not delete it once the
    // window has ended.
    delete this;
}

}  // namespace platform
