// A handler showing a fake session in a recording view, for the selection and mouse tests:
// points are given as cells and halves, and highlighted cells are read off the canvas.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/window/window_messages.h"
#include "terminal/emulation/display/term_event_handler.h"
#include "terminal/emulation/display/testing/recording_view.h"
#include "terminal/emulation/screen/tests/screen_helpers.h"

constexpr platform::UINT kLeftButton = static_cast<platform::UINT>(platform::MK_LBUTTON);
constexpr platform::UINT kRightButton = static_cast<platform::UINT>(platform::MK_RBUTTON);
constexpr platform::UINT kMiddleButton = static_cast<platform::UINT>(platform::MK_MBUTTON);
constexpr platform::UINT kShiftKey = static_cast<platform::UINT>(platform::MK_SHIFT);
constexpr platform::UINT kControlKey = static_cast<platform::UINT>(platform::MK_CONTROL);

// Records the URLs it is asked to open.
class RecordingUrlOpener : public IUrlOpener {
public:
    bool OpenUrlInBrowser(const YUnicodeString& url) override {
        opened.emplace_back(static_cast<const char16_t*>(url),
                            static_cast<std::size_t>(url.GetLength()));
        return true;
    }
    std::vector<std::u16string> opened;
};

class HandlerFixture : public testing::Test {
protected:
    // Message times well after the window got the focus.
    static constexpr platform::DWORD kTime = 100000;

    explicit HandlerFixture(FakeDisplaySessionSettings settings = {})
        : session(FakeDisplaySession::Create(settings)),
          view(settings.columns, settings.rows),
          handler(view.Roles(), 1252, options, commandLine) {
        view.SetHandler(&handler);
        handler.SetSession(session.Get());
        handler.SetClientWidth(RecordingView::kLeftMargin +
                               settings.columns * RecordingView::kCellWidth);
        handler.SetClientHeight(settings.rows * RecordingView::kCellHeight);
        handler.Mouse().SetUrlOpener(&opener);
    }
    ~HandlerFixture() override { handler.SetSession(nullptr); }

    TermScreen& Screen() { return session->GetScreen(); }

    // Scrolls count labelled lines ("line 0", ...) from the bottom row into the scrollback.
    void ScrollLines(int count) {
        for (int i = 0; i < count; ++i) {
            WriteAt(Screen(), Screen().GetRows() - 1, 0, "line " + std::to_string(i));
            Screen().ScrollUp(1);
        }
    }

    // Client points on the left or right half of a visible cell.
    static int X(int column, bool right = false) {
        return RecordingView::kLeftMargin + column * RecordingView::kCellWidth + (right ? 7 : 1);
    }
    static int Y(int row) { return row * RecordingView::kCellHeight + 5; }

    // A left-button drag from one client point to another, released there.
    void Drag(int x1, int y1, int x2, int y2, platform::DWORD time = kTime) {
        handler.Mouse().OnLButtonDown(kLeftButton, x1, y1, time);
        handler.Mouse().OnMouseMove(kLeftButton, x2, y2);
        handler.Mouse().OnLButtonUp(0, x2, y2);
    }

    // The selected text in UTF-8.
    std::string Selected(bool lineEnds = true) {
        std::u16string text;
        handler.Selection().GetSelectedText(text, lineEnds, false);
        return platform::FromUtf16(text, platform::CP_UTF8);
    }

    // The canvas shows the cell in inverse video (default colours: 7 on 0).
    bool Highlighted(int row, int column) {
        return view.Cell(column, row).background == FakeDisplaySession::DefaultPalette(7);
    }

    YUnknownPointer<FakeDisplaySession> session;
    RecordingView view;
    FakeDisplayOptions options;
    FakeDisplayCommandLine commandLine;
    RecordingUrlOpener opener;
    TermEventHandler handler;
};
