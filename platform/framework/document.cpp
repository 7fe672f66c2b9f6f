// Documents: views, title, closing.
#include "platform/framework/document.h"

#include <algorithm>

#include "platform/framework/doc_template.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"

namespace platform {

// Keeps a document's list of views, each linked back to it, and closes the document when the last
// one goes. Closing destroys the frames, whose views leave through RemoveView; closing_ stops that
// from starting a second close, and autoDelete decides whether the object then deletes itself.
const MessageMap* Document::ThisMessageMap() {
    static const MessageMap map{&CmdTarget::ThisMessageMap, nullptr, 0};
    return &map;
}

Document::~Document() {
    // Unlinks directly, since RemoveView would change the list under this loop and call
    // OnChangedViewList.
    for (View* view : views_) {
        view->SetDocument(nullptr);
    }
    if (docTemplate_ != nullptr) {
        docTemplate_->RemoveDocument(this);
    }
}

void Document::SetTitle(const std::u16string& title) {
    title_ = title;
    for (View* view : views_) {
        if (FrameWnd* frame = view->GetParentFrame()) {
            frame->OnUpdateFrameTitle();
        }
    }
}

void Document::AddView(View* view) {
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) {
        views_.push_back(view);
        view->SetDocument(this);
    }
}

void Document::RemoveView(View* view) {
    auto found = std::find(views_.begin(), views_.end(), view);
    if (found == views_.end()) {
        return;
    }
    views_.erase(found);
    view->SetDocument(nullptr);
    // Must stay last: when the final view went, this may delete the document.
    OnChangedViewList();
}

void Document::UpdateAllViews(View* sender, LPARAM hint, CmdTarget* hintObject) {
    // OnUpdate may add or remove views, which would invalidate a walk over views_ itself; a view
    // added meanwhile is not called.
    const std::vector<View*> views = views_;
    for (View* view : views) {
        if (view != sender) {
            view->OnUpdate(sender, hint, hintObject);
        }
    }
}

bool Document::OnNewDocument() {
    pathName_.clear();
    modified_ = false;
    return true;
}

bool Document::OnOpenDocument(const std::u16string& path) {
    pathName_ = path;
    modified_ = false;
    return true;
}

void Document::OnCloseDocument() {
    if (closing_) {
        return;
    }
    closing_ = true;
    // Each frame goes with its views; the list shrinks as the views go.
    while (!views_.empty()) {
        View* view = views_.front();
        FrameWnd* frame = view->GetParentFrame();
        if (frame != nullptr) {
            frame->DestroyWindow();
        }
        // A view without a frame, or one that stayed listed, is removed here, so each pass
        // shortens the list and the loop ends.
        if (!views_.empty() && views_.front() == view) {
            RemoveView(view);
        }
    }
    // A document that is kept can be closed again later.
    closing_ = false;
    if (autoDelete) {
        delete this;
    }
}

bool Document::CanCloseFrame(FrameWnd* frame) {
    // With views in frames A and B, closing A meets B's view and returns true without asking
    // SaveModified.
    for (View* view : views_) {
        if (view->GetParentFrame() != frame) {
            return true;  // another frame still shows the document
        }
    }
    return SaveModified();
}

bool Document::SaveModified() {
    return true;
}

void Document::OnChangedViewList() {
    if (views_.empty() && autoDelete && !closing_) {
        OnCloseDocument();
    }
}

bool Document::OnCmdMsg(CommandRequest& request) {
    if (DispatchCommand(request)) {
        return true;
    }
    return docTemplate_ != nullptr && docTemplate_->OnCmdMsg(request);
}

}  // namespace platform
