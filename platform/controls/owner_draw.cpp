// The owner-drawing messages a control sends its parent.
#include "platform/controls/owner_draw.h"

#include "platform/window/window.h"
#include "platform/window/window_styles.h"

namespace platform::controls {

// Builds the owner-drawing structures for one item and sends them to the control's parent, with
// the control's id as wParam. The structures live on the stack, which is enough because
// SendMessageW returns only after the parent has handled the message. Measuring alone reads an
// answer back.
void DrawOwnerItem(HWND control, UINT type, UINT item, UINT state, HDC dc, const RECT& rect,
                   ULONG_PTR data) {
    DRAWITEMSTRUCT draw{type,  static_cast<UINT>(GetWindowLongPtrW(control, GWLP_ID)),
                        item,  ODA_DRAWENTIRE,
                        state, control,
                        dc,    rect,
                        data};
    SendMessageW(GetParent(control), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}

UINT MeasureOwnerItem(HWND control, UINT type, UINT item, ULONG_PTR data, UINT fallback) {
    // The height starts as the fallback, so a parent that ignores the message leaves it in place;
    // a height set to 0 is replaced by it below.
    MEASUREITEMSTRUCT measure{
        type, static_cast<UINT>(GetWindowLongPtrW(control, GWLP_ID)), item, 0, fallback, data};
    SendMessageW(GetParent(control), WM_MEASUREITEM, measure.CtlID,
                 reinterpret_cast<LPARAM>(&measure));
    return measure.itemHeight != 0 ? measure.itemHeight : fallback;
}

void DeleteOwnerItem(HWND control, UINT type, UINT item, ULONG_PTR data) {
    const HWND parent = GetParent(control);
    // Without a parent there is nobody to tell that the item has gone.
    if (parent == nullptr) {
        return;
    }
    DELETEITEMSTRUCT deleted{type, static_cast<UINT>(GetWindowLongPtrW(control, GWLP_ID)), item,
                             control, data};
    SendMessageW(parent, WM_DELETEITEM, deleted.CtlID, reinterpret_cast<LPARAM>(&deleted));
}

}  // namespace platform::controls
