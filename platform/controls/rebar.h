// A rebar: a control bar along the top (or bottom) of a frame that holds other windows,
// usually control bars, as its bands. The bands keep their order in rows: a band starts a
// new row when it asks to (RBBS_BREAK); in a row each band is as wide as it asks (a control
// bar's CalcFixedLayout, else its window's width) and the last one takes the rest of the
// row; a row is as high as its highest band. Hidden bands take no room. The rebar is as
// high as its rows; it lays its bands out whenever its size changes (after showing or
// hiding a band, the frame is to lay out again). Bands have no grippers.
#pragma once

#include <vector>

#include "platform/framework/control_bar.h"
#include "platform/framework/wnd.h"

namespace platform {

constexpr DWORD RBBS_BREAK = 0x00000001;
constexpr DWORD RBBS_NOGRIPPER = 0x00000100;

class ReBar : public Wnd, public ControlBar {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // `style`: the bar style (CBRS_ALIGN_TOP or CBRS_ALIGN_BOTTOM) and the window style.
    bool Create(FrameWnd* frame, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT id = AFX_IDW_REBAR);
    // Adds a window as the last band (it becomes the rebar's child); false for no window.
    bool AddBar(Wnd* band, DWORD bandStyle = RBBS_NOGRIPPER);
    int GetBandCount() const { return static_cast<int>(bands_.size()); }

    HWND GetBarWindow() const override { return GetSafeHwnd(); }
    SIZE CalcFixedLayout(bool stretch, bool horizontal) override;
    // Passes the update on to the bands that are control bars.
    void OnUpdateCmdUI(FrameWnd* target, bool disableIfNoHandler) override;

protected:
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);

private:
    struct Band {
        HWND window;
        DWORD style;
    };
    // The visible bands' places for a rebar of that width, and the height they take.
    std::vector<RECT> Layout(int width, int* height) const;
    SIZE BandSize(HWND window) const;

    std::vector<Band> bands_;
};

}  // namespace platform
