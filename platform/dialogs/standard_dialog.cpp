// The dialogs' own painting on their face.
#include "platform/dialogs/standard_dialog.h"

#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"

namespace platform::dialogs {

// Both tables are static because the caller keeps a pointer to the map after the call returns.
const MessageMap* StandardDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&StandardDialog::OnPaint>(WM_PAINT),
    };
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}

StandardDialog::StandardDialog(std::u16string caption, short cx, short cy, DWORD style)
    : layout_(std::move(caption), cx, cy, style) {}

const DialogTemplate* StandardDialog::LoadTemplate() {
    return &layout_.Template();
}

// BeginPaint validates the update region, without which WM_PAINT would keep coming. PaintFace
// overrides need only draw on the DC they get, since this handler does the pairing.
LRESULT StandardDialog::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd_, &paint);
    PaintFace(dc);
    EndPaint(hwnd_, &paint);
    return 0;
}

}  // namespace platform::dialogs
