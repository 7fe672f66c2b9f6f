// TabStrip: the strip of a window's tabs ("SysTabControl32" taken over by the tab bar),
// one tab per session with the session as the tab's item data. Besides the control's own
// behaviour it lets the user drag a tab: inside the strip to reorder the tabs, or onto the
// strip or the terminal view of another window of this process to move the live session
// there. Every window runs on a thread of its own, so the strip only carries the request
// between the threads and the documents move the session.
//
// A drag offers a tab-information block (the source strip and the process id) under the
// clipboard format "YorlithSoftware_TabInfo". Tabs of another process are never taken.
// The drop is handed back to the source strip in a drop record (message 1045); the source
// strip reorders its own tabs (and tells its bar with 1025), or posts a move record to its
// own frame (1044). Each record is made for its one message and belongs to the window that
// receives it, which frees it; one that cannot be posted is freed by its sender.
//
// A double click on a tab sends 1026 (lParam: the tab) to the bar. Beside the tabs the strip
// takes the mouse (and drops) like the tabs.
#pragma once

#include <memory>

#include "platform/framework/ole_drop_target.h"
#include "platform/framework/wnd.h"

class TermSession;

// Sent to the bar after a reorder: lParam MAKELPARAM(new index, old index).
inline constexpr platform::UINT kTabMovedMessage = 1025;
// Sent to the bar after a double click on a tab: lParam the tab.
inline constexpr platform::UINT kTabDoubleClickedMessage = 1026;
// Posted to the frame of the source window: lParam a TabMoveRecord it frees.
inline constexpr platform::UINT kTabDroppedMessage = 1044;
// Posted to the source strip: lParam a TabDropRecord it frees.
inline constexpr platform::UINT kTabMoveRequestMessage = 1045;

// The block a dragged tab offers under the tab format: which strip it comes from, in which
// process. It never leaves the process, so the strip's handle keeps its native size.
struct TabInfo {
    platform::HWND strip = nullptr;
    platform::DWORD processId = 0;
};

// Where a dragged tab was dropped, as the destination tells the source strip.
struct TabDropRecord {
    platform::DWORD destinationThreadId = 0;
    platform::HWND destinationStrip = nullptr;
    int insertPosition = 0;
};

// Which tab moves where, as the source strip tells its frame. The session names the tab that
// was dragged, so that a tab closed or moved in the meantime is not mistaken for another.
struct TabMoveRecord {
    int tabIndex = -1;
    TermSession* session = nullptr;
    platform::DWORD destinationThreadId = 0;
    int insertPosition = 0;
};

class TabStrip : public platform::Wnd, public platform::OleDropTarget {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // The registered tab format; 0 when it cannot be registered (no drag then starts).
    static platform::CLIPFORMAT TabClipboardFormat();

    // Whether a dragged tab may be dropped on `target`, this strip or the terminal view of
    // this strip's window: the block must come from this process, and the view refuses its
    // own window's tab.
    bool CanAcceptTab(platform::OleDataObject* data, platform::HWND target) const;
    // Hands a drop to the source strip, to be inserted before tab `position` (negative:
    // after the last tab). False when the data holds no tab.
    bool DropTab(platform::OleDataObject* data, int position);
    // Moves the tab `from` to stand before tab `position` (the selection follows, see the
    // file comment) and tells the bar; false when nothing moved.
    bool MoveTabInStrip(int from, int position);

    // The tab whose drag this strip started (-1: none), where a tab dropped here goes, and
    // the insertion marker shown (empty: none), in client coordinates.
    int GetDragSourceIndex() const { return dragSource_; }
    int GetInsertPosition() const { return insertPosition_; }
    const platform::RECT& GetInsertMarker() const { return marker_; }
    // Places the insertion marker for a pointer at (x, y) and sets the insert position.
    void DrawInsertMarker(int x, int y);

    // The item data of a tab; null when the tab cannot be read.
    TermSession* GetTabSession(int index) const;
    int GetTabCount() const;

    platform::DROPEFFECT OnDragEnter(platform::Wnd* window, platform::OleDataObject* data,
                                     platform::DWORD keyState, platform::POINT point) override;
    platform::DROPEFFECT OnDragOver(platform::Wnd* window, platform::OleDataObject* data,
                                    platform::DWORD keyState, platform::POINT point) override;
    void OnDragLeave(platform::Wnd* window) override;
    bool OnDrop(platform::Wnd* window, platform::OleDataObject* data, platform::DROPEFFECT effect,
                platform::POINT point) override;

protected:
    platform::LRESULT OnLButtonDown(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnLButtonDblClk(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnNcHitTest(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnPaint(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnTabMoveRequest(platform::WPARAM wParam, platform::LPARAM lParam);

private:
    // Scrolls the tabs when a drag rests beside the strip's ends.
    void AutoScroll(int x, int y);
    void EraseInsertMarker();
    int HitTest(platform::POINT point, platform::UINT* flags = nullptr) const;
    platform::RECT ItemRect(int index) const;

    int dragSource_ = -1;
    TermSession* dragSession_ = nullptr;
    int insertPosition_ = 0;
    platform::RECT marker_{};
};
