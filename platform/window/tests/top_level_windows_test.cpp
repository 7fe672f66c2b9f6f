// What the window manager keeps for top-level windows: the placement record and the
// normal rectangle through minimise and maximise, always on top, opacity, attention, icons,
// resize increments, the foreground window, the last active pop-up, and class names; the
// back end hears of each change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_test_hooks.h"
#include "window_test_support.h"

namespace platform {
namespace {

using test::MakeRecordingWindow;
using test::MessageLog;

// A back end that writes one line per change it hears of.
class RecordingBackend : public WindowBackend {
public:
    // Creation and destruction write no line, so the expected lists hold changes alone.
    void TopLevelCreated(HWND) override {}
    void TopLevelDestroyed(HWND) override {}
    void TopLevelChanged(HWND window, WindowChange change) override {
        // The change's numeric value is the index, so the names must keep the order of
        // WindowChange and cover each of its values.
        static const char* const names[] = {"shown", "placed", "text", "attributes", "foreground"};
        lines.push_back(MessageLog::Get().NameOf(window) + " " + names[static_cast<int>(change)]);
    }
    // Swapping empties the record, so a check sees just the changes since the last Take.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
    std::vector<std::string> lines;
};

// Puts the recording back end in place for the length of one test. The windows are not tracked
// here: a test destroys its own.
class TopLevelWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageLog::Get().Clear();
        previous_ = SetWindowBackend(&backend);
    }
    void TearDown() override {
        // The earlier back end returns before the pump, so changes made by late messages no longer
        // reach the member, which goes away with the fixture.
        SetWindowBackend(previous_);
        PumpUntilIdle();
        MessageLog::Get().Clear();
    }

    RecordingBackend backend;

private:
    WindowBackend* previous_ = nullptr;
};

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

TEST_F(TopLevelWindowsTest, TheNormalRectangleOutlivesMaximisingAndMinimising) {
    HWND window = MakeRecordingWindow("frame", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    MoveWindow(window, 100, 80, 500, 300, TRUE);
    // MoveWindow takes a size, a RECT holds edges: 100 + 500 = 600 and 80 + 300 = 380.
    const RECT normal{100, 80, 600, 380};

    // Maximised, the window manager gives it the whole screen; the normal place stays.
    ShowWindow(window, SW_SHOWMAXIMIZED);
    SetWindowPos(window, nullptr, 0, 0, 1920, 1080, SWP_NOZORDER);
    WINDOWPLACEMENT placement{};
    ASSERT_TRUE(GetWindowPlacement(window, &placement));
    // The record went in with a length of zero; the call fills the length in itself.
    EXPECT_EQ(placement.length, sizeof(WINDOWPLACEMENT));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_TRUE(SameRect(placement.rcNormalPosition, normal));

    // Minimised from maximised, a restore maximises again.
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(GetWindowPlacement(window, &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    // This flag is what sends the next restore to maximised. It therefore takes two restores to
    // get from here to the normal rectangle.
    EXPECT_EQ(placement.flags, WPF_RESTORETOMAXIMIZED);
    ShowWindow(window, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(window));

    // Back to normal, the window takes its normal rectangle, told as a move and a size.
    MessageLog::Get().Take();
    // Both records are emptied so that the lists below hold the effects of the second restore and
    // nothing earlier.
    backend.Take();
    ShowWindow(window, SW_RESTORE);
    EXPECT_TRUE(SameRect(WindowRect(window), normal));
    EXPECT_EQ(MessageLog::Get().Take(),
              (std::vector<std::string>{"frame WM_MOVE", "frame WM_SIZE"}));
    EXPECT_EQ(backend.Take(), (std::vector<std::string>{"frame shown", "frame placed"}));
    DestroyWindow(window);
}

TEST_F(TopLevelWindowsTest, AStoredPlacementComesBackWhereItWas) {
    HWND first = MakeRecordingWindow("first", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    MoveWindow(first, 30, 40, 640, 480, TRUE);
    ShowWindow(first, SW_SHOWMAXIMIZED);
    // Minimising on top of maximising gives a record with three things to carry over: the normal
    // rectangle, the minimised state and the way back to maximised.
    ShowWindow(first, SW_SHOWMINIMIZED);
    WINDOWPLACEMENT stored{};
    ASSERT_TRUE(GetWindowPlacement(first, &stored));

    // Made without WS_VISIBLE, so the window can become visible below through the placement alone.
    HWND second = MakeRecordingWindow("second", nullptr, WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(SetWindowPlacement(second, &stored));
    EXPECT_TRUE(IsWindowVisible(second));
    EXPECT_TRUE(IsIconic(second));
    WINDOWPLACEMENT read{};
    ASSERT_TRUE(GetWindowPlacement(second, &read));
    EXPECT_TRUE(read == stored);
    ShowWindow(second, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(second));
    ShowWindow(second, SW_SHOWNORMAL);
    // The size comes back as edges: 30 + 640 = 670 and 40 + 480 = 520.
    EXPECT_TRUE(SameRect(WindowRect(second), RECT{30, 40, 670, 520}));

    // A record of another length or with no show command changes nothing.
    WINDOWPLACEMENT wrong = stored;
    // A rectangle unlike the stored one, so that a refused record applied in part would show in
    // the check after the loop.
    wrong.rcNormalPosition = RECT{0, 0, 10, 10};
    // The first pair spoils the length, the second the show command, so each refusal has one
    // cause. The UINT casts give both pairs the same type, which the braced list needs; a bare
    // sizeof would make the second a different one.
    for (const auto& [length, show] : {std::pair{UINT{40}, UINT{SW_SHOWNORMAL}},
                                       std::pair{UINT{sizeof(WINDOWPLACEMENT)}, UINT{11}}}) {
        wrong.length = length;
        wrong.showCmd = show;
        EXPECT_FALSE(SetWindowPlacement(second, &wrong));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_TRUE(SameRect(WindowRect(second), RECT{30, 40, 670, 520}));
    DestroyWindow(second);
    DestroyWindow(first);
}

TEST_F(TopLevelWindowsTest, WhatTheWindowManagerShowsIsKeptAndTold) {
    HWND window = MakeRecordingWindow("frame", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Drops what creating the window reported; the counts below start from here.
    backend.Take();
    // Reads the attributes afresh at each call, so an expectation sees the state at that moment
    // and not a copy from the start.
    auto attributes = [&] {
        TopLevelAttributes read{};
        EXPECT_TRUE(GetTopLevelAttributes(window, &read));
        return read;
    };

    // Always on top.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(attributes().alwaysOnTop);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(attributes().alwaysOnTop);
    // One line for going on top and one for leaving it. With SWP_NOMOVE and SWP_NOSIZE no "placed"
    // line joins them.
    EXPECT_EQ(backend.Take(), (std::vector<std::string>{"frame attributes", "frame attributes"}));

    // Opacity needs WS_EX_LAYERED, and goes when the style goes.
    EXPECT_FALSE(SetLayeredWindowAttributes(window, 0, 128, LWA_ALPHA));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    // The style alone leaves the window fully opaque; the alpha has to be set separately.
    EXPECT_EQ(attributes().opacity, 255);
    ASSERT_TRUE(SetLayeredWindowAttributes(window, 0, 128, LWA_ALPHA));
    EXPECT_EQ(attributes().opacity, 128);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(window, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(flags, LWA_ALPHA);
    SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) & ~WS_EX_LAYERED);
    EXPECT_EQ(attributes().opacity, 255);
    // Three lines: style set, alpha set, style cleared. The refused call at the start of this part
    // tells nothing.
    EXPECT_EQ(backend.Take(), (std::vector<std::string>{"frame attributes", "frame attributes",
                                                        "frame attributes"}));

    // Attention, icons and resize increments; repeating a value tells nothing.
    EXPECT_FALSE(FlashWindow(window, TRUE));
    // The result is the state before the call: false for the first, true for the repeat, and true
    // again for the call that turns attention off.
    EXPECT_TRUE(FlashWindow(window, TRUE));
    EXPECT_TRUE(attributes().attention);
    EXPECT_TRUE(FlashWindow(window, FALSE));
    // The value is merely compared with what comes back; no icon is loaded for it here.
    const auto icon = reinterpret_cast<HICON>(std::uintptr_t{0x5150});
    EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
    // The two icon sizes are kept apart, so setting the big one leaves the small one empty.
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_EQ(attributes().bigIcon, icon);
    ASSERT_TRUE(SetResizeIncrements(window, SIZE{4, 30}, SIZE{8, 16}));
    ASSERT_TRUE(SetResizeIncrements(window, SIZE{4, 30}, SIZE{8, 16}));
    // The base size is passed first and the step second, hence 8 from the second SIZE and 30 from
    // the first.
    EXPECT_EQ(attributes().resizeStep.cx, 8);
    EXPECT_EQ(attributes().resizeBase.cy, 30);
    // Six calls could have changed something and four did: attention on, attention off, the icon
    // and the first increments.
    EXPECT_EQ(backend.Take(), (std::vector<std::string>{"frame attributes", "frame attributes",
                                                        "frame attributes", "frame attributes"}));
    DestroyWindow(window);
}

TEST_F(TopLevelWindowsTest, TheForegroundWindowIsTheTopLevelWindowAskedFor) {
    HWND back = MakeRecordingWindow("back", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND front = MakeRecordingWindow("front", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = MakeRecordingWindow("child", back, WS_CHILD | WS_VISIBLE);
    backend.Take();
    // A child cannot be the foreground window itself, so the request goes to its top-level window.
    ASSERT_TRUE(SetForegroundWindow(child));
    EXPECT_EQ(GetForegroundWindow(), back);
    // The window also rises: "back" was made first, yet it now heads the order in which "front"
    // stands.
    EXPECT_EQ(GetWindow(front, GW_HWNDFIRST), back);
    EXPECT_EQ(backend.Take(), (std::vector<std::string>{"back foreground"}));
    EXPECT_FALSE(SetForegroundWindow(reinterpret_cast<HWND>(std::uintptr_t{0x7})));
    DestroyWindow(back);
    // The remaining visible window does not take over by itself; the foreground stays empty until
    // someone asks for it.
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    DestroyWindow(front);
}

TEST_F(TopLevelWindowsTest, TheLastActivePopupIsTheVisibleOwnedWindowOnTop) {
    HWND owner = MakeRecordingWindow("owner", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // With no owned pop-up the answer is the owner itself.
    EXPECT_EQ(GetLastActivePopup(owner), owner);
    HWND dialog = MakeRecordingWindow("dialog", owner, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    HWND hidden = MakeRecordingWindow("hidden", owner, WS_POPUP | WS_CAPTION);
    // The hidden window was made later but is passed over because it is not visible.
    EXPECT_EQ(GetLastActivePopup(owner), dialog);
    ShowWindow(hidden, SW_SHOW);
    BringWindowToTop(hidden);
    EXPECT_EQ(GetLastActivePopup(owner), hidden);
    // In Win32 owned windows go with their owner, so both pop-ups need no call of their own.
    DestroyWindow(owner);
    EXPECT_EQ(GetLastActivePopup(owner), nullptr);
}

TEST_F(TopLevelWindowsTest, ClassNamesAreCopiedAsRegistered) {
    HWND window = MakeRecordingWindow("named", nullptr, WS_OVERLAPPEDWINDOW);
    char16_t name[64] = {};
    // The count leaves out the terminating null: 9 + 4 + 6 letters and two spaces make 21.
    EXPECT_EQ(GetClassNameW(window, name, 64), 21);
    EXPECT_EQ(std::u16string(name), u"Recording Test Window");
    char16_t cut[5] = {};
    // Five units hold four characters and the null, so a short buffer cuts the name and still ends
    // it.
    EXPECT_EQ(GetClassNameW(window, cut, 5), 4);
    EXPECT_EQ(std::u16string(cut), u"Reco");
    DestroyWindow(window);
    EXPECT_EQ(GetClassNameW(window, name, 64), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace
}  // namespace platform
