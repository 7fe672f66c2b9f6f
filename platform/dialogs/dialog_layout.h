// A dialog template built in code: the dialogs of this library lay out their items in
// dialog units (of the 8-point dialog font) and keep the texts the template points to.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/framework/resources.h"
#include "platform/types.h"

namespace platform::dialogs {

// A place in dialog units.
struct Place {
    short x;
    short y;
    short cx;
    short cy;
};

class DialogLayout {
public:
    DialogLayout(std::u16string caption, short cx, short cy, DWORD style = 0);

    // Adds an item (WS_CHILD | WS_VISIBLE are added to its style).
    void Add(const char16_t* className, std::u16string text, UINT id, DWORD style,
             const Place& place, DWORD exStyle = 0);
    void Label(std::u16string text, const Place& place, UINT id = 0xFFFF);
    void Button(std::u16string text, UINT id, const Place& place, bool isDefault = false);
    // A group box: a frame with a caption around the items added after it.
    void Group(std::u16string text, const Place& place);

    void SetSize(short cx, short cy);
    // The template; valid until the layout changes or goes.
    const DialogTemplate& Template();

private:
    std::deque<std::u16string> texts_;
    std::vector<DialogItemTemplate> items_;
    DialogTemplate template_{};
};

}  // namespace platform::dialogs
