// The cursor: WM_SETCURSOR before the mouse messages of the input, its hit-test codes, the
// default procedure's parent-first answer and class cursor, and the system cursors.
#include <gtest/gtest.h>

#include <set>

#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_test_hooks.h"
#include "window_test_support.h"

namespace platform {
namespace {

using test::MessageLog;

constexpr char16_t kCursorPlainClass[] = u"Cursor Test Plain";
constexpr char16_t kCursorIBeamClass[] = u"Cursor Test IBeam";
constexpr char16_t kCursorCrossClass[] = u"Cursor Test Cross";

// The WM_SETCURSOR parameters a window saw, "<name> <hit> <mouse message>".
std::vector<std::string> cursorQuestions;

void RegisterCursorClass(const char16_t* name, HCURSOR cursor) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = test::RecordingProc;
    windowClass.hCursor = cursor;
    windowClass.lpszClassName = name;
    RegisterClassW(&windowClass);
}

class WindowCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageLog::Get().Clear();
        cursorQuestions.clear();
        RegisterCursorClass(kCursorPlainClass, nullptr);
        RegisterCursorClass(kCursorIBeamClass, LoadSystemCursor(IDC_IBEAM));
        parent_ = test::MakeRecordingWindow("parent", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                            kCursorPlainClass);
        child_ =
            test::MakeRecordingWindow("child", parent_, WS_CHILD | WS_VISIBLE, kCursorIBeamClass);
        for (auto [window, name] : {std::pair{parent_, "parent"}, std::pair{child_, "child"}}) {
            Note(window, name, std::nullopt);
        }
        SetCursor(LoadSystemCursor(IDC_WAIT));
        PumpUntilIdle();
        MessageLog::Get().Take();
    }
    void TearDown() override {
        DestroyWindow(parent_);
        PumpUntilIdle();
        MessageLog::Get().Clear();
        SetCursor(nullptr);
    }
    // Records the window's WM_SETCURSOR questions; answers `answer`, or as the default
    // procedure does when none is given.
    static void Note(HWND window, std::string name, std::optional<LRESULT> answer) {
        MessageLog::Get().Reply(
            window, WM_SETCURSOR, [window, name, answer](WPARAM wParam, LPARAM lParam) {
                const auto value = static_cast<std::uintptr_t>(lParam);
                const bool own = reinterpret_cast<HWND>(wParam) == window;
                cursorQuestions.push_back(name + (own ? " own " : " child's ") +
                                          std::to_string(LOWORD(value)) + " " +
                                          std::to_string(HIWORD(value)));
                return answer ? *answer : DefWindowProcW(window, WM_SETCURSOR, wParam, lParam);
            });
    }
    HWND parent_ = nullptr;
    HWND child_ = nullptr;
};

TEST_F(WindowCursorTest, WindowUnderPointerChoosesBeforeItsMouseMessage) {
    ASSERT_TRUE(InjectMouseInput(child_, WM_MOUSEMOVE, 5, 5));
    ASSERT_TRUE(InjectMouseInput(child_, WM_LBUTTONDOWN, 5, 5));
    PumpUntilIdle();
    // The child says where the pointer is (132, WM_NCHITTEST), then asks its parent first;
    // neither answers, so the child's class cursor shows.
    EXPECT_EQ(cursorQuestions,
              (std::vector<std::string>{"child own 1 512", "parent child's 1 512",
                                        "child own 1 513", "parent child's 1 513"}));
    EXPECT_EQ(
        MessageLog::Get().Take(),
        (std::vector<std::string>{"child 132", "child 32", "parent 32", "child 512", "child 132",
                                  "child 32", "parent 32", "child WM_LBUTTONDOWN"}));
    EXPECT_EQ(GetCursor(), LoadSystemCursor(IDC_IBEAM));
}

TEST_F(WindowCursorTest, HitTestCodesAndDefaultCursors) {
    const HCURSOR wait = LoadSystemCursor(IDC_WAIT);
    const HCURSOR cross = LoadSystemCursor(IDC_CROSS);
    RegisterCursorClass(kCursorCrossClass, cross);
    const HWND crossed = test::MakeRecordingWindow(
        "crossed", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, kCursorCrossClass);
    Note(crossed, "crossed", std::nullopt);
    SetWindowPos(child_, nullptr, 0, 0, 10, 10, SWP_NOZORDER);
    struct HitCase {
        const char* name;
        HWND window;
        POINT point;  // client coordinates
        WORD hit;
        HCURSOR shown;
    };
    // The class cursor shows over the client area; over the frame, and for a class without a
    // cursor, the cursor stays.
    const std::vector<HitCase> cases{
        {"client area", crossed, {200, 100}, HTCLIENT, cross},
        {"caption", crossed, {100, -10}, HTCAPTION, wait},
        {"left frame", crossed, {-2, 50}, HTBORDER, wait},
        {"bottom frame", crossed, {100, 174}, HTBORDER, wait},
        {"client area without a class cursor", parent_, {200, 100}, HTCLIENT, wait},
    };
    RECT client{};
    GetClientRect(crossed, &client);
    ASSERT_EQ(client.bottom, 172);  // the caption and a thick frame around 300 x 200
    for (const HitCase& test : cases) {
        SCOPED_TRACE(test.name);
        SetCursor(wait);
        cursorQuestions.clear();
        ASSERT_TRUE(InjectMouseInput(test.window, WM_MOUSEMOVE, test.point.x, test.point.y));
        PumpUntilIdle();
        const std::string name = test.window == crossed ? "crossed" : "parent";
        EXPECT_EQ(cursorQuestions,
                  (std::vector<std::string>{name + " own " + std::to_string(test.hit) + " 512"}));
        EXPECT_EQ(GetCursor(), test.shown);
    }
    DestroyWindow(crossed);
}

TEST_F(WindowCursorTest, NoQuestionWhenAnsweredCapturedOrPosted) {
    const HCURSOR wait = LoadSystemCursor(IDC_WAIT);
    // A parent that sets the cursor itself keeps the child's class cursor away.
    Note(parent_, "parent", TRUE);
    ASSERT_TRUE(InjectMouseInput(child_, WM_MOUSEMOVE, 5, 5));
    PumpUntilIdle();
    EXPECT_EQ(cursorQuestions,
              (std::vector<std::string>{"child own 1 512", "parent child's 1 512"}));
    EXPECT_EQ(GetCursor(), wait);
    // While a window has the capture, and for mouse messages nobody typed, nobody is asked.
    cursorQuestions.clear();
    SetCapture(parent_);
    ASSERT_TRUE(InjectMouseInput(child_, WM_MOUSEMOVE, 6, 6));
    PumpUntilIdle();
    ReleaseCapture();
    PostMessageW(child_, WM_MOUSEMOVE, 0, MAKELPARAM(7, 7));
    PumpUntilIdle();
    EXPECT_TRUE(cursorQuestions.empty());
    EXPECT_EQ(GetCursor(), wait);
}

TEST(WindowSystemCursorTest, SystemCursorsHaveHandlesOfTheirOwn) {
    const std::vector<const char16_t*> ids{IDC_ARROW,    IDC_IBEAM,    IDC_WAIT,   IDC_CROSS,
                                           IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS,
                                           IDC_SIZEALL,  IDC_NO,       IDC_HAND,   IDC_APPSTARTING};
    std::set<HCURSOR> handles;
    for (const char16_t* id : ids) {
        const HCURSOR cursor = LoadSystemCursor(id);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(LoadSystemCursor(id), cursor);
        EXPECT_EQ(SystemCursorId(cursor), reinterpret_cast<std::uintptr_t>(id));
        handles.insert(cursor);
    }
    EXPECT_EQ(handles.size(), ids.size());
    // Between the ids, text names and other handles: no system cursor.
    EXPECT_EQ(LoadSystemCursor(MAKEINTATOM(32516)), nullptr);
    EXPECT_EQ(LoadSystemCursor(MAKEINTATOM(0)), nullptr);
    EXPECT_EQ(LoadSystemCursor(u"IDC_ARROW"), nullptr);
    EXPECT_EQ(SystemCursorId(nullptr), 0);
    EXPECT_EQ(SystemCursorId(reinterpret_cast<HCURSOR>(std::uintptr_t{0x1C0000})), 0);
    // The default procedure and the class carry the class cursor.
    RegisterCursorClass(kCursorIBeamClass, LoadSystemCursor(IDC_IBEAM));
    HWND window = CreateWindowExW(0, kCursorIBeamClass, u"", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    EXPECT_EQ(GetClassLongPtrW(window, GCLP_HCURSOR),
              reinterpret_cast<ULONG_PTR>(LoadSystemCursor(IDC_IBEAM)));
    DestroyWindow(window);
}

// A window back end that notes the cursors it is told to show.
class CursorNotingBackend : public WindowBackend {
public:
    void TopLevelCreated(HWND) override {}
    void TopLevelDestroyed(HWND) override {}
    void TopLevelChanged(HWND, WindowChange) override {}
    void CursorChanged(HCURSOR cursor) override { shown.push_back(cursor); }
    std::vector<HCURSOR> shown;
};

TEST(WindowShowCursorTest, ThePointerHidesWhileTheCountIsBelowZero) {
    CursorNotingBackend backend;
    WindowBackend* previous = SetWindowBackend(&backend);
    const HCURSOR arrow = LoadSystemCursor(IDC_ARROW);
    const HCURSOR beam = LoadSystemCursor(IDC_IBEAM);
    SetCursor(arrow);
    backend.shown.clear();
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    SetCursor(beam);  // chosen while hidden: kept, not shown
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(backend.shown, (std::vector<HCURSOR>{nullptr, beam}));
    SetWindowBackend(previous);
}

}  // namespace
}  // namespace platform
