// MainFrame: the top-level window of the terminal program, one per window thread. Its
// document template makes it together with the window's document and view; the frame
// lives and dies with that thread.
//
// The frame's window class is "Yorlith Software - Ondrel", which the application registers
// and by which later starts of the program find a running window (FindWindowW, across the
// user's processes). The frame answers their requests (messages 1056 to 1058) on its own
// thread, through its document (ITermDoc, term_doc_interface.h):
//   1056 (lParam: the size of the tab-title mapping, or 0 to ask for it): the window's tab
//        titles written to the mapping (handover_buffer.h); the bytes written or needed, 0
//        when the mapping is too small;
//   1057 (lParam: the bytes of the hand-over mapping): one string, another start's command
//        line, whose sessions open as tabs here;
//   1058 (wParam: the number of strings, lParam: their bytes): session paths that open
//        together in a new window.
// 1057 and 1058 answer 1 when the window took the request, 0 when it could not (no
// document, a window that is closing, a mapping that could not be read): the sender then
// starts on its own, so nothing it asked for is lost. The frame's title is not extended
// with the document's name.
#pragma once

#include "platform/framework/frame_wnd.h"
#include "terminal/session/host/term_doc_interface.h"

class MainFrame : public platform::FrameWnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // The window class the application registers for its frames.
    static constexpr char16_t kWindowClassName[] = u"Yorlith Software - Ondrel";
    // The frame's resources (menu, accelerators, icon) and the window style it is made with.
    static constexpr platform::UINT kResourceId = 128;
    static constexpr platform::DWORD kFrameStyle = 0x00CF0000;
    // The requests of other instances.
    static constexpr platform::UINT kTabTitlesMessage = 1056;
    static constexpr platform::UINT kOpenAsTabsMessage = 1057;
    static constexpr platform::UINT kOpenInNewWindowMessage = 1058;

    ITermDoc* GetTermDoc() const { return document_; }
    void SetTermDoc(ITermDoc* document) { document_ = document; }

    bool PreCreateWindow(platform::CREATESTRUCTW& create) override;

protected:
    platform::LRESULT OnClose(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnTabTitles(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnOpenAsTabs(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnOpenInNewWindow(platform::WPARAM wParam, platform::LPARAM lParam);

private:
    // The document, when it takes requests now.
    ITermDoc* TakingDocument() const;

    ITermDoc* document_ = nullptr;
};
