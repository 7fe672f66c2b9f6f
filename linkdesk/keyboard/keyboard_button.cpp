// The key buttons: their caps from the keyboard layout, the texts they propose, the one
// pressed button, the mouse, and the face they draw.
#include "linkdesk/keyboard/keyboard_button.h"

#include <cstdio>

#include "linkdesk/keyboard/keyboard_registration.h"
#include "platform/controls/button.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text_output.h"
#include "platform/window/keyboard_layout.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_styles.h"

using namespace platform;

namespace {

// The arrow glyphs of the "Symbol" font and what a screen font shows for them.
struct SymbolArrow {
    char16_t symbol;
    char16_t unicode;
};
constexpr SymbolArrow kSymbolArrows[] = {
    {222, u'\u21D2'},  // double arrow right: Tab
    {191, u'\u21B5'},  // carriage return: Enter
    {172, u'\u2190'},  // left
    {173, u'\u2191'},  // up
    {174, u'\u2192'},  // right
    {175, u'\u2193'},  // down
};

// The scan codes of the cursor keys, whose caps are their labels.
bool IsCursorKey(int scanCode) {
    return scanCode == 0x48 || scanCode == 0x4B || scanCode == 0x4D || scanCode == 0x50;
}

// The virtual-key code of a key on the keyboard layout; the keypad's "/", Pause and Print
// Screen are known by scan code.
int KeyVirtualKey(int scanCode, bool extended) {
    if (scanCode == 0x35 && extended) {
        return VK_DIVIDE;
    }
    if (scanCode == 0x45 && !extended) {
        return VK_PAUSE;
    }
    if (scanCode == 0x37 && extended) {
        return VK_SNAPSHOT;
    }
    return static_cast<int>(MapVirtualKeyW(static_cast<UINT>(scanCode), MAPVK_VSC_TO_VK));
}

struct PressedState {
    int modifier = 0;
    KeyboardButton* pressed = nullptr;
};
thread_local PressedState sharedState;

// A cap's text as the face shows it: arrow glyphs as arrows, control characters in caret
// notation ("^A").
std::u16string DisplayText(const std::u16string& text) {
    std::u16string shown;
    for (char16_t character : text) {
        if (character < 0x20) {
            shown += u'^';
            shown += static_cast<char16_t>(character + 0x40);
        } else if (character == 0x7F) {
            shown += u"^?";
        } else {
            shown += SymbolGlyphToUnicode(character);
        }
    }
    return shown;
}

}  // namespace

bool IsSymbolArrow(char16_t character) {
    // The cap rules know these five; the up arrow is found by its scan code.
    return character == 222 || character == 191 || character == 172 || character == 174 ||
           character == 175;
}

char16_t SymbolGlyphToUnicode(char16_t character) {
    for (const SymbolArrow& arrow : kSymbolArrows) {
        if (arrow.symbol == character) {
            return arrow.unicode;
        }
    }
    return character;
}

KeyCaps ComputeKeyCaps(int scanCode, bool extended, const std::u16string& label) {
    KeyCaps caps;
    const bool keypadDivide = scanCode == 0x35 && extended;
    const bool pause = scanCode == 0x45 && !extended;
    const bool print = scanCode == 0x37 && extended;
    const bool labelOnly = label == u"Esc" || label == u"Print";
    const bool labelGlyph = (!label.empty() && IsSymbolArrow(label[0])) || IsCursorKey(scanCode);
    const int virtualKey = KeyVirtualKey(scanCode, extended);
    for (int modifier = 0; modifier < static_cast<int>(caps.size()); ++modifier) {
        std::u16string& cap = caps[static_cast<std::size_t>(modifier)];
        if (modifier == KeyboardButton::Alt ||
            modifier == (KeyboardButton::Shift | KeyboardButton::Alt)) {
            continue;  // Alt alone and Shift+Alt make nothing
        }
        if (keypadDivide) {
            cap = modifier == 0 || modifier == KeyboardButton::Shift ? u"/" : u"";
            continue;
        }
        if (pause || print) {
            cap = pause ? u"Pause" : u"Print";
            continue;
        }
        BYTE state[256] = {};
        state[VK_CONTROL] = (modifier & KeyboardButton::Ctrl) != 0 ? 0x80 : 0;
        state[VK_SHIFT] = (modifier & KeyboardButton::Shift) != 0 ? 0x80 : 0;
        state[VK_MENU] = (modifier & KeyboardButton::Alt) != 0 ? 0x80 : 0;
        char16_t produced[4] = {};
        // A space first, to clear a pending dead key of the layout.
        const BYTE plain[256] = {};
        ToUnicode(VK_SPACE, 0x39, plain, produced, 4, 0);
        const int count = ToUnicode(static_cast<UINT>(virtualKey), static_cast<UINT>(scanCode),
                                    state, produced, 4, 0);
        if (count == 1) {
            cap = labelGlyph ? std::u16string(1, label[0]) : std::u16string(1, produced[0]);
        }
        if (cap.empty() || labelOnly) {
            cap = label;
        }
    }
    return caps;
}

KeyboardButton::KeyboardButton(int scanCode, bool extended, std::u16string label, int fontKind,
                               bool numericPad)
    : scanCode_(scanCode),
      extended_(extended),
      label_(std::move(label)),
      fontKind_(fontKind),
      numericPad_(numericPad),
      virtualKey_(KeyVirtualKey(scanCode, extended)),
      caps_(ComputeKeyCaps(scanCode, extended, label_)) {
    sharedState.pressed = nullptr;
    sharedState.modifier = 0;
}

KeyboardButton::~KeyboardButton() {
    if (sharedState.pressed == this) {
        sharedState.pressed = nullptr;
    }
}

std::u16string KeyboardButton::CapText(int modifier) const {
    return caps_[static_cast<std::size_t>(modifier & 7)];
}

std::u16string KeyboardButton::SendText(int modifier) const {
    const std::u16string cap = CapText(modifier);
    if (cap.size() != 1 || IsSymbolArrow(cap[0])) {
        return {};
    }
    if (cap[0] >= 32) {
        return cap;
    }
    char octal[8];
    std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(cap[0]));
    return std::u16string(octal, octal + 4);
}

void KeyboardButton::SetModifier(int modifier) {
    sharedState.modifier = modifier & 7;
}

int KeyboardButton::GetModifier() {
    return sharedState.modifier;
}

int KeyboardButton::VirtualKey() const {
    return virtualKey_;
}

bool KeyboardButton::Create(DWORD style, const RECT& rect, Wnd* parent, UINT id) {
    RegisterKeyboardDialogs();
    controlId_ = id;
    disabledLook_ = (style & WS_DISABLED) != 0;
    return CreateEx(0, u"Button", label_.c_str(), style | BS_OWNERDRAW, rect, parent, id);
}

void KeyboardButton::SetState(int state) {
    KeyboardButton* previous = sharedState.pressed;
    if (previous != nullptr && previous != this) {
        previous->state_ = 0;
        if (previous->GetSafeHwnd() != nullptr) {
            InvalidateRect(previous->GetSafeHwnd(), nullptr, FALSE);
        }
    }
    sharedState.pressed = this;
    state_ = state;
    if (hwnd_ != nullptr) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

KeyboardButton* KeyboardButton::PressedButton() {
    return sharedState.pressed;
}

bool KeyboardButton::Contains(LPARAM point) const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    return at.x >= client.left && at.x < client.right && at.y >= client.top && at.y < client.bottom;
}

LRESULT KeyboardButton::OnLButtonDown(WPARAM, LPARAM) {
    mouseDown_ = true;
    SetState(1);
    return Default();
}

LRESULT KeyboardButton::OnMouseMove(WPARAM, LPARAM lParam) {
    if (mouseDown_) {
        const int inside = Contains(lParam) ? 1 : 0;
        if (inside != state_) {
            SetState(inside);
        }
    }
    return Default();
}

LRESULT KeyboardButton::OnLButtonUp(WPARAM, LPARAM lParam) {
    mouseDown_ = false;
    if (Contains(lParam)) {
        SetState(1);
    }
    return Default();
}

LRESULT KeyboardButton::OnDrawItem(WPARAM, LPARAM lParam) {
    DrawCap(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
}

namespace {

// The cap's frame and edge lines on each side, which a label keeps clear of.
constexpr int kCapTextMargin = 3;
// The smallest size a label shrinks to.
constexpr int kSmallestCapFont = 5;

HFONT CapFont(int fontKind, int size) {
    LOGFONTW request{};
    request.lfHeight = -size;
    request.lfWeight = fontKind == KeyboardButton::Modern ? FW_NORMAL : 200;  // extra-light
    request.lfCharSet = ANSI_CHARSET;
    const std::u16string faceName = fontKind == KeyboardButton::Symbol ? u"Symbol" : u"Modern";
    faceName.copy(request.lfFaceName, faceName.size());
    return CreateFontIndirectW(&request);
}

int TextWidth(HDC dc, HFONT font, const std::u16string& text) {
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    return size.cx;
}

}  // namespace

void KeyboardButton::DrawCap(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT face = item.rcItem;
    const bool pressed = state_ != 0;
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT edge{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    DrawEdge(dc, &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

    // The cap of the shared combination in black, else the plain (or Shift) cap in white;
    // red shades when pressed, grey for the disabled look.
    const int shared = numericPad_ ? 0 : sharedState.modifier;
    const int fallback = (shared & Shift) != 0 ? Shift : 0;
    std::u16string text = CapText(shared);
    COLORREF color = pressed ? RGB(255, 0, 0) : RGB(0, 0, 0);
    if (disabledLook_) {
        text = CapText(fallback);
        color = RGB(0x80, 0x80, 0x80);
    } else if (text.empty()) {
        text = CapText(fallback);
        color = pressed ? RGB(0xFF, 0xE4, 0xE4) : RGB(255, 255, 255);
    }

    const std::u16string shown = DisplayText(text);
    HFONT font = nullptr;
    if (fontKind_ >= SmallModern && fontKind_ <= Symbol) {
        const bool small = item.rcItem.bottom - item.rcItem.top == 24;
        int size = fontKind_ == SmallModern ? (small ? 10 : 14) : (small ? 13 : 18);
        // A label wider than the cap inside its edges gets a smaller font, so that it never
        // runs into the edges or the next key.
        // (A pixel more on each side: a glyph's ink may reach past its advance.)
        const int room = static_cast<int>(face.right - face.left) - 2 * (kCapTextMargin + 1);
        for (;;) {
            font = CapFont(fontKind_, size);
            if (size <= kSmallestCapFont || TextWidth(dc, font, shown) <= room) {
                break;
            }
            DeleteObject(font);
            --size;
        }
    }
    HGDIOBJ previousFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    RECT textRect = face;
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &textRect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (previousFont != nullptr) {
        SelectObject(dc, previousFont);
    }
    if (font != nullptr) {
        DeleteObject(font);
    }
    if ((item.itemState & ODS_FOCUS) != 0) {
        RECT focus{face.left + 3, face.top + 3, face.right - 3, face.bottom - 3};
        DrawFocusRect(dc, &focus);
    }
}

const MessageMap* KeyboardButton::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapReflectedMessage<&KeyboardButton::OnDrawItem>(WM_DRAWITEM),
        MapMessage<&KeyboardButton::OnLButtonDown>(WM_LBUTTONDOWN),
        MapMessage<&KeyboardButton::OnMouseMove>(WM_MOUSEMOVE),
        MapMessage<&KeyboardButton::OnLButtonUp>(WM_LBUTTONUP),
    };
    static const MessageMap map = MessageMap::Of<Wnd>(entries);
    return &map;
}

NumpadButton::NumpadButton(int scanCode, bool extended, std::u16string label, int fontKind,
                           int virtualKey)
    : KeyboardButton(scanCode, extended, std::move(label), fontKind, true),
      virtualKey_(virtualKey) {}

std::u16string NumpadButton::CapText(int) const {
    return Label();
}

std::u16string NumpadButton::SendText(int) const {
    return Label();
}
