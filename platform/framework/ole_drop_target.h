// OleDropTarget: the framework's drop target. Registered on a window (Register), it turns
// the drag's calls into the virtual handlers below, with the window's object, the dragged
// data and points in the window's client coordinates. A class overrides the handlers it
// needs; by default they hand the drag to the window when it is a View (view.h), and a
// window that is no view takes no drop.
//
// Drag over first asks OnDragScroll; when that answers with DROPEFFECT_SCROLL (the target
// scrolled), its answer stands, otherwise OnDragOver answers. A drop first asks OnDropEx;
// when that answers (DROPEFFECT)-1, as it does by default, OnDrop is called with the
// effect last answered, and the drop takes that effect when OnDrop returns true.
//
// The target's handlers run on the thread that registered it. The object must outlive
// its registration; its destructor revokes it.
#pragma once

#include "platform/framework/data_object_wrapper.h"
#include "platform/framework/drag_drop.h"

namespace platform {

class Wnd;

class OleDropTarget {
public:
    OleDropTarget();
    virtual ~OleDropTarget();
    OleDropTarget(const OleDropTarget&) = delete;
    OleDropTarget& operator=(const OleDropTarget&) = delete;

    // Registers this target on the window; false when it is not a window of the calling
    // thread, already has a drop target, or this target is registered elsewhere.
    bool Register(Wnd* window);
    // Ends the registration (nothing when there is none).
    void Revoke();

    virtual DROPEFFECT OnDragEnter(Wnd* window, OleDataObject* data, DWORD keyState, POINT point);
    virtual DROPEFFECT OnDragOver(Wnd* window, OleDataObject* data, DWORD keyState, POINT point);
    virtual void OnDragLeave(Wnd* window);
    virtual bool OnDrop(Wnd* window, OleDataObject* data, DROPEFFECT effect, POINT point);
    virtual DROPEFFECT OnDropEx(Wnd* window, OleDataObject* data, DROPEFFECT dropDefault,
                                DROPEFFECT dropList, POINT point);
    virtual DROPEFFECT OnDragScroll(Wnd* window, DWORD keyState, POINT point);

private:
    class Bridge;
    Bridge* bridge_;
    HWND registered_ = nullptr;
};

}  // namespace platform
