// The main frame: its window class, closing, and the requests of other instances.
#include "terminal/frame/main_frame.h"

#include "platform/framework/message_map.h"
#include "terminal/frame/handover_buffer.h"

using namespace platform;

const MessageMap* MainFrame::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&MainFrame::OnClose>(WM_CLOSE),
        MapMessage<&MainFrame::OnTabTitles>(kTabTitlesMessage),
        MapMessage<&MainFrame::OnOpenAsTabs>(kOpenAsTabsMessage),
        MapMessage<&MainFrame::OnOpenInNewWindow>(kOpenInNewWindowMessage),
    };
    static const MessageMap map = MessageMap::Of<FrameWnd>(entries);
    return &map;
}

bool MainFrame::PreCreateWindow(CREATESTRUCTW& create) {
    create.lpszClass = kWindowClassName;
    create.style &= ~FWS_ADDTOTITLE;
    return FrameWnd::PreCreateWindow(create);
}

ITermDoc* MainFrame::TakingDocument() const {
    return document_ != nullptr && !document_->IsClosing() ? document_ : nullptr;
}

LRESULT MainFrame::OnClose(WPARAM wParam, LPARAM lParam) {
    if (document_ != nullptr) {
        if (document_->IsClosing()) {
            return 0;
        }
        document_->SetClosing(true);
    }
    return FrameWnd::OnClose(wParam, lParam);
}

LRESULT MainFrame::OnTabTitles(WPARAM, LPARAM lParam) {
    ITermDoc* document = TakingDocument();
    if (document == nullptr) {
        return 0;
    }
    return static_cast<LRESULT>(
        WriteTabTitles(document->GetTabTitles(), static_cast<DWORD>(lParam)));
}

LRESULT MainFrame::OnOpenAsTabs(WPARAM, LPARAM lParam) {
    ITermDoc* document = TakingDocument();
    if (document == nullptr) {
        return 0;
    }
    const auto strings = ReadHandoverStrings(static_cast<DWORD>(lParam), 1);
    return strings && document->OpenHandedOverCommandLine(strings->front()) ? 1 : 0;
}

LRESULT MainFrame::OnOpenInNewWindow(WPARAM wParam, LPARAM lParam) {
    ITermDoc* document = TakingDocument();
    if (document == nullptr) {
        return 0;
    }
    const auto strings =
        ReadHandoverStrings(static_cast<DWORD>(lParam), static_cast<DWORD>(wParam));
    return strings && document->OpenSessionsInNewWindow(*strings) ? 1 : 0;
}
