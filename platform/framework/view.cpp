// Views: joining the document, the initial update and routing to the document.
#include "platform/framework/view.h"

#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"

namespace platform {

// Ties a view's life to its window. Creation joins the document passed in the creation parameters,
// destruction gives up the frame's active-view slot and leaves the document, and the object is
// deleted last. Commands try the view's own map and then the document.
const MessageMap* View::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&View::OnCreate>(WM_CREATE),
        MapMessage<&View::OnDestroy>(WM_DESTROY),
        MapMessage<&View::OnInitialUpdateMessage>(WM_INITIALUPDATE),
    };
    static const MessageMap map = MessageMap::Of<Wnd>(entries);
    return &map;
}

LRESULT View::OnCreate(WPARAM, LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    const auto* context = static_cast<const CreateContext*>(create->lpCreateParams);
    // A view created without a context or document stays unattached, which is why later uses of
    // `document_` test for null.
    if (context != nullptr && context->currentDoc != nullptr) {
        context->currentDoc->AddView(this);
    }
    return 0;
}

LRESULT View::OnDestroy(WPARAM, LPARAM) {
    // The frame must let go of the view here, or it would keep a pointer to an object about to be
    // deleted.
    if (FrameWnd* frame = GetParentFrame(); frame != nullptr && frame->GetActiveView() == this) {
        frame->SetActiveView(nullptr);
    }
    if (document_ != nullptr) {
        document_->RemoveView(this);
    }
    return Default();
}

LRESULT View::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

void View::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void View::OnUpdate(View*, LPARAM, CmdTarget*) {
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void View::OnActivateView(bool, View*, View*) {}

bool View::OnCmdMsg(CommandRequest& request) {
    if (DispatchCommand(request)) {
        return true;
    }
    return document_ != nullptr && document_->OnCmdMsg(request);
}

void View::PostNcDestroy() {
    // Requires a view made with new; nothing may touch it after this call.
    delete this;
}

}  // namespace platform
