// The framework's drop target: the drag's calls turned into the target's virtual handlers.
#include "platform/framework/ole_drop_target.h"

#include "platform/framework/data_object_counted.h"
#include "platform/framework/view.h"
#include "platform/framework/wnd.h"

namespace platform {

// The counted drop target that the registry holds; it outlives its owner when a drag
// still holds it, and then answers no drop.
class OleDropTarget::Bridge final : public data_object::Counted<IDropTarget> {
public:
    explicit Bridge(OleDropTarget* owner) : owner_(owner) {}

    // From here on drag calls answer DROPEFFECT_NONE and no longer touch the destroyed owner.
    void Orphan() { owner_ = nullptr; }
    void SetWindow(Wnd* window) { window_ = window; }

    HRESULT DragEnter(IDataObject* data, DWORD keyState, POINT point, DWORD* effect) override {
        // On entry this holds the effects the drag source allows. It is saved before the answer
        // overwrites it, because Drop passes it to OnDropEx as the drop list.
        allowed_ = *effect;
        if (data != nullptr) {
            // The caller's pointer is good only for this call; the extra reference lets data_ keep
            // the object for the later DragOver and Drop calls.
            data->AddRef();
        }
        data_.Attach(data, true);
        *effect = owner_ != nullptr
                      ? owner_->OnDragEnter(window_, &data_, keyState, ToClient(point))
                      : DROPEFFECT_NONE;
        return S_OK;
    }

    HRESULT DragOver(DWORD keyState, POINT point, DWORD* effect) override {
        *effect = DROPEFFECT_NONE;
        if (owner_ == nullptr) {
            return S_OK;
        }
        const POINT client = ToClient(point);
        // Scrolling is asked first: an answer with the DROPEFFECT_SCROLL bit is the result, and
        // OnDragOver is not called for this move.
        const DROPEFFECT scrolled = owner_->OnDragScroll(window_, keyState, client);
        *effect = (scrolled & DROPEFFECT_SCROLL) != 0
                      ? scrolled
                      : owner_->OnDragOver(window_, &data_, keyState, client);
        return S_OK;
    }

    HRESULT DragLeave() override {
        if (owner_ != nullptr) {
            owner_->OnDragLeave(window_);
        }
        // A drag ends in either DragLeave or Drop, so both let go of the data taken in DragEnter.
        data_.Release();
        return S_OK;
    }

    HRESULT Drop(IDataObject*, DWORD, POINT point, DWORD* effect) override {
        // The incoming effect must be read before it is cleared; it becomes the default effect
        // offered to both drop handlers.
        const DROPEFFECT dropDefault = *effect;
        *effect = DROPEFFECT_NONE;
        if (owner_ != nullptr) {
            const POINT client = ToClient(point);
            *effect = owner_->OnDropEx(window_, &data_, dropDefault, allowed_, client);
            // Minus one from OnDropEx means it did not handle the drop, so OnDrop is asked. Its
            // true turns into the default effect, its false into DROPEFFECT_NONE; any other
            // OnDropEx answer stands as it is.
            if (*effect == static_cast<DROPEFFECT>(-1)) {
                *effect = owner_->OnDrop(window_, &data_, dropDefault, client) ? dropDefault
                                                                               : DROPEFFECT_NONE;
            }
        }
        data_.Release();
        return S_OK;
    }

private:
    // Drag points arrive in screen coordinates, while the handlers take client ones. Without a
    // window the point passes through unchanged.
    POINT ToClient(POINT point) const {
        if (window_ != nullptr) {
            ScreenToClient(window_->GetSafeHwnd(), &point);
        }
        return point;
    }

    OleDropTarget* owner_;
    Wnd* window_ = nullptr;
    OleDataObject data_;  // the data of the drag in progress
    DROPEFFECT allowed_ = DROPEFFECT_NONE;
};

namespace {

// Null for a null window as well as for one that is not a View; the default handlers below then
// refuse the drag.
View* AsView(Wnd* window) {
    return dynamic_cast<View*>(window);
}

}  // namespace

OleDropTarget::OleDropTarget() : bridge_(new Bridge(this)) {}

OleDropTarget::~OleDropTarget() {
    // The order matters: revoking ends the registration, orphaning cuts off a drag that still
    // holds the bridge, and only then is this object's own reference dropped, after which bridge_
    // may be gone.
    Revoke();
    bridge_->Orphan();
    bridge_->Release();
}

bool OleDropTarget::Register(Wnd* window) {
    // One target serves one window at a time; a second Register fails until Revoke has run.
    if (registered_ != nullptr || window == nullptr) {
        return false;
    }
    bridge_->SetWindow(window);
    if (FAILED(RegisterDragDrop(window->GetSafeHwnd(), bridge_))) {
        return false;
    }
    // Set only on success, so after a failure Revoke does nothing and Register can be tried again.
    // Keeping the handle means Revoke does not need the Wnd.
    registered_ = window->GetSafeHwnd();
    return true;
}

void OleDropTarget::Revoke() {
    if (registered_ != nullptr) {
        RevokeDragDrop(registered_);
        registered_ = nullptr;
    }
}

DROPEFFECT OleDropTarget::OnDragEnter(Wnd* window, OleDataObject* data, DWORD keyState,
                                      POINT point) {
    View* view = AsView(window);
    return view != nullptr ? view->OnDragEnter(data, keyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT OleDropTarget::OnDragOver(Wnd* window, OleDataObject* data, DWORD keyState,
                                     POINT point) {
    View* view = AsView(window);
    return view != nullptr ? view->OnDragOver(data, keyState, point) : DROPEFFECT_NONE;
}

void OleDropTarget::OnDragLeave(Wnd* window) {
    if (View* view = AsView(window)) {
        view->OnDragLeave();
    }
}

bool OleDropTarget::OnDrop(Wnd* window, OleDataObject* data, DROPEFFECT effect, POINT point) {
    View* view = AsView(window);
    return view != nullptr && view->OnDrop(data, effect, point);
}

DROPEFFECT OleDropTarget::OnDropEx(Wnd* window, OleDataObject* data, DROPEFFECT dropDefault,
                                   DROPEFFECT dropList, POINT point) {
    View* view = AsView(window);
    // For a window that is not a view, this sends Drop on to OnDrop, which a derived class may
    // override on its own.
    return view != nullptr ? view->OnDropEx(data, dropDefault, dropList, point)
                           : static_cast<DROPEFFECT>(-1);
}

DROPEFFECT OleDropTarget::OnDragScroll(Wnd* window, DWORD keyState, POINT point) {
    View* view = AsView(window);
    // DROPEFFECT_NONE lacks the scroll bit, so DragOver goes on to OnDragOver.
    return view != nullptr ? view->OnDragScroll(keyState, point) : DROPEFFECT_NONE;
}

}  // namespace platform
