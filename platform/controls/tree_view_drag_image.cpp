// The tree view's drag image: an item drawn into a bitmap of its own, put in an image list.
#include "platform/controls/control_window.h"
#include "platform/controls/tree_view_control.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text_output.h"

namespace platform::controls {
namespace {

// Draws one tree item, its image followed by its label, into a 32-bit bitmap and turns that bitmap
// into an image list of its own. The size comes from the measured label and the tree's item
// height, and the drawing goes through a memory device context. The bitmap and the context are
// released here on success and failure alike, so only the list passes to the caller.
constexpr int kDragImageSize = 16;
constexpr int kDragLabelPadding = 2;

}  // namespace

HIMAGELIST TreeViewControl::CreateDragImage(const TreeNode* node) const {
    if (node == nullptr) {
        return nullptr;
    }
    const int imageWidth = images_ != nullptr ? kDragImageSize : 0;
    // With images, a label measured at 40 pixels gives 16 + 40 + 2 * 2 = 60; without images it
    // gives 44.
    const int width = imageWidth + TextWidth(window_, node->text) + 2 * kDragLabelPadding;
    const int height = itemHeight_;
    HBITMAP picture = CreateBitmap(width, height, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    if (picture == nullptr || dc == nullptr) {
        DeleteObject(picture);
        DeleteDC(dc);
        return nullptr;
    }
    const HGDIOBJ previous = SelectObject(dc, picture);
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    if (images_ != nullptr) {
        ImageList_Draw(images_, node->image, dc, 0, (height - kDragImageSize) / 2, ILD_TRANSPARENT);
    }
    const auto font = reinterpret_cast<HGDIOBJ>(GetWindowLongPtrW(window_, kFontWord));
    SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT label{imageWidth + kDragLabelPadding, 0, width, height};
    DrawTextW(dc, node->text.c_str(), static_cast<int>(node->text.size()), &label,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The bitmap must leave the device context before ImageList_Add reads it, as a bitmap can be
    // selected into only one context at a time.
    SelectObject(dc, previous);
    DeleteDC(dc);
    HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR32, 1, 0);
    if (list != nullptr && ImageList_Add(list, picture, nullptr) < 0) {
        ImageList_Destroy(list);
        list = nullptr;
    }
    DeleteObject(picture);
    return list;
}

}  // namespace platform::controls
