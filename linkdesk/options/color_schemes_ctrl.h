// The preview of the colour-scheme editor (ColorSchemesCtrl) and the drawing of sample text
// in a pair of colours (DrawSampleText), which the session's appearance page uses too.
//
// The preview shows each display attribute's name in that attribute's colours, 2 rows
// ("Normal", "Bold") or all 8, in the font "vt100" 15 pixels high; the selected rows are
// framed in the Normal foreground. A click selects the row under the pointer, a Ctrl+click
// adds it to the selection or takes it out (which may leave no row selected); after each
// such click the owner gets 0x400 (WM_USER). While the scheme's blink switch is on, the text
// of the blinking attributes (4 to 7) takes its background colour in every second phase of
// the blink timer. The preview reads the scheme it is given live and never owns it.
#pragma once

#include <array>

#include "linkdesk/config/color_scheme.h"
#include "platform/framework/wnd.h"

// The name of display attribute 0-7 (bits: 1 bold, 2 underline, 4 blink).
const char16_t* AttributeName(int attribute);

// Fills the rectangle with the colour (the context's background colour becomes it).
void FillSolidRect(platform::HDC dc, const platform::RECT& rect, platform::COLORREF color);

// DrawSampleText flags.
inline constexpr platform::UINT kSampleOverstrikeBold = 1;
inline constexpr platform::UINT kSampleUnderline = 2;

// Fills the text's cells with the background, draws the text opaque at (x, y), again one
// pixel to the right for an overstruck bold, and a line of the text colour at
// y + lineHeight - 2 for an underline.
void DrawSampleText(platform::HDC dc, platform::COLORREF textColor,
                    platform::COLORREF backgroundColor, platform::UINT flags, int x, int y,
                    int charWidth, int lineHeight, const char16_t* text, int length);

class ColorSchemesCtrl : public platform::Wnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kControlId = 1018;
    static constexpr platform::UINT_PTR kBlinkTimerId = 5;
    // The blink period when the caller gives none (0).
    static constexpr platform::UINT kDefaultBlinkInterval = 530;

    // `blinkInterval` in milliseconds; 0 means the default.
    ColorSchemesCtrl(ProfileColorScheme& scheme, platform::UINT blinkInterval);

    // Makes the visible child window "SampleText" in `rect` of the parent and starts the
    // blink timer.
    bool Create(platform::Wnd* parent, const platform::RECT& rect);

    // Shows `count` rows (2 or 8) with only Normal selected.
    void SetAttributeCount(int count);
    int GetAttributeCount() const { return attributeCount_; }
    // Makes row `attribute` the whole selection.
    void SelectAttribute(int attribute);
    unsigned GetSelectionMask() const { return selectionMask_; }
    // The attributes an edit applies to: the selection with 8 rows; with 2 rows the four
    // non-bold attributes for Normal (0x55), the four bold ones for Bold (0xAA).
    unsigned GetEffectiveMask() const;

    platform::UINT GetBlinkInterval() const { return blinkInterval_; }
    int GetBlinkPhase() const { return blinkPhase_; }

private:
    platform::LRESULT OnPaint(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnTimer(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnLeftButtonDown(platform::WPARAM wParam, platform::LPARAM lParam);

    // Draws the rows (and keeps their rectangles).
    void PaintRows(platform::HDC dc);
    void InvalidateRows(unsigned mask);

    ProfileColorScheme& scheme_;
    int attributeCount_;
    std::array<platform::RECT, 8> rowRects_{};
    unsigned selectionMask_ = 1;
    platform::UINT blinkInterval_;
    int blinkPhase_ = 0;
};
