// How the controls look: each control hands what it shows (a "look" record) to its paint
// function, which draws it on the device context of WM_PAINT. Keeping the drawing here
// keeps the controls' models and input free of it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/image_lists.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform::controls {

// Runs the painter between BeginPaint and EndPaint with the client rectangle.
void PaintControl(HWND window, const std::function<void(HDC, const RECT&)>& painter);
// Fills the client rectangle in the face colour of buttons (the ground of bars).
void PaintFace(HDC dc, const RECT& client);

struct ButtonLook {
    DWORD kind;  // BS_ type
    std::u16string text;
    WPARAM check;
    bool pushed;
    bool focused;
    bool enabled;
    // The parent's answer to WM_CTLCOLORSTATIC (check boxes, radio buttons and group boxes,
    // whose text takes the colour it set on the context) or WM_CTLCOLORBTN (push buttons);
    // null for the system's colours. A group box fills only behind its caption.
    HBRUSH background = nullptr;
    // A push button's icon, shown centred in place of its text; null for the text.
    HICON icon = nullptr;
};
void PaintButton(HDC dc, const RECT& client, const ButtonLook& look);

struct StaticLook {
    DWORD style;
    std::u16string text;
    HICON icon;
    bool enabled;
    // The parent's answer to WM_CTLCOLORSTATIC: its brush for the background, with the text
    // colour and mode it set on the context; null for the system's colours.
    HBRUSH parentBrush;
};
void PaintStatic(HDC dc, const RECT& client, const StaticLook& look);

struct EditLook {
    DWORD style;
    std::u16string text;  // as shown (password characters in place of the text)
    int selectionStart;
    int selectionEnd;
    int caret;
    int scroll;  // first visible character (one line) or line (several)
    bool focused;
    bool enabled;
    // The parent's answer to WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC when read-only or
    // disabled), with the text colour it set on the context; null for the system's colours.
    HBRUSH background = nullptr;
};
void PaintEdit(HDC dc, const RECT& client, const EditLook& look);

struct ListViewLook {
    struct Column {
        std::u16string title;
        LONG left;
        LONG right;
        int format;
    };
    struct Item {
        RECT bounds;
        RECT icon;
        RECT label;
        int image;
        UINT state;
        std::vector<std::u16string> texts;  // by column
    };
    DWORD view;  // LVS_ type
    DWORD extendedStyle;
    int headerHeight;  // 0: no header band
    bool focused;
    bool showSelectionAlways;
    HIMAGELIST images;
    std::vector<Column> columns;
    std::vector<Item> items;
};
void PaintListView(HDC dc, const RECT& client, const ListViewLook& look);

struct TreeViewLook {
    struct Item {
        std::u16string text;
        RECT button;
        RECT icon;
        RECT label;
        int image;
        UINT state;
        bool hasChildren;
        bool expanded;
        int insertMark;  // -1 before the item, 1 after it, 0 none
    };
    DWORD style;
    int indent;
    int itemHeight;
    bool focused;
    HIMAGELIST images;
    std::vector<Item> items;
};
void PaintTreeView(HDC dc, const RECT& client, const TreeViewLook& look);

struct ListBoxLook {
    struct Item {
        std::u16string text;
        RECT rect;
        bool selected;
        bool caret;
    };
    bool focused;
    int caret;
    std::vector<Item> items;
};
void PaintListBox(HDC dc, const RECT& client, const ListBoxLook& look);

struct ComboBoxLook {
    DWORD kind;           // CBS_ type
    std::u16string text;  // the selection a drop-down list shows
    RECT field;
    RECT button;
    bool focused;
    bool enabled;
    bool dropped;
};
void PaintComboBox(HDC dc, const RECT& client, const ComboBoxLook& look);

// The filled part in thousandths of the bar.
void PaintProgress(HDC dc, const RECT& client, int filledPerMille);

struct TrackbarLook {
    bool vertical;
    RECT thumb;
    int channelStart;
    int channelEnd;
    bool focused;
    std::vector<int> ticks;  // pixels along the channel
};
void PaintTrackbar(HDC dc, const RECT& client, const TrackbarLook& look);

void PaintUpDown(HDC dc, const RECT& client, bool horizontal);

struct TabLook {
    struct Tab {
        std::u16string text;
        RECT rect;
        bool selected;
        int image = -1;  // of `images`; -1: none
        bool highlighted = false;
    };
    RECT display;
    bool focused;
    std::vector<Tab> tabs;
    HIMAGELIST images = nullptr;
    bool flatSeparators = false;  // a line between tabs
    LONG tabsRight = 0x7FFFFFFF;  // tabs are cut here (the scroll arrows lie beyond)
};
void PaintTabs(HDC dc, const RECT& client, const TabLook& look);
// A header's titles, as tabs whose selected one is the pressed title.
void PaintHeader(HDC dc, const RECT& client, const TabLook& look);

struct StatusBarLook {
    struct Part {
        std::u16string text;
        RECT rect;
    };
    bool sizeGrip;
    std::vector<Part> parts;
};
void PaintStatusBar(HDC dc, const RECT& client, const StatusBarLook& look);

void PaintTooltip(HDC dc, const RECT& client, const std::u16string& text);
// The lines of a tip's text, split at line feeds (a carriage return before one is dropped).
std::vector<std::u16string_view> TipLines(std::u16string_view text);

struct ToolbarLook {
    struct Button {
        RECT rect;
        std::u16string text;
        int image;  // -1: none
        bool separator;
        bool enabled;
        bool checked;
        bool pressed;
        int arrowWidth;  // the drop-down arrow's part at the right, 0: none
    };
    HIMAGELIST images;
    bool textBeside;  // TBSTYLE_LIST: the text right of the image, else below it
    std::vector<Button> buttons;
};
void PaintToolbar(HDC dc, const RECT& client, const ToolbarLook& look);

}  // namespace platform::controls
