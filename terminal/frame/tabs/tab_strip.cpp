// The tab strip: dragging tabs inside the strip and to the other windows of the process.
#include "terminal/frame/tabs/tab_strip.h"

#include <array>
#include <optional>

#include "platform/controls/tab_control.h"
#include "platform/controls/up_down.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/framework/clipboard.h"
#include "platform/framework/clipboard_memory.h"
#include "platform/framework/data_object_source.h"
#include "platform/framework/device_context.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/message_map.h"
#include "platform/process_id.h"
#include "platform/threads.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"

using namespace platform;

namespace {

// Copies the tab record out of the dragged data, so the result stays usable after the medium is
// released. The result is empty when the format could not be registered, the data lacks it, or its
// block is null, too small or cannot be locked.
std::optional<TabInfo> ReadTabInfo(OleDataObject* data) {
    const CLIPFORMAT format = TabStrip::TabClipboardFormat();
    STGMEDIUM medium{};
    if (data == nullptr || format == 0 || !data->GetData(format, &medium)) {
        return std::nullopt;
    }
    std::optional<TabInfo> info;
    // GlobalSize may report more than was asked for, since blocks are rounded up, so the test is
    // for at least the record's size, not for equality.
    if (medium.hGlobal != nullptr && GlobalSize(medium.hGlobal) >= sizeof(TabInfo)) {
        if (const void* bytes = GlobalLock(medium.hGlobal); bytes != nullptr) {
            info = *static_cast<const TabInfo*>(bytes);
            GlobalUnlock(medium.hGlobal);
        }
    }
    // Stands outside the checks so that the medium is released even when its block was too small
    // or could not be locked.
    ReleaseStgMedium(&medium);
    return info;
}

// Posts a record that the receiving window frees; frees it when it cannot be posted.
template <class Record>
void PostRecord(HWND window, UINT message, std::unique_ptr<Record> record) {
    // The null test matters: PostMessageW with a null window succeeds by posting to the calling
    // thread's own queue, and the record would then count as delivered though no window would free
    // it.
    if (window != nullptr &&
        PostMessageW(window, message, 0, reinterpret_cast<LPARAM>(record.get())) != FALSE) {
        record.release();
    }
}

}  // namespace

const MessageMap* TabStrip::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&TabStrip::OnLButtonDown>(WM_LBUTTONDOWN),
        MapMessage<&TabStrip::OnLButtonDblClk>(WM_LBUTTONDBLCLK),
        MapMessage<&TabStrip::OnNcHitTest>(WM_NCHITTEST),
        MapMessage<&TabStrip::OnPaint>(WM_PAINT),
        MapMessage<&TabStrip::OnTabMoveRequest>(kTabMoveRequestMessage),
    };
    static const MessageMap map = MessageMap::Of<Wnd>(entries);
    return &map;
}

// Registering one name yields the same number for every window, so source and target strips agree
// on the format. Zero means the registration failed; OnLButtonDown then starts no drag and
// ReadTabInfo finds nothing.
CLIPFORMAT TabStrip::TabClipboardFormat() {
    static const CLIPFORMAT format =
        static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"YorlithSoftware_TabInfo"));
    return format;
}

int TabStrip::GetTabCount() const {
    return static_cast<int>(SendMessage(TCM_GETITEMCOUNT));
}

TermSession* TabStrip::GetTabSession(int index) const {
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    if (SendMessage(TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) ==
        FALSE) {
        return nullptr;
    }
    return reinterpret_cast<TermSession*>(item.lParam);
}

int TabStrip::HitTest(POINT point, UINT* flags) const {
    TCHITTESTINFO hit{point, 0};
    const int index = static_cast<int>(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (flags != nullptr) {
        *flags = hit.flags;
    }
    return index;
}

RECT TabStrip::ItemRect(int index) const {
    RECT rect{};
    SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
}

// Runs the whole drag from the press. DragDetect waits until the mouse moves far enough or the
// button is released, and DoDragDrop returns only when the drag is over. The tab is not moved
// here: the drop target posts kTabMoveRequestMessage back to this strip, and OnTabMoveRequest does
// the work.
LRESULT TabStrip::OnLButtonDown(WPARAM, LPARAM lParam) {
    // The press selects its tab as usual first.
    Default();
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    POINT screen = point;
    ClientToScreen(hwnd_, &screen);
    if (TabClipboardFormat() == 0 || DragDetect(hwnd_, screen) == FALSE) {
        return 0;
    }
    // The press point is tested, not the place the pointer has reached since. dragSource_ and
    // dragSession_ must outlive this call, because the posted move request is handled later and
    // reads both.
    dragSource_ = HitTest(point);
    if (dragSource_ < 0) {
        return 0;
    }
    dragSession_ = GetTabSession(dragSource_);
    // The data names only this strip and its process. Which tab is dragged stays in the strip's
    // own fields, so a target has to ask back through the window handle.
    const TabInfo info{hwnd_, GetCurrentProcessId()};
    HGLOBAL block = GlobalFromBytes(&info, sizeof info);
    if (block == nullptr) {
        return 0;
    }
    OleDataSource source;
    source.CacheGlobalData(TabClipboardFormat(), block);
    // What happens is decided where the tab is dropped.
    source.DoDragDrop(DROPEFFECT_MOVE);
    return 0;
}

LRESULT TabStrip::OnLButtonDblClk(WPARAM, LPARAM lParam) {
    Default();
    const int index = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (index >= 0 && GetParent() != nullptr) {
        GetParent()->SendMessage(kTabDoubleClickedMessage, 0, index);
    }
    return 0;
}

// HTTRANSPARENT would pass the mouse on to the window beneath. Answering HTCLIENT keeps the
// strip's empty parts receiving mouse messages too.
LRESULT TabStrip::OnNcHitTest(WPARAM, LPARAM) {
    const LRESULT hit = Default();
    return hit == HTTRANSPARENT ? HTCLIENT : hit;
}

// The marker is drawn after the control has painted itself, as the tabs would otherwise cover it.
LRESULT TabStrip::OnPaint(WPARAM, LPARAM) {
    Default();
    if (IsRectEmpty(&marker_) == FALSE) {
        if (HDC dc = GetDC(hwnd_); dc != nullptr) {
            FillRect(dc, &marker_, GetSysColorBrush(COLOR_HOTLIGHT));
            ReleaseDC(hwnd_, dc);
        }
    }
    return 0;
}

// The process must match because the drop is answered with posted pointers to records and
// sessions, which mean nothing in another address space.
bool TabStrip::CanAcceptTab(OleDataObject* data, HWND target) const {
    const std::optional<TabInfo> info = ReadTabInfo(data);
    if (!info || info->processId != GetCurrentProcessId()) {
        return false;
    }
    // The strip takes any tab of the process; the view of its window takes the tabs of
    // the other windows only.
    return target == hwnd_ || info->strip != hwnd_;
}

// Turns a pointer position into insertPosition_, a slot from 0 (before the first tab) to the tab
// count (after the last), and into the marker rectangle that OnPaint fills.
void TabStrip::DrawInsertMarker(int x, int y) {
    const int count = GetTabCount();
    if (count == 0) {
        insertPosition_ = 0;
        EraseInsertMarker();
        return;
    }
    // The hit test is made on the row of tabs, whatever the pointer's height.
    const RECT last = ItemRect(count - 1);
    if (last.bottom > last.top) {
        y = last.top;
    }
    UINT flags = 0;
    int index = HitTest(POINT{x, y}, &flags);
    if (index < 0) {
        // Right of the last tab marks the last tab; over a gap, or left of the tabs shown,
        // the nearest tab left of the pointer (the first tab when there is none).
        index = 0;
        // Runs on without a break, so the last tab that starts at or left of the pointer wins.
        for (int i = 0; i < count; ++i) {
            if (ItemRect(i).left <= x) {
                index = i;
            }
        }
        if ((flags & TCHT_NOWHERE) != 0 && x >= last.right) {
            index = count - 1;
        }
    }
    insertPosition_ = index;
    const RECT tab = ItemRect(index);
    RECT marker{tab.left - 1, tab.top, tab.left + 1, tab.bottom};
    // The right half of a tab means the slot after it. With tab 2 spanning 100 to 180 the middle
    // is 140: x = 139 gives slot 2 and a marker from 99 to 101, x = 140 gives slot 3 and a marker
    // from 179 to 181.
    if (x >= tab.right - (tab.right - tab.left) / 2) {
        marker = RECT{tab.right - 1, tab.top, tab.right + 1, tab.bottom};
        insertPosition_ = index + 1;
    }
    // An unchanged marker causes no repaint while the pointer moves. The old place is invalidated
    // before marker_ is overwritten, since afterwards it is no longer known.
    if (EqualRect(&marker, &marker_) == FALSE) {
        InvalidateRect(hwnd_, &marker_, TRUE);
        marker_ = marker;
        InvalidateRect(hwnd_, &marker_, FALSE);
    }
}

// Leaves insertPosition_ alone; OnDrop relies on that, as it erases the marker first and then
// drops at that slot.
void TabStrip::EraseInsertMarker() {
    if (IsRectEmpty(&marker_) == FALSE) {
        InvalidateRect(hwnd_, &marker_, TRUE);
    }
    marker_ = RECT{};
}

// Marks the slot, then scrolls by at most one step per call when the pointer is beyond the strip's
// left or right edge. The scroll position is read from the up-down child the tab control shows
// when its tabs do not fit; without a visible one there is nothing to scroll.
void TabStrip::AutoScroll(int x, int y) {
    DrawInsertMarker(x, y);
    HWND arrows = nullptr;
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        std::array<char16_t, 80> name{};
        if (GetClassNameW(child, name.data(), static_cast<int>(name.size())) > 0 &&
            std::u16string(name.data()) == u"msctls_updown32") {
            arrows = child;
            break;
        }
    }
    if (arrows == nullptr || IsWindowVisible(arrows) == FALSE) {
        return;
    }
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int position = LOWORD(SendMessageW(arrows, UDM_GETPOS, 0, 0));
    int next = position;
    if (x < client.left && position > 0) {
        next = position - 1;
    } else if (x > client.right) {
        next = position + 1;
    }
    if (next != position) {
        // The marker is kept in client coordinates, so it would stand at the wrong tab once the
        // tabs move beneath it. The next call draws it anew.
        EraseInsertMarker();
        SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, next), 0);
    }
}

DROPEFFECT TabStrip::OnDragEnter(Wnd*, OleDataObject* data, DWORD, POINT point) {
    if (!CanAcceptTab(data, hwnd_)) {
        return DROPEFFECT_NONE;
    }
    // A rectangle left from before could equal the new one, and DrawInsertMarker would then skip
    // the repaint that shows it.
    marker_ = RECT{};
    DrawInsertMarker(point.x, point.y);
    return DROPEFFECT_MOVE;
}

DROPEFFECT TabStrip::OnDragOver(Wnd*, OleDataObject* data, DWORD, POINT point) {
    if (!CanAcceptTab(data, hwnd_)) {
        return DROPEFFECT_NONE;
    }
    AutoScroll(point.x, point.y);
    return DROPEFFECT_MOVE;
}

void TabStrip::OnDragLeave(Wnd*) {
    EraseInsertMarker();
}

// Drops at the slot last marked, not at one worked out from the drop point.
bool TabStrip::OnDrop(Wnd*, OleDataObject* data, DROPEFFECT, POINT) {
    EraseInsertMarker();
    DropTab(data, insertPosition_);
    return true;
}

// A negative position means after the last tab. The request is posted, not sent, so the source
// strip handles it later in its own thread; true says only that the data held a tab, not that it
// has moved.
bool TabStrip::DropTab(OleDataObject* data, int position) {
    const std::optional<TabInfo> info = ReadTabInfo(data);
    if (!info) {
        return false;
    }
    auto record = std::make_unique<TabDropRecord>();
    record->destinationThreadId = GetCurrentThreadId();
    record->destinationStrip = hwnd_;
    record->insertPosition = position < 0 ? GetTabCount() : position;
    PostRecord(info->strip, kTabMoveRequestMessage, std::move(record));
    return true;
}

LRESULT TabStrip::OnTabMoveRequest(WPARAM, LPARAM lParam) {
    // Takes ownership of the posted record at once, so each return below frees it.
    const std::unique_ptr<TabDropRecord> drop(reinterpret_cast<TabDropRecord*>(lParam));
    if (drop == nullptr || dragSource_ < 0) {
        return 0;
    }
    // The tab dragged may have closed or moved since the press: it is found by its session.
    int source = dragSource_;
    // Sessions are only compared as pointers here, never followed, so one that has closed
    // meanwhile does no harm: it is not found and the request ends.
    if (GetTabSession(source) != dragSession_) {
        source = -1;
        for (int i = 0; i < GetTabCount(); ++i) {
            if (GetTabSession(i) == dragSession_) {
                source = i;
            }
        }
    }
    // Cleared before the move, so a second request for the same drag is ignored.
    dragSource_ = -1;
    if (source < 0) {
        return 0;
    }
    if (drop->destinationStrip == hwnd_) {
        MoveTabInStrip(source, insertPosition_);
        return 0;
    }
    // A move to another strip is left to this window's frame, which gets the tab's present index
    // and the slot in the destination. Without a frame PostRecord frees the record.
    auto move = std::make_unique<TabMoveRecord>();
    move->tabIndex = source;
    move->session = dragSession_;
    move->destinationThreadId = drop->destinationThreadId;
    move->insertPosition = drop->insertPosition;
    FrameWnd* frame = GetTopLevelFrame();
    PostRecord(frame != nullptr ? frame->GetSafeHwnd() : nullptr, kTabDroppedMessage,
               std::move(move));
    return 0;
}

// The position is a slot counted while the tab is still in place, so it may equal the tab count.
bool TabStrip::MoveTabInStrip(int from, int position) {
    const int count = GetTabCount();
    if (from < 0 || from >= count || position < 0 || position > count || from == position) {
        return false;
    }
    const int selected = static_cast<int>(SendMessage(TCM_GETCURSEL));
    std::array<char16_t, 261> text{};
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    if (SendMessage(TCM_GETITEMW, static_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&item)) ==
        FALSE) {
        return false;
    }
    // Taking the tab out shifts the later ones left. From 1 to slot 4 the tab lands at index 3;
    // from 3 to slot 1 it lands at 1.
    const int to = from < position ? position - 1 : position;
    if (to == from) {
        return false;  // dropped just right of itself: the order stays
    }
    SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(from));
    SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(to), reinterpret_cast<LPARAM>(&item));
    // The same tab stays selected under its new index. Moving 1 to slot 4 turns a selection of 2
    // into 1 and leaves 4 as it is; moving 3 to slot 1 turns 1 into 2.
    int newSelection = selected;
    if (selected == from) {
        newSelection = to;
    } else if (from < selected && selected < position) {
        newSelection = selected - 1;
    } else if (position <= selected && selected < from) {
        newSelection = selected + 1;
    }
    SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(newSelection));
    UpdateWindow(hwnd_);
    if (GetParent() != nullptr) {
        // Sent last, when order and selection are final: the low word holds the new index, the
        // high word the old one. TCM_SETCURSEL raises no selection notification, so this message
        // is how the parent learns of the move.
        GetParent()->SendMessage(kTabMovedMessage, 0, MAKELPARAM(to, from));
    }
    return true;
}
