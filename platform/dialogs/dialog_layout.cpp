// The dialog template built in code.
#include "platform/dialogs/dialog_layout.h"

#include "platform/controls/common_controls.h"
#include "platform/framework/dialog_controls.h"
#include "platform/window/window_styles.h"

namespace platform::dialogs {

// Collects a dialog's caption, items and texts, and hands them out as one template. The
// constructor sets the frame and the font, with style 0 choosing the usual modal frame; Add and
// its shorthands append items, and Template joins them at the end. Texts are kept in a deque
// because its elements stay in place as it grows, so the pointers already stored remain good.
DialogLayout::DialogLayout(std::u16string caption, short cx, short cy, DWORD style) {
    texts_.push_back(std::move(caption));
    template_.style =
        style != 0 ? style : DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    template_.cx = cx;
    template_.cy = cy;
    template_.caption = texts_.back().c_str();
    template_.fontFace = u"MS Shell Dlg";
    template_.pointSize = 8;
}

void DialogLayout::Add(const char16_t* className, std::u16string text, UINT id, DWORD style,
                       const Place& place, DWORD exStyle) {
    texts_.push_back(std::move(text));
    // Points at the stored copy, so the text has to be pushed first.
    items_.push_back(DialogItemTemplate{className, texts_.back().c_str(), id,
                                        style | WS_CHILD | WS_VISIBLE, exStyle, place.x, place.y,
                                        place.cx, place.cy});
}

void DialogLayout::Label(std::u16string text, const Place& place, UINT id) {
    Add(WC_STATIC, std::move(text), id, SS_LEFT, place);
}

void DialogLayout::Button(std::u16string text, UINT id, const Place& place, bool isDefault) {
    Add(WC_BUTTON, std::move(text), id, (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP,
        place);
}

void DialogLayout::Group(std::u16string text, const Place& place) {
    Add(WC_BUTTON, std::move(text), 0xFFFF, BS_GROUPBOX, place);
}

void DialogLayout::SetSize(short cx, short cy) {
    template_.cx = cx;
    template_.cy = cy;
}

const DialogTemplate& DialogLayout::Template() {
    // Set here and not in Add, because the vector may move its items as it grows.
    template_.items = items_.data();
    template_.itemCount = items_.size();
    return template_;
}

}  // namespace platform::dialogs
