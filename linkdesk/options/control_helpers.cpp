// The dialogs' small helpers: folder validation, check-box exchange, combo boxes, fitted
// static texts, ampersands and compacted paths.
#include "linkdesk/options/control_helpers.h"

#include "foundation/paths.h"
#include "foundation/report.h"
#include "foundation_ui/compact_path.h"
#include "foundation_ui/framework_strings.h"
#include "foundation_ui/window_text_measure.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/options/color_schemes_ctrl.h"
#include "linkdesk/values/folder_utilities.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/list_view.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text_output.h"
#include "platform/errors.h"
#include "platform/framework/device_context.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/wnd.h"
#include "platform/window/window.h"

using namespace platform;

// Moves values between dialog controls and the variables behind them, and sizes, fills and draws
// controls through plain window calls. The functions share no state: each works from the exchange,
// window handle, message or draw item it is given. The exchange helpers follow the direction and
// the failed flag of the DataExchange, so a value is replaced only by a save that succeeded. The
// layout code goes through WindowRectInParent, because GetWindowRect answers in screen coordinates
// while MoveWindow expects a child's position in its parent's client area.
void DDV_FolderWritable(DataExchange* exchange, YUnicodeString& folder, UINT controlId,
                        DWORD deniedId, DWORD failedId) {
    if (exchange->failed || !exchange->saveAndValidate) {
        return;
    }
    YReportMessageParams ignored;
    YUnicodeString fullPath;
    // Clears an error left by earlier calls; otherwise a stale ERROR_ACCESS_DENIED could choose
    // the wrong text when a step below fails without setting one. With the error still 0, failedId
    // is used.
    SetLastError(ERROR_SUCCESS);
    if (ProveFolderWritable(folder) && GetFullPath(folder, fullPath, ignored)) {
        folder = fullPath;
        return;
    }
    // A failure without an error of the system's own is a failure all the same.
    const DWORD error = GetLastError();
    YReportMessageParams message(error == ERROR_ACCESS_DENIED ? deniedId : failedId,
                                 GetLinkdeskModule());
    message.AddInsert(folder);
    // The control is named before the failure, so that the failure can put the focus on it.
    exchange->PrepareCtrl(controlId);
    exchange->Fail(message.GetText());
}

void DDX_CheckValue(DataExchange* exchange, UINT controlId, int& value) {
    DDX_Check(exchange, controlId, value);
}

void DDX_CheckBool(DataExchange* exchange, UINT controlId, bool& value) {
    // DDX_Check works on an int, so the bool passes through a local that is copied back only after
    // a save that did not fail.
    int state = value ? 1 : 0;
    DDX_Check(exchange, controlId, state);
    if (exchange->saveAndValidate && !exchange->failed) {
        value = state != 0;
    }
}

int FillComboBox(HWND combo, std::span<const std::u16string> entries,
                 const std::u16string& current) {
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    int selected = -1;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries[index].c_str()));
        if (entries[index] == current) {
            // The scan goes on after a match, so entries A, B, A with current A select 2. The
            // span's index serves as the list position, which requires a combo box that does not
            // sort.
            selected = static_cast<int>(index);
        }
    }
    if (selected < 0) {
        selected = static_cast<int>(
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(current.c_str())));
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    return selected;
}

void FitStaticText(HWND dialog, UINT staticId, std::span<const UINT> below,
                   const std::u16string& text) {
    const HWND label = GetDlgItem(dialog, static_cast<int>(staticId));
    if (label == nullptr) {
        return;
    }
    const RECT place = WindowRectInParent(label);
    const long needed = WindowTextMeasure(label).WrappedHeight(text, place.right - place.left);
    // A label from 10 to 23 whose text needs 39 grows by 10 + 39 - 23 = 26; one that needs 13
    // grows by 0. The text is only measured here, not set.
    const int growth = static_cast<int>(place.top + needed - place.bottom);
    MoveWindow(label, place.left, place.top, place.right - place.left, needed, TRUE);
    for (UINT id : below) {
        if (const HWND control = GetDlgItem(dialog, static_cast<int>(id))) {
            const RECT rect = WindowRectInParent(control);
            MoveWindow(control, rect.left, rect.top + growth, rect.right - rect.left,
                       rect.bottom - rect.top, TRUE);
        }
    }
    RECT window{};
    // The growth is added to the outer height, since caption and borders keep their size. The
    // screen position does not matter under SWP_NOMOVE.
    GetWindowRect(dialog, &window);
    SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left,
                 window.bottom - window.top + growth, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

YUnicodeString EscapeAmpersands(const YUnicodeString& text) {
    YUnicodeString escaped;
    // "A&B" becomes "A&&B". A second pass would double again, to "A&&&&B", so this is for raw
    // text, once.
    for (int index = 0; index < text.GetLength(); ++index) {
        escaped += text[index];
        if (text[index] == u'&') {
            escaped += u'&';
        }
    }
    return escaped;
}

RECT WindowRectInParent(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // Both corners move by the same offset: (110,220)-(210,240), with the parent's client origin
    // at (100,200), becomes (10,20)-(110,40).
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(GetParent(window), &corners[0]);
    ScreenToClient(GetParent(window), &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

YUnicodeString CompactPathToControl(HWND control, const YUnicodeString& path) {
    RECT client{};
    GetClientRect(control, &client);
    return CompactPath(control, client, path);
}

void DrawColorButton(const DRAWITEMSTRUCT& item, COLORREF color, bool entire) {
    RECT rect = item.rcItem;
    if (entire) {
        const bool pushed = (item.itemState & ODS_SELECTED) != 0;
        DrawEdge(item.hDC, &rect, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        RECT inside = item.rcItem;
        // Two pixels on each side leave the edge drawn above uncovered.
        InflateRect(&inside, -2, -2);
        FillSolidRect(item.hDC, inside, color);
    }
    // Comes after the fill, which would paint over the rectangle. DrawFocusRect inverts pixels, so
    // drawing it twice in one place removes it.
    if ((item.itemState & ODS_FOCUS) != 0) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(item.hDC, &focus);
    }
}

const NMHDR* NotificationFrom(UINT message, LPARAM lParam, UINT controlId) {
    // lParam is a header pointer only for WM_NOTIFY, so the message is tested before it is read.
    // The returned header belongs to the sender and must not be kept after the message.
    if (message != WM_NOTIFY) {
        return nullptr;
    }
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    return header->idFrom == controlId ? header : nullptr;
}

int ListViewSelectedItem(HWND list) {
    // The search starts after the given index, so -1 makes it include item 0.
    return static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ListViewSelectItem(HWND list, int item, bool selected) {
    LVITEMW state{};
    // The mask names the bits to change: a zero state clears these two and leaves the item's other
    // states alone.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = selected ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item),
                 reinterpret_cast<LPARAM>(&state));
    if (selected) {
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE);
    }
}
