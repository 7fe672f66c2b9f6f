// A terminal display on a recording view: a fake session with a 24 x 80 screen and a
// scrollback of 100 lines, a colour scheme whose colours are easy to tell apart, and
// helpers that write cells and paint.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string_view>

#include "terminal/emulation/display/term_event_handler.h"
#include "terminal/emulation/display/testing/recording_view.h"

// Rectangles read as "left,top,right,bottom" in failure messages.
inline void PrintTo(const TermRect& rect, std::ostream* out) {
    *out << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
}

class DisplayFixture : public ::testing::Test {
public:
    // Scheme colours: foreground i is 0x0000F0 + i, background i is 0x00B000 + i * 0x100.
    static COLORREF SchemeForeground(int i) { return 0x0000F0u + static_cast<COLORREF>(i); }
    static COLORREF SchemeBackground(int i) {
        return 0x00B000u + static_cast<COLORREF>(i) * 0x100u;
    }
    static COLORREF Palette(int i) { return FakeDisplaySession::DefaultPalette(i); }

    static TermColorScheme TestScheme() {
        TermColorScheme scheme;
        for (int i = 0; i < TermColorScheme::kColorCount; ++i) {
            scheme.foreground[i] = SchemeForeground(i);
            scheme.background[i] = SchemeBackground(i);
        }
        return scheme;
    }

    explicit DisplayFixture(const FakeDisplaySessionSettings& settings = {},
                            platform::UINT codePage = 1252)
        : view(80, 24) {
        Build(settings, codePage);
    }

    // A new session and handler with these settings.
    void Build(const FakeDisplaySessionSettings& settings, platform::UINT codePage = 1252) {
        handler.reset();
        session = FakeDisplaySession::Create(settings);
        handler = std::make_unique<TermEventHandler>(view.Roles(), codePage, options, commandLine);
        view.SetHandler(handler.get());
        handler->SetSession(session.Get());
        handler->Painter().SetColorScheme(TestScheme());
        SetClientSize(RecordingView::kLeftMargin + 80 * RecordingView::kCellWidth,
                      24 * RecordingView::kCellHeight);
        // The screen takes the sizes the view gives the session.
        view.onResizeTerminal = [this](int rows, int columns) {
            Screen().Resize(rows, columns, Screen().GetScrollbackCapacity());
            return true;
        };
    }

    // The client size of both the view and the handler.
    void SetClientSize(int width, int height) {
        view.clientWidth = width;
        view.clientHeight = height;
        handler->SetClientWidth(width);
        handler->SetClientHeight(height);
    }

    TermScreen& Screen() { return session->GetScreen(); }

    // Writes text into a row's cells with one attribute and one pair of colours.
    void Put(int row, int column, std::string_view text, platform::BYTE attributes = 0,
             int foreground = TERM_DEFAULT_FOREGROUND, int background = TERM_DEFAULT_BACKGROUND) {
        Screen().GetLine(row)->PutCells(
            column, reinterpret_cast<const platform::BYTE*>(text.data()),
            static_cast<int>(text.size()), attributes, foreground, background);
    }

    // Invalidates the whole client area and paints it.
    void PaintAll() {
        view.InvalidateRect(nullptr);
        view.UpdateWindow();
    }

    // Draws cells of a row at once, as output does.
    void Draw(int row, int first, int last, int flags = 0) {
        ScopedClientDC dc(view);
        handler->Painter().DrawCells(dc.Get(), handler->Painter().PaintStyle(), row,
                                     *Screen().GetLine(row), first, last, flags);
    }

    RecordingView view;
    FakeDisplayOptions options;
    FakeDisplayCommandLine commandLine;
    YUnknownPointer<FakeDisplaySession> session;
    std::unique_ptr<TermEventHandler> handler;
};
