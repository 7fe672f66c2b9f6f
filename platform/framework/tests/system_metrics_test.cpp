// System metrics agree with the frames the window core draws; the wheel lines, the caret
// blink rate and the work area read back, and a change reaches every top-level window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/errors.h"
#include "platform/framework/monitors.h"
#include "platform/framework/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"

namespace platform {
namespace {

// Checks the metrics and settings calls against observable results: the rectangles of real
// windows, values read back after a set, and the WM_SETTINGCHANGE messages that windows receive.
// The test window procedure records those messages in one list that outlives a test, so a test
// clears it before counting and pumps the queue before looking. Settings changed here are put back
// to their earlier values before the second test ends.
std::vector<MSG>& SettingChanges() {
    static std::vector<MSG> seen;
    return seen;
}

// Records the message and still passes it on. Time and point are stored as zeros, so only the
// window, message and parameters of an entry mean anything.
LRESULT SettingsProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTINGCHANGE) {
        SettingChanges().push_back(MSG{window, message, wParam, lParam, 0, {}});
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Every call registers the class again; the result is ignored because a repeat fails harmlessly on
// the existing class.
HWND MakeWindow(DWORD style, HWND parent = nullptr) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &SettingsProcedure;
    windowClass.lpszClassName = u"SettingsTestWindow";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, u"SettingsTestWindow", u"", style, 10, 10, 300, 200, parent, nullptr,
                           nullptr, nullptr);
}

TEST(SystemMetrics, TheFrameMetricsAreThoseOfTheWindowsFrames) {
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL);
    RECT outer{};
    RECT client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so `client.right` is already its width. The frame counts
    // twice, once for each side, and the vertical scroll bar once.
    EXPECT_EQ(outer.right - outer.left - client.right,
              2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(outer.bottom - outer.top - client.bottom, 2 * GetSystemMetrics(SM_CYFRAME) +
                                                            GetSystemMetrics(SM_CYCAPTION) +
                                                            GetSystemMetrics(SM_CYHSCROLL));
    DestroyWindow(window);
    // Only the width is compared for this window: the two frame styles together make up
    // WS_CAPTION, so the height would include a title bar as well.
    window = MakeWindow(WS_POPUP | WS_DLGFRAME | WS_BORDER);
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    EXPECT_EQ(outer.right - outer.left - client.right, 2 * GetSystemMetrics(SM_CXDLGFRAME));
    DestroyWindow(window);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON) * 2, GetSystemMetrics(SM_CXICON));
    EXPECT_GT(GetSystemMetrics(SM_CYMENU), 0);
    // An index that names no metric yields 0.
    EXPECT_EQ(GetSystemMetrics(-1), 0);
}

TEST(SystemMetrics, SettingsReadBackAndTheirChangeReachesTheTopLevelWindows) {
    // The second monitor lies left of the primary one, so the virtual screen starts at -1024 and
    // is 1024 + 1280 = 2304 wide. The work area is that of the monitor at the origin, whose bottom
    // is 990 and not 1024.
    SetMonitorLayout({{RECT{0, 0, 1280, 1024}, RECT{0, 0, 1280, 990}},
                      {RECT{-1024, 0, 0, 768}, RECT{-1024, 0, 0, 768}}});
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.bottom, 990);
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), -1024);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2304);
    SetMonitorLayout({});

    UINT lines = 0;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 3u);
    HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW);
    HWND child = MakeWindow(WS_CHILD, frame);
    // The child and the message-only window share the recording procedure, so a change sent to
    // either of them would raise the count above one.
    HWND messages = MakeWindow(0, HWND_MESSAGE);
    SettingChanges().clear();
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 5, nullptr, SPIF_SENDCHANGE));
    PumpUntilIdle();
    ASSERT_EQ(SettingChanges().size(), 1u) << "the top-level window alone";
    EXPECT_EQ(SettingChanges()[0].hwnd, frame);
    EXPECT_EQ(SettingChanges()[0].wParam, SPI_SETWHEELSCROLLLINES);
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    EXPECT_EQ(lines, 5u);
    // Puts the asserted starting value of 3 back and, in the same step, shows that a silent change
    // leaves the list at one entry.
    SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
    PumpUntilIdle();
    EXPECT_EQ(SettingChanges().size(), 1u) << "without SPIF_SENDCHANGE nobody is told";

    // Fonts are smoothed unless a setting says otherwise.
    BOOL smoothing = FALSE;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &smoothing, 0));
    EXPECT_TRUE(smoothing);
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETFONTSMOOTHING, FALSE, nullptr, 0));
    SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &smoothing, 0);
    EXPECT_FALSE(smoothing);
    SystemParametersInfoW(SPI_SETFONTSMOOTHING, TRUE, nullptr, 0);

    const UINT blink = GetCaretBlinkTime();
    SetCaretBlinkTime(700);
    // The fallback 530 differs from the 700 just set, so reading 700 proves that the value came
    // from the setting. Section and key names match whatever their case, and a key that is not
    // there gives the caller's fallback, here 42.
    EXPECT_EQ(GetProfileIntW(u"windows", u"CursorBlinkRate", 530), 700u);
    EXPECT_EQ(GetProfileIntW(u"Windows", u"cursorblinkrate", 530), 700u);
    EXPECT_EQ(GetProfileIntW(u"windows", u"Beep", 42), 42u);
    SetCaretBlinkTime(blink);

    // A get without a place for the result fails and sets the last error; an unknown action fails
    // too.
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(SystemParametersInfoW(0x4711, 0, &lines, 0));
    // The child goes before its frame, since destroying the frame would destroy it and leave a
    // stale handle.
    DestroyWindow(messages);
    DestroyWindow(child);
    DestroyWindow(frame);
}

}  // namespace
}  // namespace platform
